#pragma once
#include <string>
#include <vector>

#include "platform/anim/BoneId.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/RaycastHit.h"

namespace engine {
class BoneHandle;
class Camera;
class GameObject;
class Rigidbody;
class SceneNode;
}  // namespace engine
class StretchyStick;

// The controller of the rope weapons. A touch on a character's bone (or a grabbable prop) shoots
// the stick there and pulls the touched body after the finger by physics each step; lifting the
// finger lets go and, with addForceOnDrop, throws and hits the character. A touch on anything
// else plays the ground effect and puts the stick away. The rope weapons differ only in these
// settings and their stick.
class DragController_Mesh : public engine::Behaviour {
public:
    static constexpr float kRayLength = 1000;
    static constexpr float kGroundEffectLift = 0.2f;  // along the hit normal
    static constexpr float kMissRetractDelay = 0.6f;
    static constexpr float kMuscleFadeSeconds = 0.7f;
    static constexpr float kCrossFadeSeconds = 0.25f;  // fixed time
    static constexpr float kLookAtSeconds = 2.0f;
    static constexpr float kElectricBlend = 0.5f;  // animation/physics mix for "Elec..." states
    static constexpr float kPropThrowImpulse = 2.0f;
    static constexpr float kMinThrowDistance = 0.00001f;
    static inline const engine::Vec3 kPullOffset{0.75f, 0.75f, 0};  // world units, always added

    // ---- settings (authored) ----
    std::vector<engine::BoneId> bonesToIgnore;  // never grabbed when touched directly
    engine::LayerMask RaycastMask;              // what the touch ray can hit
    float DragPower = 0.75f;                    // pull toward the finger (and the turn's strength)
    bool SetKinematic = false;                  // grabbed body made kinematic and placed directly
    float DragRotatePower = 0;                  // > 0: also turn the body back to its grab rotation
    float FadeMusclesTo = 0.4f;                 // the grabbed character's muscle power
    bool PlayAnimations = false;                // cross-fade to animString on grab
    std::string animString = "Fall";
    bool SetFall = true;          // the grabbed character falls
    bool addForceOnDrop = false;  // release throws and hits
    engine::Ref<StretchyStick> stretchyStick;

    // ---- run-time state ----
    engine::Vec3 hitLocalPoint;               // grab point in the touched node's space
    engine::Ref<engine::Rigidbody> dragging;  // set exactly while a drag is in progress
    engine::Ref<engine::BoneHandle> draggingIndicator;
    engine::Ref<engine::Rigidbody> draggingProp;
    engine::Vec3 startDragPosition;  // world grab point
    engine::Vec3 dragScreenPos;      // world point under the finger at grab time
    engine::Quat startDragRotation;
    engine::Ref<engine::Camera> _camera;  // the main camera at creation

    // Lets go (at every finger release): the stick in at once, then with addForceOnDrop the
    // throw of the character (force, hit, shake, sounds, particle) or of the prop.
    virtual void EndDragging();

    void Awake() override;
    void Update() override;       // the finger
    void FixedUpdate() override;  // the pull

protected:
    void HandleTouch();
    void TouchProp(const engine::RaycastHit& hit, engine::GameObject& prop);
    void TouchCharacter(engine::RaycastHit hit);
    // The bone that the character's hit box stands for, with the second ray through it in `hit`;
    // null when none is found or the second ray hits nothing (both count as a miss).
    engine::BoneHandle* BoneThroughHitArea(engine::RaycastHit& hit);
    void GroundEffect(const engine::RaycastHit& hit);
    virtual void RetractAfterMiss();
    void GrabBone(engine::BoneHandle& bone, const engine::RaycastHit& hit);
    // Between the grab of a bone and its success pulse; the whip lets go here when the finger
    // is already up.
    virtual void AfterGrab() {}
    void StartPropDrag(const engine::RaycastHit& hit, engine::GameObject& prop);
    void StartDrag(engine::Rigidbody& body, engine::Vec3 point);
    void Pull(engine::Rigidbody& body);
    void ThrowCharacter(engine::BoneHandle& bone);
    void ThrowProp(engine::Rigidbody& prop);
    engine::SceneNode& Origin();
    // The world point under the finger at the camera depth of the grab point.
    engine::Vec3 PointerAtGrabDepth() const;
    bool CastFrom(engine::Vec3 screenPoint, engine::RaycastHit& hit) const;
    bool HaveCamera();

private:
    bool warnedNoCamera_ = false;
    bool warnedNoOrigin_ = false;
};
