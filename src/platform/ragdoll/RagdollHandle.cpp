#include "platform/ragdoll/RagdollHandle.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneNode.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ragdoll/BoneHandle.h"
#include "platform/ragdoll/IBoneCollisionReceiver.h"
#include "platform/ragdoll/RagdollAnchor.h"
#include "platform/ragdoll/RagdollBoneFactory.h"
#include "platform/ragdoll/RagdollDismemberment.h"
#include "platform/ragdoll/RagdollJoint.h"

namespace engine {
namespace {

constexpr float kMaxDriveSpeed = 20.0f;  // m/s and rad/s: the drag drives never ask for more
constexpr const char* kLayerName = "RagdollCharacter";
constexpr float kLimitClosing = 2.0f;  // rad/s: how fast a limit a pose was beyond closes again
constexpr float kFadeSlack = 1e-4f;    // seconds: game time is a sum of frame times; a fade this near its end is done
constexpr float kCalmSpeed = 10.0f;    // m/s: a body with a bone this fast keeps all its joint limits

bool Finite(float v) { return std::isfinite(v); }
bool Finite(Vec3 v) { return Finite(v.x) && Finite(v.y) && Finite(v.z); }

// The turn from `from` to `to` as an axis scaled by its angle in radians, the short way round.
Vec3 TurnBetween(Quat from, Quat to) {
    Quat d = (to * from.Inverse()).Normalized();
    // d and -d are the same turn, and a negative w stands for more than half a circle. A turn of
    // 270 degrees has w = -0.71; flipped, it becomes 90 degrees the other way.
    if (d.w < 0) d = -d;
    const float s = std::sqrt(std::max(0.0f, 1.0f - d.w * d.w));
    // s is the sine of half the angle. Near zero the turn has no usable axis, and dividing by s
    // would blow up.
    if (s < 1e-6f) return Vec3::zero();
    const float angle = 2.0f * std::acos(std::clamp(d.w, -1.0f, 1.0f));
    return Vec3{d.x, d.y, d.z} * (angle / s);
}

}  // namespace

// What the ragdoll keeps for one rig bone that has a node in the skeleton. MakeParts looks for the
// parent among the parts already made, so `parent` is always a smaller index, and one forward pass
// can carry results from parent to child. A part stays in place when its bone is destroyed, so
// indices remain valid.
struct RagdollHandle::Part {
    RigBone bone;
    int parent = -1;  // physical parent (the rig's, as an index of parts_)
    Ref<BoneHandle> handle;
    Ref<Rigidbody> body;
    btRigidBody* bullet = nullptr;        // the body's, kept for the component's life
    std::unique_ptr<RagdollJoint> joint;  // to the parent; none for the anchor, a cut bone, or before the first fall
    uint64_t aimedAt = 0;                 // the pose version the joint's muscle target was taken from
    bool cut = false;                     // its own joint was cut
    bool disconnected = false;            // cut, or hangs from a cut bone
};

// Asked for every part in every step and frame, so kept where the compiler can fold it in. The
// parts' bodies are looked up once and read from one list while no object has died since and no
// part has changed bodies.
inline const RagdollHandle::FoundBody& RagdollHandle::FoundAt(size_t part) const {
    if (!bodiesSeen_.current()) FindBodies();
    return bodies_[part];
}

inline Rigidbody* RagdollHandle::BodyAt(int index) const {
    if (index < 0 || index >= static_cast<int>(parts_.size())) return nullptr;
    return FoundAt(static_cast<size_t>(index)).body;
}

void RagdollHandle::FindBodies() const {
    bodies_.resize(parts_.size());
    for (size_t i = 0; i < parts_.size(); ++i) {
        Rigidbody* body = parts_[i]->body.get();
        bodies_[i] = {body, body ? &body->transform() : nullptr,
                      body && body->isKinematic() && !parts_[i]->disconnected};
    }
    bodiesSeen_.Checked();
}

RagdollHandle::RagdollHandle() : dismemberment_(std::make_unique<RagdollDismemberment>(*this)) {}

// Defined here because Part is only complete in this file, and destroying the owned parts needs
// the complete type.
RagdollHandle::~RagdollHandle() = default;

// ---- building ----

bool RagdollHandle::Setup(std::shared_ptr<const HumanoidRig> rigAsset, SceneNode* skeleton,
                          Animator* animatorComponent) {
    if (built_) {
        Log::Warning("RagdollHandle::Setup on '" + gameObject().name + "': already built; nothing changed");
        return false;
    }
    // The name is copied out first, because the move on the next line empties rigAsset.
    const std::string name = rigAsset ? rigAsset->name : std::string();
    rig = AssetRef<HumanoidRig>(name, std::move(rigAsset));
    skeletonRoot = skeleton;
    // A null argument leaves the field as it was, and Build searches for an animator if that is
    // empty too.
    if (animatorComponent) animator = animatorComponent;
    return Build();
}

void RagdollHandle::Awake() {
    if (rig && skeletonRoot) Build();
}

// Code may set the ragdoll up after adding it; by its first frame it must have been.
void RagdollHandle::Start() {
    // toldInert_ is set by any earlier attempt, so a ragdoll that already failed to build doesn't
    // log the same error again here.
    if (!built_ && !toldInert_) Build();
}

bool RagdollHandle::Build() {
    const std::string who = "RagdollHandle on '" + gameObject().name + "'";
    // Set before the first check so that every failure below counts as told. Setup looks only at
    // built_, so it can still try again after a failure.
    toldInert_ = true;
    if (!rig || !skeletonRoot) {
        Log::Error(who + ": needs a rig and a skeleton root to build its bones; it stays inert");
        return false;
    }
    if (!rig->Validate(who)) return false;
    // An animator on this object wins over one on a child. If neither exists the field stays null,
    // which the animator methods allow for.
    if (!animator) animator = GetComponent<Animator>() ? GetComponent<Animator>() : GetComponentInChildren<Animator>();
    // Shares ownership of the rig the parts are made from, whatever is assigned to the public rig
    // field later.
    rigUsed_ = rig.shared();
    if (!MakeParts(*rigUsed_, *skeletonRoot)) return false;
    PairIgnores(true);
    built_ = true;
    scale_ = CurrentScale();
    return true;
}

bool RagdollHandle::MakeParts(const HumanoidRig& r, SceneNode& skeleton) {
    const std::string who = "RagdollHandle on '" + gameObject().name + "'";
    const BoneNodes found = r.FindSkeleton(skeleton);
    if (found.empty()) {
        Log::Error(who + ": none of rig '" + r.name + "''s bones is under '" + skeleton.gameObject().name +
                   "'; it stays inert");
        return false;
    }
    std::string missing;
    for (const RigBone& b : r.bones)
        if (!found.count(b.id)) missing += (missing.empty() ? "" : ", ") + b.name;
    if (!missing.empty()) Log::Warning(who + ": the skeleton lacks " + missing + "; those bones get no body");

    int layer = LayerMask::NameToLayer(kLayerName);
    if (layer < 0) {
        Log::Error(who + ": no layer is named '" + std::string(kLayerName) + "'; the bones go on layer 0 (Default)");
        layer = 0;
    }
    GameObject* box = world().CreateGameObject("Ragdoll", &transform());
    box->SetLayer(layer);
    box->transform().SetLocalScale(RagdollBoneFactory::ScaleRatio(skeleton.lossyScale(), transform().lossyScale()));
    container_ = box;

    std::vector<RagdollPose::Bone> poseBones;
    for (const RigBone& b : r.bones) {
        auto it = found.find(b.id);
        if (it == found.end()) continue;
        auto part = std::make_unique<Part>();
        part->bone = b;
        for (BoneId up = b.parent; up != BoneId::Unknown && part->parent < 0;) {
            for (size_t i = 0; i < parts_.size(); ++i)
                if (parts_[i]->bone.id == up) part->parent = static_cast<int>(i);
            const RigBone* above = r.Find(up);
            up = above ? above->parent : BoneId::Unknown;
        }
        SceneNode& source = *it->second;
        BoneHandle* handle = RagdollBoneFactory::Make(world(), box->transform(), b, source, layer, settings);
        handle->id_ = b.id;
        handle->index_ = static_cast<int>(parts_.size());
        handle->ragdoll_ = this;
        part->handle = handle;
        part->body = handle->body_;
        part->bullet = handle->body_->bulletBody();
        poseBones.push_back(RagdollBoneFactory::PoseBone(
            source, part->parent >= 0 ? poseBones[static_cast<size_t>(part->parent)].node.get() : nullptr,
            part->parent));
        parts_.push_back(std::move(part));
        bodiesSeen_.Forget();
    }
    pose_.Bind(std::move(poseBones));
    RebuildHandles();
    return true;
}

void RagdollHandle::PairIgnores(bool ignore) {
    if (ignore) {
        ignored_.clear();
        // Takes each pair once with i < j, and since a parent has the smaller index, the test on
        // j's parent finds every jointed pair. Without self collision all pairs are ignored: 4
        // parts give 6. With it, only a bone and its direct parent ignore each other.
        for (size_t i = 0; i < parts_.size(); ++i)
            for (size_t j = i + 1; j < parts_.size(); ++j)
                if (!settings.selfCollision || parts_[j]->parent == static_cast<int>(i))
                    ignored_.emplace_back(static_cast<int>(i), static_cast<int>(j));
    }
    for (const auto& [i, j] : ignored_) {
        btRigidBody* a = parts_[static_cast<size_t>(i)]->bullet;
        btRigidBody* b = parts_[static_cast<size_t>(j)]->bullet;
        if (!a || !b) continue;
        // Each Bullet body has its own ignore list, so the pair is written on both sides.
        a->setIgnoreCollisionCheck(b, ignore);
        b->setIgnoreCollisionCheck(a, ignore);
    }
    if (!ignore) ignored_.clear();
}

// A muscle moves its bone and everything hanging on it: its load is their turning inertia about
// the joint (each body's own plus m·r², as they stand now).
float RagdollHandle::LoadOf(int index) const {
    const Rigidbody* child = BodyAt(index);
    if (!child) return 0;
    const Vec3 pivot = child->position();
    std::vector<bool> below(parts_.size(), false);
    float load = 0;
    for (size_t j = static_cast<size_t>(index); j < parts_.size(); ++j) {
        const int up = parts_[j]->parent;
        // Parents come first, so one pass marks everything hanging on the bone. A cut bone ends
        // the marking, since the muscle no longer carries it or what hangs below it.
        below[j] = static_cast<int>(j) == index || (up >= 0 && below[static_cast<size_t>(up)] && !parts_[j]->cut);
        if (!below[j]) continue;
        if (Rigidbody* b = BodyAt(static_cast<int>(j))) {
            btVector3 own(0, 0, 0);
            b->bulletBody()->getCollisionShape()->calculateLocalInertia(b->mass(), own);
            // The mean of the three axes stands in for the inertia about the joint's axis. The
            // next line adds the distance term: 2 kg at 0.5 m from the pivot adds 2 × 0.25 = 0.5
            // kg·m².
            const float spin = static_cast<float>((own.x() + own.y() + own.z()) / 3.0);
            load += spin + b->mass() * (b->worldCenterOfMass() - pivot).SqrMagnitude();
        }
    }
    return load;
}

int RagdollHandle::IterationsFor(const Rigidbody& parent, const Rigidbody& child) const {
    const float heavier = std::max(parent.mass(), child.mass());
    const float lighter = std::min(parent.mass(), child.mass());
    // With lopsidedMass 5, bodies of 10 kg and 2 kg count as lopsided because 10 >= 5 × 2. A value
    // of 0 turns the rule off, and the max below means a lopsided joint never gets fewer
    // iterations than a normal one.
    const bool lopsided = settings.lopsidedMass > 0 && heavier >= settings.lopsidedMass * lighter;
    return lopsided ? std::max(settings.jointIterations, settings.lopsidedIterations) : settings.jointIterations;
}

void RagdollHandle::MakeJoints() {
    for (size_t i = 0; i < parts_.size(); ++i) {
        Part& p = *parts_[i];
        p.joint.reset();
        // A new joint has no muscle target yet, so forgetting the aimed version makes
        // UpdateMuscles give it one.
        p.aimedAt = 0;
        if (p.parent < 0 || p.cut) continue;
        Rigidbody* parent = BodyAt(p.parent);
        Rigidbody* child = BodyAt(static_cast<int>(i));
        if (parent && child)
            p.joint = std::make_unique<RagdollJoint>(*parent, *child, p.bone, scale_, IterationsFor(*parent, *child),
                                                     settings.jointErp, LoadOf(static_cast<int>(i)));
    }
    jointsMade_ = true;
    jointScale_ = scale_;
    appliedPose_ = 0;
    // No valid power is negative, so the next UpdateMuscles sees a change and sets every muscle.
    // It also skips its wake-up of all bodies, which it does only when the previous power was 0 or
    // more.
    appliedPower_ = -1;
}

// The child's node, whose pose the body takes at the next step, turned off its joint's turning point.
void RagdollHandle::MoveOffTurningPoint(const RagdollJoint& joint, const Rigidbody& parent, Rigidbody& child) {
    SceneNode& node = child.transform();
    const Quat parentRotation = parent.transform().rotation();
    const Quat turn = parentRotation.Inverse() * node.rotation();
    if (const Quat off = joint.OffTurningPoint(turn); off != turn) node.SetRotation(parentRotation * off);
}

// Joints live in the world while one of their bodies is free; standing bodies follow the pose
// without them.
void RagdollHandle::RefreshJoints() {
    const bool need = isActiveAndEnabled() && (state_ != RagdollState::Standing || anyDisconnected_);
    if (!need && !jointsLive_) return;  // only this pass attaches, and the last one detached them all
    if (need && (!jointsMade_ || std::fabs(jointScale_ - scale_) > 1e-4f)) MakeJoints();
    PhysicsWorld* physics = need ? &world().engine().GetSystem<PhysicsWorld>() : nullptr;
    for (size_t i = 0; i < parts_.size(); ++i) {
        Part& p = *parts_[i];
        if (!p.joint) continue;
        Rigidbody* child = BodyAt(static_cast<int>(i));
        Rigidbody* parent = BodyAt(p.parent);
        const bool live = physics && child && parent && child->isActiveAndEnabled() && parent->isActiveAndEnabled() &&
                          (!child->isKinematic() || !parent->isKinematic());
        if (live && !p.joint->attached()) MoveOffTurningPoint(*p.joint, *parent, *child);
        if (live) p.joint->Attach(physics->bulletWorld());
        else p.joint->Detach();
    }
    jointsLive_ = need;
}

void RagdollHandle::TightenJoints(float dt) {
    if (!jointsLive_) return;
    for (auto& p : parts_)
        if (p->joint && p->joint->attached()) p->joint->Tighten(dt, kLimitClosing);
}

// A hit or a yank at speed turns a bone further within one step than any spin it had before
// it: a body with a bone faster than kCalmSpeed keeps every limit in the solve.
void RagdollHandle::WatchLimits(float dt) {
    if (!jointsLive_) return;
    // Compared as squares, which saves the root: a bone at 12 m/s gives 144, above the 100 of
    // kCalmSpeed, so every limit stays on for the whole body.
    float fastest = 0;
    for (size_t i = 0; i < parts_.size(); ++i)
        if (Rigidbody* body = BodyAt(static_cast<int>(i))) fastest = std::max(fastest, body->velocity().SqrMagnitude());
    const bool all = !settings.trimLimits || fastest > kCalmSpeed * kCalmSpeed;
    for (auto& p : parts_)
        if (p->joint && p->joint->attached()) p->joint->WatchLimits(dt, all);
}

// handles_ holds plain pointers to the bones that still exist, so it has to be made again whenever
// a bone goes.
void RagdollHandle::RebuildHandles() {
    handles_.clear();
    for (const auto& p : parts_)
        if (BoneHandle* h = p->handle.get()) handles_.push_back(h);
}

// ---- lifecycle ----

void RagdollHandle::OnEnable() {
    if (!built_) return;
    // Only the bodies come back here; the joints are attached by the next fixed step, in
    // RefreshJoints.
    if (GameObject* box = container_.get()) box->SetActive(true);
}

void RagdollHandle::OnDisable() {
    // Joints and anchor leave the physics world before the container with their bodies is switched
    // off. They are kept, so enabling the ragdoll again needn't rebuild them.
    for (auto& p : parts_)
        if (p->joint) p->joint->Detach();
    if (anchor_) anchor_->Detach();
    GameObject* box = container_.get();
    if (box && !gameObject().IsDestroyPending() && !box->IsDestroyPending()) box->SetActive(false);
    // Without this the source bones would be left in the physical pose, and a later capture would
    // take it for animation.
    if (mapped_) {
        pose_.Restore();
        mapped_ = false;
    }
}

void RagdollHandle::OnDestroy() {
    for (auto& p : parts_) p->joint.reset();
    anchor_.reset();
    pushes_.Clear();
}

// Takes out the joint to the bone's parent and those to its children, since each of them uses this
// body. They stay made, and RefreshJoints attaches them again once both bodies are active. Index 0
// is also the body the anchor spring holds.
void RagdollHandle::BoneDisabled(int index) {
    if (index == 0 && anchor_) anchor_->Detach();
    for (size_t i = 0; i < parts_.size(); ++i) {
        Part& p = *parts_[i];
        if (p.joint && (static_cast<int>(i) == index || p.parent == index)) p.joint->Detach();
    }
}

// The bone's body is about to go: nothing may keep pointing at it.
void RagdollHandle::BoneGone(int index) {
    if (index < 0 || index >= static_cast<int>(parts_.size())) return;
    Part& gone = *parts_[static_cast<size_t>(index)];
    for (auto it = ignored_.begin(); it != ignored_.end();) {
        if (it->first != index && it->second != index) {
            ++it;
            continue;
        }
        btRigidBody* other = parts_[static_cast<size_t>(it->first == index ? it->second : it->first)]->bullet;
        if (gone.bullet && other) other->setIgnoreCollisionCheck(gone.bullet, false);
        it = ignored_.erase(it);
    }
    for (size_t i = 0; i < parts_.size(); ++i) {
        Part& p = *parts_[i];
        if (static_cast<int>(i) != index && p.parent != index) continue;
        p.joint.reset();
        if (static_cast<int>(i) != index) {
            p.cut = p.disconnected = true;
            anyDisconnected_ = true;
        }
    }
    if (index == 0) anchor_.reset();
    gone.handle = nullptr;
    gone.body = nullptr;
    bodiesSeen_.Forget();
    gone.bullet = nullptr;
    RebuildHandles();
}

// ---- the frame ----

void RagdollHandle::FixedUpdate() {
    if (!built_) return;
    const float dt = Time::fixedDeltaTime();
    scale_ = CurrentScale();
    FinishFade();
    // Joints are made and attached first, because the steps after this one act on those that
    // exist.
    RefreshJoints();
    TightenJoints(dt);
    pushes_.Step(dt, [&](const ImpulseSchedule::Push& push, float share) { ApplyPush(push, share, dt); });
    // Until the first LateUpdate there is no captured pose, so the muscles would have nothing to
    // aim at. A standing ragdoll needs this work only for its loose pieces.
    if (pose_.captured()) {
        if (state_ != RagdollState::Standing) DriveFalling(dt);
        else if (anyDisconnected_) UpdateMuscles(dt);
        DetectRest(dt);
    }
    // Comes last, so the speeds it looks at are read after this step's pushes and muscle changes.
    WatchLimits(dt);
}

void RagdollHandle::Update() {
    FinishFade();
    if (!mapped_) return;
    // LateUpdate captures whatever the source bones show. With the animator switched off nothing
    // else overwrites them, so last frame's physical pose would be captured as animation.
    pose_.Restore();
    mapped_ = false;
}

void RagdollHandle::LateUpdate() {
    if (!built_) return;
    if (mapped_) pose_.Restore();  // something showed the pose again between Update and now
    const bool standing = state_ == RagdollState::Standing;
    if (standing) FetchBodyNodes();
    pose_.Capture();
    scale_ = CurrentScale();
    if (standing) FollowPose();
    MapPose();
}

// The follow writes every moving body's node; on a big stage those have left the cache since the
// last frame. Asked for ahead, they arrive while the pose is captured and composed.
void RagdollHandle::FetchBodyNodes() const {
    if (!bodiesSeen_.current()) FindBodies();
    for (const FoundBody& found : bodies_) __builtin_prefetch(found.node, 1);
}

// Standing bones are kinematic and follow their nodes: the node takes the pose as soon as the
// animator has made it, and the next step sweeps the body there with the motion's velocity
// (pushing what is in the way).
// A pose that holds still leaves the nodes untouched, so the physics has nothing to move.
void RagdollHandle::FollowPose() {
    const std::vector<BonePose>& targets = pose_.World(scale_);
    followed_.resize(parts_.size());
    if (followsAt_ != Rigidbody::KinematicSwitches()) {
        bodiesSeen_.Forget();
        followsAt_ = Rigidbody::KinematicSwitches();
    }
    for (size_t i = 0; i < parts_.size(); ++i) {
        const FoundBody& found = FoundAt(i);
        if (!found.body) continue;
        const BonePose& t = targets[i];
        Followed& f = followed_[i];
        SceneNode& node = *found.node;
        const SceneNode* parent = node.parent();
        // What did not change needs no look at the body: it is left alone whatever its state.
        if (f.valid && t.position == f.target.position && t.rotation == f.target.rotation &&
            node.localVersion() == f.localVersion && parent == f.parent &&
            (!parent || parent->poseRevision() == f.parentRevision))
            continue;
        if (!found.follows) continue;
        node.SetPositionAndRotation(t.position, t.rotation);
        // Field by field: a whole record built on the stack and copied over stalls the store.
        f.target.position = t.position;
        f.target.rotation = t.rotation;
        f.localVersion = node.localVersion();
        f.parent = parent;
        f.parentRevision = parent ? parent->poseRevision() : 0;
        f.valid = true;
    }
}

void RagdollHandle::DriveFalling(float dt) {
    UpdateMuscles(dt);
    ApplyAnchorSpring(dt);
}

// Two ways to be at rest, each held for settings.restTime: every free bone stays within
// restDrift of where it was (a body trembling in place), or every free bone moves slower than
// restSpeed (a body creeping a few millimetres a step: they add up past restDrift, yet it looks
// settled). Gravity alone adds 9.8 m/s every second, so no body in the air is that slow for that
// long; a body being dragged never rests.
// Bullet puts bodies whose boxes overlap in one island and wakes the whole island while any of
// it moves: a body at rest beside one still settling wakes at the next step. It goes straight
// back to sleep while it stays slow (a push, a drag, new muscle power or moving faster starts
// the count again), so the island sleeps once its last body rests.
// A standing body's bones stay kinematic frame after frame: once none was free, none is until some
// body somewhere turns dynamic.
void RagdollHandle::DetectRest(float dt) {
    bool any = false, awake = false;
    if (allKinematicAt_ != Rigidbody::KinematicSwitches()) {
        for (size_t i = 0; i < parts_.size(); ++i)
            if (Rigidbody* body = BodyAt(static_cast<int>(i)); body && !body->isKinematic()) {
                any = true;
                awake = awake || !body->IsSleeping();
            }
        allKinematicAt_ = any ? kNotAllKinematic : Rigidbody::KinematicSwitches();
    }
    const bool dragged = std::exchange(dragged_, false);
    if (!any || dragged || anchorSpring_ > 0 || !pushes_.empty() || !(settings.restTime > 0)) {
        ForgetRest();
        return;
    }
    if (!awake) return;  // asleep: the clocks hold until something moves it
    if (restClock_ == 0) restFrom_.assign(parts_.size(), Vec3::zero());
    bool still = true, slow = true;
    const float slowest = settings.restSpeed * settings.restSpeed;
    for (size_t i = 0; i < parts_.size(); ++i) {
        Rigidbody* body = BodyAt(static_cast<int>(i));
        if (!body || body->isKinematic()) continue;
        if (restClock_ == 0) restFrom_[i] = body->position();
        else if (Vec3::Distance(body->position(), restFrom_[i]) > settings.restDrift) still = false;
        if (!(body->velocity().SqrMagnitude() <= slowest)) slow = false;
    }
    restClock_ = still ? restClock_ + dt : 0;
    slowClock_ = slow ? slowClock_ + dt : 0;
    if (rested_ && !slow) {  // woken and moving: it rests again only after a new spell
        ForgetRest();
        return;
    }
    if (restClock_ < settings.restTime && slowClock_ < settings.restTime) return;
    for (size_t i = 0; i < parts_.size(); ++i)
        if (Rigidbody* body = BodyAt(static_cast<int>(i)); body && !body->isKinematic()) body->Sleep();
    rested_ = true;
}

// Zeroing restClock_ also discards restFrom_, because DetectRest records new positions whenever it
// finds that clock at zero.
void RagdollHandle::ForgetRest() {
    restClock_ = slowClock_ = 0;
    rested_ = false;
}

void RagdollHandle::UpdateMuscles(float dt) {
    const float power = musclePower();
    const uint64_t pose = pose_.version();
    // A different step length counts as a change of power, so the muscles are then set again as
    // well.
    const bool powerChanged = power != appliedPower_ || dt != appliedStep_;
    if (pose == appliedPose_ && !powerChanged) return;
    if (powerChanged && appliedPower_ >= 0) {  // a resting body takes up its new muscles
        for (size_t i = 0; i < parts_.size(); ++i)
            if (Rigidbody* body = BodyAt(static_cast<int>(i)); body && !body->isKinematic()) body->WakeUp();
        ForgetRest();
    }
    const float strength = settings.muscleStrength * power;
    // While the ragdoll stands, the only free bones are those of loose pieces, so every joint gets
    // a muscle without strength and keeps just its friction.
    const bool limpBody = state_ == RagdollState::Standing;
    bool allAimed = true;
    for (size_t i = 0; i < parts_.size(); ++i) {
        Part& p = *parts_[i];
        if (!p.joint) continue;
        if (p.disconnected || limpBody) {
            if (powerChanged) p.joint->SetMuscle(0, settings.jointFriction, 0);
            continue;
        }
        if (p.aimedAt != pose) {
            // A sleeping bone takes its target when it wakes (a step late when a touch wakes it).
            const Rigidbody* body = BodyAt(static_cast<int>(i));
            if (body && body->IsSleeping()) {
                allAimed = false;
            } else {
                p.joint->SetTarget(pose_.Relative(static_cast<int>(i)).rotation);
                p.aimedAt = pose;
            }
        }
        if (powerChanged) p.joint->SetMuscle(strength, settings.jointFriction, settings.muscleSpeed);
    }
    // Recorded only when no bone was passed over as asleep. Otherwise the early return above would
    // leave the sleepers without this target after they wake.
    if (allAimed) appliedPose_ = pose;
    appliedPower_ = power;
    appliedStep_ = dt;
}

// The spring pulls the whole body (its mass and its turning inertia about the anchor), critically
// damped.
void RagdollHandle::ApplyAnchorSpring(float dt) {
    Part& a = *parts_[0];
    Rigidbody* body = BodyAt(0);
    PhysicsWorld* physics = world().engine().FindSystem<PhysicsWorld>();
    const bool wanted = anchorSpring_ > 0 && state_ != RagdollState::Standing && a.parent < 0 && !a.disconnected &&
                        body && body->isActiveAndEnabled() && !body->isKinematic() && physics && isActiveAndEnabled();
    if (!wanted) {
        if (anchor_) anchor_->Detach();
        return;
    }
    if (!anchor_) anchor_ = std::make_unique<RagdollAnchor>(*body);
    const std::vector<BonePose>& targets = pose_.World(scale_);
    const Vec3 centre = body->position();
    float mass = 0, inertia = 0;
    for (size_t i = 0; i < parts_.size(); ++i)
        if (Rigidbody* b = BodyAt(static_cast<int>(i)); b && !parts_[i]->disconnected) {
            mass += b->mass();
            inertia += b->mass() * (b->position() - centre).SqrMagnitude();
        }
    inertia = std::max(inertia, 0.01f * mass);
    const float k = anchorSpring_;
    const float c = 2.0f * std::sqrt(k);
    anchor_->Pull(targets[0].position, targets[0].rotation, k * mass, c * mass, k * inertia, c * inertia, dt);
    anchor_->Attach(physics->bulletWorld());
}

// While the physics has the body, the source bones show it: the anchor and cut-off bones where
// their bodies are, every other bone turned as its body turns against its parent (mixed with
// the animation by blend), at its animated offset so the skin never stretches.
void RagdollHandle::MapPose() {
    const bool falling = state_ != RagdollState::Standing;
    if (!falling && !anyDisconnected_) return;
    // The animated world pose is only shown by a bone that is not free or has lost its body.
    bool animatedShown = false;
    for (const auto& p : parts_) animatedShown = animatedShown || !p->handle || !(falling || p->disconnected);
    const std::vector<BonePose>& targets = animatedShown ? pose_.World(scale_) : pose_.LastWorld();
    const size_t n = parts_.size();
    physical_.resize(n);
    shown_.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const Part& p = *parts_[i];
        const BoneHandle* h = p.handle.get();
        const int up = pose_.parent(static_cast<int>(i));
        physical_[i] = h ? BonePose{h->transform().position(), h->transform().rotation()} : targets[i];
        if (!h || !(falling || p.disconnected)) {
            shown_[i] = targets[i];
            continue;
        }
        if (up < 0 || p.cut) {
            shown_[i] = physical_[i];
            pose_.Show(static_cast<int>(i), shown_[i], up >= 0 ? shown_[static_cast<size_t>(up)] : BonePose{}, scale_,
                       true);
            continue;
        }
        const BonePose rel = pose_.Relative(static_cast<int>(i));
        const Quat physicalTurn = physical_[static_cast<size_t>(up)].rotation.Inverse() * physical_[i].rotation;
        const float mix = p.disconnected ? 1.0f : blend_;
        const Quat turn = mix >= 1 ? physicalTurn : Quat::Slerp(rel.rotation, physicalTurn, mix);
        const BonePose& above = shown_[static_cast<size_t>(up)];
        shown_[i] = {above.position + above.rotation * (rel.position * scale_), above.rotation * turn};
        pose_.Show(static_cast<int>(i), shown_[i], above, scale_, false);
    }
    mapped_ = true;
}

// ---- state ----

void RagdollHandle::MakeDynamic(int index) {
    if (Rigidbody* body = BodyAt(index)) body->SetIsKinematic(false);
}

void RagdollHandle::SetFalling() {
    if (!CheckBuilt("SetFalling")) return;
    // Bodies are freed only on leaving the standing state, so a second call while falling doesn't
    // touch a bone that was made kinematic since. Disconnected bones were freed when they came
    // loose.
    if (state_ == RagdollState::Standing)
        for (size_t i = 0; i < parts_.size(); ++i)
            if (!parts_[i]->disconnected) MakeDynamic(static_cast<int>(i));
    state_ = RagdollState::Falling;
    appliedPower_ = -1;
    // Attached right away, so the freed bones hold together without waiting for the next fixed
    // step.
    RefreshJoints();
}

void RagdollHandle::SetFallingAnimating() {
    if (!CheckBuilt("SetFallingAnimating")) return;
    SetFalling();
    // Must follow SetFalling, which sets the state to Falling.
    state_ = RagdollState::FallingAnimating;
    KeepAnimatorOn();
}

void RagdollHandle::SetStanding() {
    if (!CheckBuilt("SetStanding")) return;
    // Loose pieces stay dynamic, so standing up doesn't bring a cut bone back.
    for (size_t i = 0; i < parts_.size(); ++i)
        if (!parts_[i]->disconnected)
            if (Rigidbody* body = BodyAt(static_cast<int>(i))) body->SetIsKinematic(true);
    state_ = RagdollState::Standing;
    appliedPower_ = -1;
    if (anchor_) anchor_->Detach();
    RefreshJoints();
    // Placed before the bodies are rebuilt as kinematic, so they jump rather than sweep.
    if (pose_.captured()) FollowPose();
}

// ---- muscles, blend, anchor ----

float RagdollHandle::musclePower() const {
    if (!fading_) return musclePower_;
    const float t = Time::time();
    if (t < fadeStart_) return fadeFrom_;
    // Tested before the division, so a fade of zero duration gives its target at once and never
    // divides by zero.
    if (t >= fadeStart_ + fadeDuration_ - kFadeSlack) return fadeTo_;
    // A fade from 1 to 0 that starts at 2 s and lasts 4 s gives 1 - 1 × (1 / 4) = 0.75 at 3 s.
    return fadeFrom_ + (fadeTo_ - fadeFrom_) * ((t - fadeStart_) / fadeDuration_);
}

bool RagdollHandle::isFadingMuscles() const {
    return fading_ && Time::time() < fadeStart_ + fadeDuration_ - kFadeSlack;
}

void RagdollHandle::FinishFade() {
    if (!fading_ || Time::time() < fadeStart_ + fadeDuration_ - kFadeSlack) return;
    // Stores the end value as the plain power, which musclePower() returns from now on.
    musclePower_ = fadeTo_;
    fading_ = false;
}

void RagdollHandle::SetMusclePower(float power) {
    if (!Finite(power) || power < 0) {
        Log::Error("RagdollHandle::SetMusclePower on '" + gameObject().name + "': " + std::to_string(power) +
                   " is not a power of 0 or more; ignored");
        return;
    }
    fading_ = false;
    musclePower_ = power;
    // Drops the switch-off that a fade had planned. One planned by DisableAnimatorAfter stays in
    // force.
    CancelInvoke(&RagdollHandle::FadeAnimatorOff);
}

void RagdollHandle::FadeMusclePower(float target, float duration, float delay, bool disableAnimatorAtEnd) {
    if (!Finite(target) || target < 0 || !Finite(duration) || !Finite(delay)) {
        Log::Error("RagdollHandle::FadeMusclePower on '" + gameObject().name + "': target " + std::to_string(target) +
                   ", duration " + std::to_string(duration) + ", delay " + std::to_string(delay) +
                   " must be finite with a target of 0 or more; ignored");
        return;
    }
    // Starts from the power as it is now, even in the middle of another fade, so it never jumps.
    // It has to be read before the fade fields below are overwritten.
    fadeFrom_ = musclePower();
    fadeTo_ = target;
    fadeStart_ = Time::time() + std::max(0.0f, delay);
    fadeDuration_ = std::max(0.0f, duration);
    fading_ = true;
    CancelInvoke(&RagdollHandle::FadeAnimatorOff);
    // The same delay plus duration as the fade itself, so the animator goes off as the fade ends.
    if (disableAnimatorAtEnd) Invoke(&RagdollHandle::FadeAnimatorOff, std::max(0.0f, delay) + fadeDuration_);
}

void RagdollHandle::SetBlend(float value) {
    // The clamp below would let a value that is not a number through, and it would then reach the
    // bone rotations.
    if (!Finite(value)) {
        Log::Error("RagdollHandle::SetBlend on '" + gameObject().name +
                   "': the blend must be a number from 0 to 1; ignored");
        return;
    }
    blend_ = std::clamp(value, 0.0f, 1.0f);
}

void RagdollHandle::SetAnchorSpring(float stiffness) {
    if (!Finite(stiffness) || stiffness < 0) {
        Log::Error("RagdollHandle::SetAnchorSpring on '" + gameObject().name + "': " + std::to_string(stiffness) +
                   " is not a stiffness of 0 or more; ignored");
        return;
    }
    // This is stiffness per kilogram: ApplyAnchorSpring multiplies it by the mass still attached.
    // It takes effect at the next fixed step of a fall, and 0 lets the anchor go.
    anchorSpring_ = stiffness;
}

BoneHandle* RagdollHandle::anchorBone() const {
    for (const auto& p : parts_)
        if (p->parent < 0) return p->handle.get();
    return nullptr;
}

// ---- animator ----

void RagdollHandle::DisableAnimatorAfter(float delay) {
    if (!Finite(delay)) {
        Log::Error("RagdollHandle::DisableAnimatorAfter on '" + gameObject().name +
                   "': the delay is not a number; ignored");
        return;
    }
    Invoke(&RagdollHandle::SwitchAnimatorOff, std::max(0.0f, delay));
}

void RagdollHandle::SwitchAnimatorOff() {
    if (Animator* a = animator.get()) a->SetEnabled(false);
}

// Does the same as SwitchAnimatorOff but under its own name, since CancelInvoke goes by method.
// That way a new fade can drop the old fade's switch-off without touching one from
// DisableAnimatorAfter.
void RagdollHandle::FadeAnimatorOff() { SwitchAnimatorOff(); }

// Cancels both kinds of planned switch-off, or one set before this fall would stop the animation
// in the middle of it.
void RagdollHandle::KeepAnimatorOn() {
    CancelInvoke(&RagdollHandle::SwitchAnimatorOff);
    CancelInvoke(&RagdollHandle::FadeAnimatorOff);
    if (Animator* a = animator.get(); a && !a->enabled()) a->SetEnabled(true);
}

// ---- pushes ----

void RagdollHandle::AddImpulseToAllBones(Vec3 impulse, float duration, float delay) {
    if (!CheckBuilt("AddImpulseToAllBones") || !CheckFinite("AddImpulseToAllBones", impulse, duration, delay)) return;
    // The flag marks the push as meant for the whole body; ApplyPush goes by it and not by the
    // empty body reference.
    pushes_.Add({nullptr, true, impulse, ForceMode::Impulse, delay, duration});
}

void RagdollHandle::AddImpulse(Rigidbody& body, Vec3 impulse, float duration, float delay) {
    AddImpact(body, impulse, duration, ForceMode::Impulse, delay);
}

void RagdollHandle::AddImpact(Rigidbody& body, Vec3 impact, float duration, ForceMode mode, float delay) {
    if (!CheckFinite("AddImpact", impact, duration, delay)) return;
    pushes_.Add({&body, false, impact, mode, delay, duration});
}

void RagdollHandle::AddFallImpact(Vec3 direction, float power, float duration, float bodyPushPower,
                                  BoneHandle* hitBone) {
    if (!CheckBuilt("AddFallImpact") || !CheckFinite("AddFallImpact", direction, power, duration) ||
        !CheckFinite("AddFallImpact", Vec3::zero(), bodyPushPower))
        return;
    // The bones must be dynamic before the pushes arrive, as a kinematic body doesn't respond to
    // them.
    SetFalling();
    // Only the direction's heading counts: (0, 3, 4) with power 10 gives (0, 6, 8). The whole body
    // then gets a further bodyPushPower times this, so the hit bone receives both.
    const Vec3 impulse = direction.Normalized() * power;
    if (hitBone && hitBone->rigidbody()) AddImpulse(*hitBone->rigidbody(), impulse, duration);
    AddImpulseToAllBones(impulse * bodyPushPower, duration);
}

void RagdollHandle::ClearPushes() { pushes_.Clear(); }

void RagdollHandle::ApplyPush(const ImpulseSchedule::Push& push, float share, float) {
    const Vec3 amount = push.amount * share;
    if (!push.wholeBody) {
        // The body may have gone between planning the push and this step; its remaining shares are
        // then dropped.
        if (Rigidbody* body = push.body.get()) body->AddForce(amount, push.mode);
        return;
    }
    // Impulses and forces are split by mass, so every bone gains the same speed: an impulse of 120
    // on 60 kg gives a 3 kg bone 6, which is 2 m/s. Velocity changes and accelerations don't
    // depend on mass and go to each bone whole.
    const bool byMass = push.mode == ForceMode::Impulse || push.mode == ForceMode::Force;
    const float mass = totalMass();
    // Zero when no bone has a body left, which would make the split below divide by zero.
    if (!(mass > 0)) return;
    for (size_t i = 0; i < parts_.size(); ++i)
        if (Rigidbody* body = BodyAt(static_cast<int>(i)))
            body->AddForce(byMass ? amount * (body->mass() / mass) : amount, push.mode);
}

// ---- bones ----

BoneHandle* RagdollHandle::ParentBoneOf(int index) const {
    if (index < 0 || index >= static_cast<int>(parts_.size())) return nullptr;
    const Part& p = *parts_[static_cast<size_t>(index)];
    // A cut bone keeps its rig parent's index in the part but reports no parent bone, and
    // RagdollDismemberment::IsDismembered relies on that.
    return p.parent < 0 || p.cut ? nullptr : parts_[static_cast<size_t>(p.parent)]->handle.get();
}

bool RagdollHandle::DisconnectedAt(int index) const {
    return index >= 0 && index < static_cast<int>(parts_.size()) && parts_[static_cast<size_t>(index)]->disconnected;
}

BoneHandle* RagdollHandle::GetBone(BoneId id) const {
    for (const auto& p : parts_)
        if (p->bone.id == id) return p->handle.get();
    return nullptr;
}

SceneNode* RagdollHandle::GetSourceBone(BoneId id) const {
    for (size_t i = 0; i < parts_.size(); ++i)
        if (parts_[i]->bone.id == id) return pose_.node(static_cast<int>(i));
    return nullptr;
}

std::vector<Rigidbody*> RagdollHandle::rigidbodies() const {
    std::vector<Rigidbody*> out;
    for (size_t i = 0; i < parts_.size(); ++i)
        if (Rigidbody* body = BodyAt(static_cast<int>(i))) out.push_back(body);
    return out;
}

float RagdollHandle::totalMass() const {
    float total = 0;
    for (size_t i = 0; i < parts_.size(); ++i)
        if (Rigidbody* body = BodyAt(static_cast<int>(i))) total += body->mass();
    return total;
}

float RagdollHandle::LimitSlip() const {
    // The worst value over the attached joints, and 0 when none is attached.
    float slip = 0;
    for (const auto& part : parts_)
        if (part->joint && part->joint->attached()) slip = std::max(slip, part->joint->LimitSlip());
    return slip;
}

float RagdollHandle::PivotGap() const {
    float gap = 0;
    for (const auto& part : parts_)
        if (part->joint && part->joint->attached()) gap = std::max(gap, part->joint->PivotGap());
    return gap;
}

bool RagdollHandle::Disconnect(BoneHandle& bone) {
    const int index = bone.index_;
    Part& p = *parts_[static_cast<size_t>(index)];
    const std::string who = "RagdollDismemberment on '" + gameObject().name + "': ";
    if (p.parent < 0 || p.cut) {
        Log::Warning(who + bone.gameObject().name +
                     (p.cut ? " is already cut off" : " is the anchor and hangs on nothing") + "; nothing cut");
        return false;
    }
    p.joint.reset();
    p.cut = true;
    std::vector<bool> piece(parts_.size(), false);
    piece[static_cast<size_t>(index)] = true;
    for (size_t i = static_cast<size_t>(index); i < parts_.size(); ++i) {
        Part& q = *parts_[i];
        if (q.parent >= 0 && piece[static_cast<size_t>(q.parent)]) piece[i] = true;
        if (!piece[i]) continue;
        q.disconnected = true;
        MakeDynamic(static_cast<int>(i));
    }
    bodiesSeen_.Forget();
    anyDisconnected_ = true;
    appliedPower_ = -1;
    ForgetRest();
    RefreshJoints();
    return true;
}

void RagdollHandle::ReportContact(BoneHandle& bone, const Collision& contact) {
    // Receivers are collected before any is called, so one that adds or removes components or
    // children doesn't disturb the walk through the tree.
    std::vector<IBoneCollisionReceiver*> receivers;
    std::vector<const GameObject*> stack{&gameObject()};
    const GameObject* box = container_.get();
    while (!stack.empty()) {
        const GameObject* o = stack.back();
        stack.pop_back();
        for (const auto& c : o->components())
            if (c->isActiveAndEnabled())
                if (auto* r = dynamic_cast<IBoneCollisionReceiver*>(c.get())) receivers.push_back(r);
        const auto& children = o->transform().children();
        // Pushed in reverse so the first child is popped first, and receivers hear of the contact
        // in hierarchy order. The container of physical bones is left out.
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            if (&(*it)->gameObject() != box) stack.push_back(&(*it)->gameObject());
    }
    for (IBoneCollisionReceiver* r : receivers) r->OnBoneCollisionEnter(bone, contact);
}

// ---- dragging ----

void RagdollHandle::MarkDragged(const Rigidbody& body) {
    // Works for any body: one without a BoneHandle, or whose bone has no ragdoll, is simply not
    // marked.
    if (const BoneHandle* bone = body.gameObject().GetComponent<BoneHandle>())
        if (RagdollHandle* ragdoll = bone->ragdoll()) ragdoll->dragged_ = true;
}

void RagdollHandle::MoveTowards(Rigidbody& body, Vec3 target, float power) {
    if (body.isKinematic() || !Finite(target) || !Finite(power)) return;
    MarkDragged(body);
    const float dt = Time::fixedDeltaTime();
    // The speed that would reach the target in a single step, up to the cap. At 0.02 s a step, 0.1
    // m asks for 5 m/s, while 1 m would ask for 50 and gets 20.
    const Vec3 wanted = Vec3::ClampMagnitude((target - body.position()) / dt, kMaxDriveSpeed);
    // Adds only the difference from the present velocity: power 1 reaches the wanted speed at
    // once, and 0.5 covers half the difference per call.
    body.AddForce((wanted - body.velocity()) * std::clamp(power, 0.0f, 1.0f), ForceMode::VelocityChange);
}

void RagdollHandle::RotateTowards(Rigidbody& body, Quat target, float power) {
    if (body.isKinematic() || !Finite(power)) return;
    MarkDragged(body);
    const float dt = Time::fixedDeltaTime();
    // As in MoveTowards, but with the remaining turn in radians, taken the short way round.
    const Vec3 wanted = Vec3::ClampMagnitude(TurnBetween(body.rotation(), target.Normalized()) / dt, kMaxDriveSpeed);
    body.AddTorque((wanted - body.angularVelocity()) * std::clamp(power, 0.0f, 1.0f), ForceMode::VelocityChange);
}

// ---- checks ----

bool RagdollHandle::CheckBuilt(const char* operation) const {
    if (built_) return true;
    Log::Warning(std::string("RagdollHandle::") + operation + " on '" + gameObject().name +
                 "': the ragdoll has no bones (no rig or skeleton); ignored");
    return false;
}

bool RagdollHandle::CheckFinite(const char* operation, Vec3 v, float a, float b) const {
    if (Finite(v) && Finite(a) && Finite(b)) return true;
    Log::Error(std::string("RagdollHandle::") + operation + " on '" + gameObject().name + "': " + v.ToString() +
               " with " + std::to_string(a) + " and " + std::to_string(b) + " is not all finite; ignored");
    return false;
}

float RagdollHandle::CurrentScale() const {
    const SceneNode* s = skeletonRoot.get();
    // Only x is read, so the scale is taken to be the same on every axis. Zero or a negative value
    // becomes 1, which keeps lengths multiplied by it from collapsing or flipping.
    const float x = (s ? s->lossyScale() : transform().lossyScale()).x;
    return x > 0 ? x : 1.0f;
}

}  // namespace engine
