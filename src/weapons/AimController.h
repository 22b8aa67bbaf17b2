#pragma once
#include "platform/content/NodeRef.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec3.h"
#include "platform/physics/RaycastHit.h"

namespace engine {
class Camera;
class GameObject;
class SceneNode;
}  // namespace engine

// Aims a weapon while the finger is held: the weapon turns toward the point under the finger
// within its limits, the crosshair marks it, and every such frame is announced (OnAimDown);
// the lift is announced too (OnAimUp). It fires nothing itself: the freezing hand listens.
class AimController : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> crosshair;    // a canvas element placed in screen pixels
    engine::NodeRef weaponTransform;              // turned toward the aimed point
    float minXRotation = -45, maxXRotation = 45;  // degrees
    float minYRotation = -45, maxYRotation = 45;
    float minZRotation = -45, maxZRotation = 45;
    engine::Ref<engine::Camera> _camera;     // the main camera, taken before the first frame
    int _obstacleLayerMask = 0;              // every layer but "Obstacle"
    engine::Ref<engine::GameObject> hitObj;  // aimed at last, or none

    // Any number of listeners, at any time; they outlive every aim controller.
    static inline engine::Event<engine::GameObject*, const engine::RaycastHit&> OnAimDown;  // aimed object, hit
    static inline engine::Event<engine::GameObject*> OnAimUp;  // object aimed at last, or null

    void SetWeaponRotation(engine::Vec3 point);
    void SetCrosshair(engine::Vec3 point);

    void Start() override;
    void Update() override;
};
