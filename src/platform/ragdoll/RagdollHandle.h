#pragma once
#include <memory>
#include <vector>

#include "platform/anim/BoneId.h"
#include "platform/anim/HumanoidRig.h"
#include "platform/content/AssetRef.h"
#include "platform/content/NodeRef.h"
#include "platform/core/Component.h"
#include "platform/core/DeathsSeen.h"
#include "platform/core/Ref.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"
#include "platform/physics/ForceMode.h"
#include "platform/ragdoll/ImpulseSchedule.h"
#include "platform/ragdoll/RagdollPose.h"
#include "platform/ragdoll/RagdollSettings.h"
#include "platform/ragdoll/RagdollState.h"

namespace engine {

class Animator;
class BoneHandle;
class Collision;
class GameObject;
class RagdollDismemberment;
class RagdollAnchor;
class RagdollJoint;
class Rigidbody;

// A character's active ragdoll, on the character root. Two skeletons: the animated source bones
// (the node tree the Animator poses, which the skinned body and props hang on) and the physical
// bones it builds from the rig: one object per bone under a child "Ragdoll", on the layer
// "RagdollCharacter", with a Rigidbody, a collider and a BoneHandle, joined to its parent by a
// limited joint whose muscle pulls it toward the animated pose.
//
// Standing: bones are kinematic and follow the animated pose: their objects take it as soon as
// the animator has made it (the frame's LateUpdate), their bodies at the next physics step, and
// the body shows the animation. Falling: bones are free bodies; each joint's muscle (its torque
// scaled by musclePower) pulls toward the turn the animator plays now, and the source bones show
// the physical ones (joint turns mixed with the animation by blend; the anchor bone, the hips,
// always where physics has it). A pose beyond the rig's joint limits is eased back into them
// after the fall begins rather than snapped.
//
// Bullet rarely lets a jointed body sleep on its own (light bones keep trembling at their
// limits), so a ragdoll whose free bones all stay within settings.restDrift of where they were,
// or all move slower than settings.restSpeed, for settings.restTime is put to sleep; anything
// that pushes or drags a bone wakes it.
//
// Times are game seconds; impulses are N·s, forces N, as Rigidbody's force modes read them.
// Calls that cannot act (not built, bad numbers) log one line and return.
class RagdollHandle : public Behaviour {
public:
    RagdollHandle();
    ~RagdollHandle() override;

    // ---- set-up (content fields; read when the component wakes) ----
    AssetRef<HumanoidRig> rig;  // bones, shapes, masses, joint limits
    NodeRef skeletonRoot;       // the source skeleton: the bones are found below it by name
    Ref<Animator> animator;     // the character's animator; found on this object or below if unset
    RagdollSettings settings;

    // For code that makes characters: sets the three fields and builds. False (with one error
    // line) when the rig is unusable or none of its bones is under skeletonRoot.
    bool Setup(std::shared_ptr<const HumanoidRig> rig, SceneNode* skeletonRoot, Animator* animator = nullptr);
    bool isBuilt() const { return built_; }

    // ---- state ----
    RagdollState state() const { return state_; }
    bool isStanding() const { return state_ == RagdollState::Standing; }
    void SetFalling();           // physics takes the body (the animator keeps running if it is)
                                 // with the velocities the animation gave the bones
    void SetFallingAnimating();  // as SetFalling, and keeps the animator on
    void SetStanding();          // bones jump back onto the animated pose and follow it again

    // ---- muscles ----
    // 1 by default; 0 is limp (only the joints' friction); above 1 is stronger. A muscle's
    // torque is power × settings.muscleStrength × the inertia it moves.
    float musclePower() const;
    void SetMusclePower(float power);  // also stops a fade
    // Linear from the current power to `target` over `duration` seconds, starting after
    // `delay`; with disableAnimatorAtEnd the animator is switched off when it ends. Replaces a
    // running fade (and its pending switch-off).
    void FadeMusclePower(float target, float duration, float delay = 0, bool disableAnimatorAtEnd = false);
    bool isFadingMuscles() const;

    // How much of the physical joint turns the body shows while falling: 1 (default) all
    // physics, 0 the animated turns on the physical hips.
    float blend() const { return blend_; }
    void SetBlend(float value);  // clamped to 0..1

    // A spring that pulls the anchor bone (the hips), and with it the body, toward its animated
    // place and turn while falling: stiffness per kilogram of the body (1/s², critically
    // damped; hanging from it the body sags at most g / stiffness); 0 (default) leaves it free.
    float anchorSpring() const { return anchorSpring_; }
    void SetAnchorSpring(float stiffness);
    BoneHandle* anchorBone() const;

    // ---- pushes (bones must be falling or cut off to move; standing ones ignore pushes) ----
    // The body as a whole gets `impulse`: each bone its share by mass, so the body's momentum
    // changes by exactly `impulse`. Spread evenly over `duration` seconds after `delay`.
    void AddImpulseToAllBones(Vec3 impulse, float duration = 0, float delay = 0);
    // One body (a bone's rigidbody) gets `impulse` in total, spread the same way.
    void AddImpulse(Rigidbody& body, Vec3 impulse, float duration = 0, float delay = 0);
    // As AddImpulse, in any force mode: an impulse or velocity change is spread so it adds up to
    // `impact`; a force or acceleration is applied at that strength throughout `duration`.
    void AddImpact(Rigidbody& body, Vec3 impact, float duration, ForceMode mode = ForceMode::Impulse, float delay = 0);
    // Knocks the character over: falling, then an impulse of `power` along `direction` spread
    // over `duration` to `hitBone` (if any) and, times `bodyPushPower`, to the whole body.
    void AddFallImpact(Vec3 direction, float power, float duration, float bodyPushPower = 1,
                       BoneHandle* hitBone = nullptr);
    void ClearPushes();

    // ---- animator ----
    Animator* GetAnimator() const { return animator.get(); }
    void DisableAnimatorAfter(float delay);  // game seconds; 0 switches it off in this frame's delayed calls

    // ---- bones ----
    // Physical bones in the ragdoll's order (the rig's: a parent before its children).
    const std::vector<BoneHandle*>& bones() const { return handles_; }
    BoneHandle* GetBone(BoneId id) const;         // null when the rig or the skeleton lacks it
    SceneNode* GetSourceBone(BoneId id) const;    // the animated bone node; null when absent
    std::vector<Rigidbody*> rigidbodies() const;  // every bone's body, in bone order
    float totalMass() const;                      // of the bones' bodies, kg
    // Over the joints in the physics world: the most a bone stands beyond its limits (rad) and
    // the widest gap between a joint's two pivots (m); 0 and 0 while standing.
    float LimitSlip() const;
    float PivotGap() const;
    RagdollDismemberment& dismemberment() { return *dismemberment_; }

    // ---- dragging: velocity drives for any body (a grabbed bone or prop), once per physics step ----
    // Closes `power` (0..1) of the gap between the body's velocity and the one that would bring
    // it to `target` in one step (at most 20 m/s). Kinematic bodies are left alone; a ragdoll
    // whose bone is driven does not rest.
    static void MoveTowards(Rigidbody& body, Vec3 target, float power);
    // The same for its turn toward `target` (at most 20 rad/s).
    static void RotateTowards(Rigidbody& body, Quat target, float power);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void FixedUpdate() override;
    void Update() override;
    void LateUpdate() override;

private:
    friend class BoneHandle;
    friend class RagdollDismemberment;

    struct Part;

    bool Build();
    bool MakeParts(const HumanoidRig& rig, SceneNode& root);
    void MakeJoints();
    float LoadOf(int part) const;
    void PairIgnores(bool ignore);
    void RefreshJoints();
    static void MoveOffTurningPoint(const RagdollJoint& joint, const Rigidbody& parent, Rigidbody& child);
    void TightenJoints(float dt);
    void WatchLimits(float dt);
    void FetchBodyNodes() const;
    void FollowPose();
    void DriveFalling(float dt);
    void UpdateMuscles(float dt);
    void ApplyAnchorSpring(float dt);
    void DetectRest(float dt);
    void ForgetRest();
    int IterationsFor(const Rigidbody& parent, const Rigidbody& child) const;
    static void MarkDragged(const Rigidbody& body);
    void ApplyPush(const ImpulseSchedule::Push& push, float share, float dt);
    void MapPose();
    void FinishFade();
    void SwitchAnimatorOff();
    void FadeAnimatorOff();
    void KeepAnimatorOn();
    void MakeDynamic(int part);
    bool Disconnect(BoneHandle& bone);
    void ReportContact(BoneHandle& bone, const Collision& contact);
    void BoneDisabled(int part);
    void BoneGone(int part);
    bool CheckBuilt(const char* operation) const;
    bool CheckFinite(const char* operation, Vec3 v, float a = 0, float b = 0) const;
    Rigidbody* BodyAt(int part) const;
    BoneHandle* ParentBoneOf(int part) const;
    bool DisconnectedAt(int part) const;
    float CurrentScale() const;
    void RebuildHandles();

    std::vector<std::unique_ptr<Part>> parts_;
    struct FoundBody {
        Rigidbody* body = nullptr;
        SceneNode* node = nullptr;  // the body's
        // Connected and kinematic when found: a standing follow reads this instead of the part and
        // the body, and finds the bodies again whenever any body has switched since (followsAt_).
        bool follows = false;
    };
    const FoundBody& FoundAt(size_t part) const;
    void FindBodies() const;
    mutable std::vector<FoundBody> bodies_;  // each part's body as last found (BodyAt)
    mutable DeathsSeen bodiesSeen_;
    // Rigidbody::KinematicSwitches() when every part's body was last found kinematic (DetectRest).
    static constexpr uint64_t kNotAllKinematic = ~uint64_t{0};
    uint64_t allKinematicAt_ = kNotAllKinematic;
    uint64_t followsAt_ = kNotAllKinematic;  // Rigidbody::KinematicSwitches() when FoundBody::follows was read
    std::vector<BoneHandle*> handles_;
    std::unique_ptr<RagdollDismemberment> dismemberment_;
    std::unique_ptr<RagdollAnchor> anchor_;
    std::shared_ptr<const HumanoidRig> rigUsed_;
    Ref<GameObject> container_;
    RagdollPose pose_;
    ImpulseSchedule pushes_;
    std::vector<BonePose> physical_;
    std::vector<BonePose> shown_;
    // The pose a standing bone was last put on, and what its node stood on right after: its own
    // local version, its parent and that parent's world revision. While all hold and the target
    // does too, the node still stands there.
    struct Followed {
        BonePose target;
        uint32_t localVersion = 0;
        const SceneNode* parent = nullptr;
        uint32_t parentRevision = 0;
        bool valid = false;
    };
    std::vector<Followed> followed_;
    std::vector<std::pair<int, int>> ignored_;

    RagdollState state_ = RagdollState::Standing;
    float musclePower_ = 1;
    bool fading_ = false;
    float fadeFrom_ = 1, fadeTo_ = 1, fadeStart_ = 0, fadeDuration_ = 0;
    float blend_ = 1;
    float anchorSpring_ = 0;
    float scale_ = 1;

    bool built_ = false;
    bool toldInert_ = false;  // a failed build has said why
    bool jointsMade_ = false;
    bool jointsLive_ = false;  // some joint may be in the physics world
    bool anyDisconnected_ = false;
    float jointScale_ = 1;
    bool mapped_ = false;         // the source bones show the physical pose, not the animated one
    float restClock_ = 0;         // how long the free bones have stayed within restDrift
    std::vector<Vec3> restFrom_;  // where they were when that began
    float slowClock_ = 0;         // how long they have all moved slower than restSpeed
    bool rested_ = false;         // put to sleep, and slow ever since
    bool dragged_ = false;        // MoveTowards or RotateTowards drove a bone since the last step
    float appliedPower_ = -1;
    float appliedStep_ = 0;
    uint64_t appliedPose_ = 0;
};

}  // namespace engine
