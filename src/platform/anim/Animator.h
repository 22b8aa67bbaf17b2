#pragma once
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/anim/AnimationEvent.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/AnimatorMotions.h"
#include "platform/anim/BoneId.h"
#include "platform/anim/HumanoidRig.h"
#include "platform/anim/PoseLibrary.h"
#include "platform/anim/SampledPose.h"
#include "platform/core/Component.h"
#include "platform/core/DeathsSeen.h"
#include "platform/core/Ref.h"

namespace engine {

// Runs an AnimatorController over the bone nodes it is bound to: each layer plays one state
// (a clip or a pose of the PoseLibrary), cross-fades slerp the bones from where they were, and
// every frame (the Animate phase) the layers are mixed by weight and written to the bones'
// local rotations (and the hips' place). A disabled animator leaves the bones where they are.
// State events call AnimationEventReceiver components on this object.
class Animator : public Behaviour {
public:
    static constexpr int kAnyLayer = -1;
    // Play's default: a state already playing keeps its time, another starts from 0.
    static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

    float speed = 1.0f;  // multiplies every state's time (not cross-fade times)

    // Both are shared assets; layers start at their default weights and default states.
    void SetController(std::shared_ptr<const AnimatorController> controller,
                       std::shared_ptr<const PoseLibrary> library);
    const AnimatorController* controller() const { return controller_.get(); }
    const PoseLibrary* poseLibrary() const { return library_.get(); }

    // Bones: the node's local pose at binding is its rest pose, which poses turn from.
    void BindBone(BoneId bone, SceneNode* node);
    // Binds the descendants of root (root included) named after the rig's bones. Returns how
    // many were bound; a missing bone is one warning line listing them all.
    int BindSkeleton(SceneNode& root, const HumanoidRig& rig);
    void BindSkeleton(const BoneNodes& nodes);
    SceneNode* GetBoneNode(BoneId bone) const;  // null when unbound or destroyed
    int boundBoneCount() const { return static_cast<int>(bones_.size()); }

    // Plays a state at once. kAnyLayer looks for the name in the layers in order (so the
    // base layer first). An unknown name plays nothing new and logs one warning (once per
    // name). normalizedTime is a fraction of the state's motion length.
    void Play(std::string_view stateName, int layer = kAnyLayer, float normalizedTime = kKeepTime);
    // Blends from the layer's current pose to the state over `seconds` of game time (linear in
    // time, slerp per bone); the state starts at fixedTimeOffset seconds.
    void CrossFadeInFixedTime(std::string_view stateName, float seconds, int layer = kAnyLayer,
                              float fixedTimeOffset = 0.0f);
    bool HasState(int layer, std::string_view stateName) const;
    std::string GetCurrentStateName(int layer) const;  // "" when the layer plays nothing
    float GetCurrentStateTime(int layer) const;        // seconds since the state started
    bool IsInTransition(int layer) const;

    int layerCount() const { return static_cast<int>(layers_.size()); }
    int GetLayerIndex(std::string_view layerName) const;  // -1 when absent
    std::string GetLayerName(int layer) const;
    // 0 to 1 (clamped). Layer 0 always counts fully whatever its weight reads. A layer index
    // out of range reads 0, changes nothing and logs one warning.
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);

    // Advances the states by deltaSeconds, poses the bones, then runs the events that came due.
    void Evaluate(float deltaSeconds);

    void OnEnable() override;
    void OnDisable() override;

private:
    struct LayerRun {
        float weight = 1.0f;
        int state = -1;
        float time = 0;
        bool eventsFromStart = false;  // events at the start time are still due
        bool fading = false;
        SampledPose from;
        float fadeElapsed = 0, fadeDuration = 0;
    };
    struct Bone {
        BoneId id;
        int slot;  // the id's slot in a sampled pose, looked up once when bound
        SceneNode* node;
        Ref<GameObject> owner;
        Quat restRotation;
        Vec3 restPosition;
        // The pose's turn for it when it was last applied, and the node's local version once its
        // turn was that: while both still hold, applying it again would change nothing.
        Quat appliedTurn = Quat::Identity();
        uint32_t leftVersion = 0;
        bool applied = false;
        bool present = true;  // its node's object was alive when ownersSeen_ was taken
    };
    struct DueEvent {
        int layer;
        AnimationEvent event;
    };

    bool FindTarget(std::string_view stateName, int layer, int& outLayer, int& outState);
    void Enter(LayerRun& run, int state, float time);
    SampledPose LayerPose(int layer) const;
    void CollectEvents(int layer, float from, float to, std::vector<DueEvent>& due);
    void Dispatch(const std::vector<DueEvent>& due);
    void ApplyPose(const SampledPose& pose);
    bool CheckLayer(int layer, std::string_view what) const;
    void WarnOnce(const std::string& key, const std::string& line) const;
    std::string Who() const;

    std::shared_ptr<const AnimatorController> controller_;
    std::shared_ptr<const PoseLibrary> library_;
    std::shared_ptr<const AnimatorMotions> motions_;
    std::vector<LayerRun> layers_;
    std::vector<Bone> bones_;
    DeathsSeen ownersSeen_;  // when each bone's `present` was read
    mutable std::set<std::string> warned_;
};

}  // namespace engine
