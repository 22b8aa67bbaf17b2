#pragma once
#include "platform/content/NodeRef.h"
#include "platform/content/Prefab.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec3.h"
#include "platform/tween/Tween.h"

namespace engine {
class Camera;
class GameObject;
class SceneNode;
}  // namespace engine

// The slime gun: aims as the aim controller does while the finger is held, and on the lift fires
// a slime ball at the last aimed point and kicks the gun back.
class SlimeController : public engine::Behaviour {
public:
    static constexpr float kKickDegrees = 30;    // about the gun's local x
    static constexpr float kKickSeconds = 0.1f;  // each way
    static constexpr float kResetSeconds = 0.1f;

    float minXRotation = -45, maxXRotation = 45;  // degrees
    float minYRotation = -45, maxYRotation = 45;
    float minZRotation = -45, maxZRotation = 45;
    engine::Ref<engine::Camera> _camera;
    engine::Ref<engine::GameObject> crosshair;
    engine::NodeRef objectToHit;  // the gun: turned and kicked back
    engine::NodeRef shootPoint;   // where balls start
    engine::Prefab slimeProjectile;
    float bulletSpeed = 0;      // force given to a ball, once
    bool _pressedOnUi = false;  // the press landed on a HUD element, so its lift is the element's
    engine::Vec3 _hitPoint;     // last aimed point; the origin before any
    engine::Vec3 gunInitialPosition, gunInitialRotation;  // local position and Euler angles
    engine::Tween _rotationTween, resetPositionTween, resetRotationTween;

    void ShootParticleBullet(engine::Vec3 point);
    void ResetGun(float delay);
    void StopResetGunRoutine();

    void Start() override;
    void Update() override;

private:
    void Aim();
    void KickBack();
};
