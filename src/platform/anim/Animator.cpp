/*
 * Plays named states on a stack of layers and writes the blended result onto bound skeleton nodes.
 * Controller and bones are set up separately: the controller gives each layer a running state,
 * while binding records each bone's rest placement. Play and fade requests only change a layer's
 * run; bones move in the next Evaluate, which advances the layers, samples and overlays them,
 * writes the bones and then delivers the events passed on the way. Requests that name an unknown
 * state or layer leave playback as it was and are logged once per key.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/AnimationEventReceiver.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneNode.h"
#include "platform/core/World.h"

namespace engine {

namespace {

// Enough for any frame: a clip shorter than a frame still fires each event once per cycle.
constexpr int kMaxCyclesPerFrame = 64;

}  // namespace

// Replaces everything that was playing: old runs and motions are dropped even when the new
// controller is null. Each layer then enters its default state at time 0 if that state exists.
// Bone bindings are untouched, so the controller can change without binding the skeleton again.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller,
                             std::shared_ptr<const PoseLibrary> library) {
    controller_ = std::move(controller);
    library_ = std::move(library);
    motions_.reset();
    layers_.clear();
    if (!controller_) return;
    motions_ = AnimatorMotions::For(controller_, library_, Who());
    for (size_t l = 0; l < controller_->layers.size(); ++l) {
        const AnimatorLayer& layer = controller_->layers[l];
        LayerRun run;
        // The base layer is sampled at full strength whatever its weight says, so an authored
        // default weight applies only from layer 1 up.
        run.weight = l == 0 ? 1.0f : std::clamp(layer.defaultWeight, 0.0f, 1.0f);
        layers_.push_back(run);
        if (const int s = layer.FindState(layer.defaultState); s >= 0) Enter(layers_.back(), s, 0);
    }
}

// ---- bones ----

void Animator::BindBone(BoneId bone, SceneNode* node) {
    // Binding a bone again replaces its earlier entry, and binding it to null just removes it.
    std::erase_if(bones_, [bone](const Bone& b) { return b.id == bone; });
    ownersSeen_.Forget();
    const int slot = SampledPose::Slot(bone);
    if (!node || slot < 0) return;
    // The node's present local rotation and position become the rest placement that poses are
    // added to, so bind while the skeleton stands in its rest pose, not after an animation has
    // moved it.
    bones_.push_back(
        {bone, slot, node, Ref<GameObject>(&node->gameObject()), node->localRotation(), node->localPosition()});
}

int Animator::BindSkeleton(SceneNode& root, const HumanoidRig& rig) {
    const BoneNodes nodes = rig.FindSkeleton(root);
    BindSkeleton(nodes);
    std::string missing;
    for (const RigBone& b : rig.bones)
        if (!nodes.count(b.id)) missing += (missing.empty() ? "" : ", ") + b.name;
    // An incomplete skeleton is still usable: the bones that were found are already bound, and the
    // missing ones are named together in one warning.
    if (!missing.empty())
        Log::Warning(Who() + ": rig '" + rig.name + "' bones not found under '" + root.gameObject().name +
                     "': " + missing);
    return static_cast<int>(nodes.size());
}

void Animator::BindSkeleton(const BoneNodes& nodes) {
    for (const auto& [id, node] : nodes) BindBone(id, node);
}

SceneNode* Animator::GetBoneNode(BoneId bone) const {
    for (const Bone& b : bones_)
        if (b.id == bone) return b.owner ? b.node : nullptr;
    // A bone whose owning object has died gives null just like an unbound one, so callers never
    // receive its stale address.
    return nullptr;
}

// ---- states ----

std::string Animator::Who() const { return "Animator on '" + gameObject().name + "'"; }

void Animator::WarnOnce(const std::string& key, const std::string& line) const {
    // The key decides what counts as the same problem. State keys hold only the state name, so a
    // state missing from two layers is logged once per animator.
    if (warned_.insert(key).second) Log::Warning(line);
}

bool Animator::CheckLayer(int layer, std::string_view what) const {
    if (layer >= 0 && layer < layerCount()) return true;
    WarnOnce("layer:" + std::to_string(layer), Who() + ": " + std::string(what) + " names layer " +
                                                   std::to_string(layer) + ", but there are " +
                                                   std::to_string(layerCount()) + " layers");
    return false;
}

// With kAnyLayer the lowest layer that has the state wins. The two outputs are written only on
// success.
bool Animator::FindTarget(std::string_view stateName, int layer, int& outLayer, int& outState) {
    if (!controller_) {
        WarnOnce("no-controller",
                 Who() + ": no animator controller; state '" + std::string(stateName) + "' not played");
        return false;
    }
    if (layer != kAnyLayer && !CheckLayer(layer, "state '" + std::string(stateName) + "'")) return false;
    for (int l = 0; l < layerCount(); ++l) {
        if (layer != kAnyLayer && l != layer) continue;
        if (const int s = controller_->layers[l].FindState(stateName); s >= 0) {
            outLayer = l;
            outState = s;
            return true;
        }
    }
    const std::string where = layer == kAnyLayer ? "any layer" : "layer '" + controller_->layers[layer].name + "'";
    WarnOnce("state:" + std::string(stateName), Who() + ": controller '" + controller_->name + "' has no state '" +
                                                    std::string(stateName) + "' in " + where + "; nothing new plays");
    return false;
}

void Animator::Enter(LayerRun& run, int state, float time) {
    run.state = state;
    run.time = time;
    // Makes the next event collection include the start time itself; otherwise an event at exactly
    // time 0 would never fire on entry.
    run.eventsFromStart = true;
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    int l = 0, s = 0;
    if (!FindTarget(stateName, layer, l, s)) return;
    LayerRun& run = layers_[l];
    const bool keep = normalizedTime == kKeepTime;
    // With kKeepTime, asking again for a state that is already playing lets it run on, so the call
    // can be repeated every frame. An explicit time restarts it: 0.5 on a 2 second motion enters
    // at 1 second.
    if (keep && run.state == s && !run.fading) return;
    run.fading = false;
    Enter(run, s, keep ? 0.0f : normalizedTime * motions_->Get(l, s).length());
}

void Animator::CrossFadeInFixedTime(std::string_view stateName, float seconds, int layer, float fixedTimeOffset) {
    int l = 0, s = 0;
    if (!FindTarget(stateName, layer, l, s)) return;
    LayerRun& run = layers_[l];
    if (run.state == s && !run.fading) return;
    // A zero, negative or NaN duration switches at once, which also keeps LayerPose from dividing
    // by it.
    if (!(seconds > 0)) {
        run.fading = false;
        Enter(run, s, fixedTimeOffset);
        return;
    }
    // Sampled before the run changes, because LayerPose reads the run's state, time and fade. The
    // snapshot is frozen, so the old state does not advance during the fade; a fade begun during
    // another starts from the blended pose on show.
    SampledPose from = LayerPose(l);
    run.from = std::move(from);
    run.fading = true;
    run.fadeElapsed = 0;
    run.fadeDuration = seconds;
    Enter(run, s, fixedTimeOffset);
}

// Asks without logging, unlike a play request for a missing state.
bool Animator::HasState(int layer, std::string_view stateName) const {
    return controller_ && layer >= 0 && layer < layerCount() && controller_->layers[layer].FindState(stateName) >= 0;
}

// During a fade this is already the state being faded to.
std::string Animator::GetCurrentStateName(int layer) const {
    if (layer < 0 || layer >= layerCount() || layers_[layer].state < 0) return {};
    return controller_->layers[layer].states[layers_[layer].state].name;
}

// Seconds since the start of the state, not wrapped for looping motions: a 1 second loop can
// report 3.5.
float Animator::GetCurrentStateTime(int layer) const {
    return layer >= 0 && layer < layerCount() ? layers_[layer].time : 0.0f;
}

bool Animator::IsInTransition(int layer) const { return layer >= 0 && layer < layerCount() && layers_[layer].fading; }

// ---- layers ----

int Animator::GetLayerIndex(std::string_view layerName) const {
    return controller_ ? controller_->GetLayerIndex(layerName) : -1;
}

std::string Animator::GetLayerName(int layer) const {
    return layer >= 0 && layer < layerCount() ? controller_->layers[layer].name : std::string();
}

float Animator::GetLayerWeight(int layer) const {
    return CheckLayer(layer, "GetLayerWeight") ? layers_[layer].weight : 0.0f;
}

void Animator::SetLayerWeight(int layer, float weight) {
    if (CheckLayer(layer, "SetLayerWeight")) layers_[layer].weight = std::clamp(weight, 0.0f, 1.0f);
}

// ---- the frame ----

SampledPose Animator::LayerPose(int layer) const {
    const LayerRun& run = layers_[layer];
    auto current = [&] {
        return run.state >= 0 ? motions_->Get(layer, run.state).Sample(run.time)
                              : (layer == 0 ? SampledPose{}.Filled() : SampledPose{});
    };
    if (!run.fading) return current();  // made in place: a pose is a few hundred bytes
    // With 0.1 of 0.25 seconds elapsed the new state counts for 0.4.
    return SampledPose::Blend(run.from, current(), std::clamp(run.fadeElapsed / run.fadeDuration, 0.0f, 1.0f));
}

void Animator::CollectEvents(int layer, float from, float to, std::vector<DueEvent>& due) {
    LayerRun& run = layers_[layer];
    const AnimatorState& state = controller_->layers[layer].states[run.state];
    const AnimatorMotions::Motion& motion = motions_->Get(layer, run.state);
    const bool includeFrom = run.eventsFromStart;
    run.eventsFromStart = false;
    // The range excludes its start and includes its end, so an event exactly on a frame boundary
    // fires in one frame and not again in the next.
    auto inRange = [&](float t) { return (includeFrom ? t >= from : t > from) && t <= to; };
    for (const AnimationEvent& e : state.events) {
        const float length = motion.length();
        // A zero-length motion is handled here too, since the cycle search below divides by the
        // length.
        if (!motion.loop || length <= 0) {
            if (inRange(e.time)) due.push_back({layer, e});
            continue;
        }
        // Starts at the last occurrence at or before `from`, but never before the first cycle.
        // With length 1, an event at 0.25 and a step from 0.9 to 2.3, it starts at cycle 0, skips
        // 0.25, and fires at 1.25 and 2.25.
        int cycle = std::max(0, static_cast<int>(std::floor((from - e.time) / length)));
        for (int n = 0; n < kMaxCyclesPerFrame; ++n, ++cycle) {
            const float t = e.time + static_cast<float>(cycle) * length;
            if (t > to) break;
            if (inRange(t)) due.push_back({layer, e});
        }
    }
}

void Animator::Evaluate(float deltaSeconds) {
    if (!controller_) return;
    // On a big stage the bones' nodes have left the cache since the last frame: asked for now,
    // they arrive while the layers are sampled. (A gone bone's stale address is harmless here.)
    for (const Bone& b : bones_) __builtin_prefetch(b.node);
    std::vector<DueEvent> due;
    for (int l = 0; l < layerCount(); ++l) {
        LayerRun& run = layers_[l];
        if (run.state < 0) continue;
        const float from = run.time;
        // Layers with zero weight advance as well, so their events still fire and they are in step
        // when their weight rises.
        run.time += deltaSeconds * speed * controller_->layers[l].states[run.state].speed;
        CollectEvents(l, from, run.time, due);
        if (run.fading) {
            // Fades run on unscaled frame time; neither the animator's speed nor the state's
            // shortens them.
            run.fadeElapsed += deltaSeconds;
            if (run.fadeElapsed >= run.fadeDuration) run.fading = false;
        }
    }
    SampledPose pose = LayerPose(0);
    for (int l = 1; l < layerCount(); ++l)
        if (layers_[l].weight > 0) pose.Overlay(LayerPose(l), layers_[l].weight);
    ApplyPose(pose);
    // Events go out last, so receivers see this frame's bones, and a state they start is first
    // sampled in the next Evaluate.
    Dispatch(due);
}

void Animator::ApplyPose(const SampledPose& pose) {
    if (!ownersSeen_.current()) {  // some object died: which bones' nodes are still here
        for (Bone& b : bones_) b.present = b.owner.get() != nullptr;
        ownersSeen_.Checked();
    }
    for (Bone& b : bones_) {
        if (!b.present) continue;
        const int slot = b.slot;
        // A bone written with the rotation it already has would still count as moved, and its
        // whole branch would be worked out again downstream.
        const bool driven = pose.driven[slot];
        if (driven) {
            const Quat& wanted = pose.rotation[slot];
            // The version check catches a node changed by other code since the last pass; the same
            // wanted rotation must then be written again.
            if (!b.applied || !(wanted == b.appliedTurn) || b.node->localVersion() != b.leftVersion) {
                // Pose rotations are relative to rest, so an identity rotation puts the bone back
                // in its rest rotation. Bones the pose does not drive keep whatever rotation they
                // have.
                const Quat turn = b.restRotation * wanted;
                if (!(turn.Normalized() == b.node->localRotation())) b.node->SetLocalRotation(turn);
                b.appliedTurn = wanted;
                b.applied = true;
            }
        }
        if (b.id == BoneId::Hips && pose.drivesHips) {
            const Vec3 place = b.restPosition + pose.hipsOffset;
            if (!(place == b.node->localPosition())) b.node->SetLocalPosition(place);
        }
        // Taken after both possible writes, so this pass's own changes are not mistaken for
        // outside ones next frame.
        if (driven) b.leftVersion = b.node->localVersion();
    }
}

void Animator::Dispatch(const std::vector<DueEvent>& due) {
    if (due.empty()) return;
    std::vector<AnimationEventReceiver*> receivers;
    for (const auto& c : gameObject().components())
        if (auto* r = dynamic_cast<AnimationEventReceiver*>(c.get()); r && c->isActiveAndEnabled())
            receivers.push_back(r);
    for (const DueEvent& d : due) {
        bool handled = false;
        // The call stands left of `||` so that every gathered receiver gets the event, even after
        // another has handled it.
        for (AnimationEventReceiver* r : receivers) handled = r->OnAnimationEvent(d.event) || handled;
        if (!handled)
            WarnOnce("event:" + d.event.functionName, Who() + ": animation event '" + d.event.functionName +
                                                          "' of layer '" + controller_->layers[d.layer].name +
                                                          "' has no receiver on the object");
    }
}

void Animator::OnEnable() { world().engine().GetSystem<AnimationSystem>().Add(*this); }

void Animator::OnDisable() {
    if (auto* system = world().engine().FindSystem<AnimationSystem>()) system->Remove(*this);
}

}  // namespace engine
