#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine
class HitController;

// Aims the punch: while the finger is held the fist turns toward the point under it (within the
// limits) and the crosshair marks it; the lift throws the punch. Nothing is aimed while a throw
// is out or a panel is open.
class TargetObject : public engine::Behaviour {
public:
    engine::Ref<HitController> objectToHit;
    engine::Ref<engine::GameObject> crosshair;
    float minXRotation = -45, maxXRotation = 45;  // degrees
    float minYRotation = -45, maxYRotation = 45;
    float minZRotation = -45, maxZRotation = 45;
    engine::Ref<engine::Camera> _camera;

    static float NormalizeAngle(float angle);

    void Start() override;
    void Update() override;

private:
    void Aim();
};
