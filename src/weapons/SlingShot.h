#pragma once
#include "platform/content/NodeRef.h"
#include "platform/content/Prefab.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace engine {
class Rigidbody;
}
class SlingShotString;

// A slingshot: pressing loads a stone into the pouch and draws it back in steps, moving the
// finger sideways turns the slingshot while it is drawn, and lifting shoots the stone forward
// with a spin. A lift with nothing loaded does nothing and leaves it ready.
class SlingShot : public engine::Behaviour {
public:
    static constexpr float kDrawSeconds = 1;  // the whole pull
    static constexpr float kShotForce = 50;

    engine::Prefab Projectile;         // needs a rigid body, kinematic while in the pouch
    engine::NodeRef DrawFrom, DrawTo;  // the pouch at rest and fully drawn
    engine::Ref<SlingShotString> slingshotString;
    int NrDrawIncrements = 10;
    float horizontalSpeed = 2;                      // degrees per unit of horizontal pointer movement
    bool NotX = false, NotY = false, NotZ = false;  // the axis the release spin leaves out
    engine::NodeRef currentProjectile;
    bool draw = false;

    void DrawSlingShot(float speed);
    void ReleaseAndShoot(float shotForce);

    void Update() override;

private:
    engine::Routine Pull(float wait);
    void Spin(engine::Rigidbody& body, float force);
};
