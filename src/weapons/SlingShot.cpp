/*
 * Loads, draws and shoots a stone from mouse input. DrawSlingShot creates the stone as a child and
 * starts Pull, which moves it step by step; ReleaseAndShoot detaches it and hands it to physics.
 * The draw flag links them: it allows turning, keeps Pull going and is cleared by the release. The
 * band's center follows the stone until it is shot.
 */
#include "weapons/SlingShot.h"

#include <algorithm>

#include "platform/content/Resources.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "weapons/SlingShotString.h"

using engine::Input;
using engine::Vec3;

void SlingShot::Update() {
    if (draw) transform().Rotate({0, horizontalSpeed * Input::GetAxis("Mouse X"), 0});
    if (Input::GetMouseButtonDown(0)) DrawSlingShot(kDrawSeconds);
    if (Input::GetMouseButtonUp(0)) ReleaseAndShoot(kShotForce);
}

void SlingShot::DrawSlingShot(float speed) {
    if (!DrawFrom) return;
    engine::GameObject* stone =
        engine::Resources::Instantiate(Projectile, DrawFrom->position(), engine::Quat::Identity(), &transform());
    if (!stone) return;
    draw = true;
    stone->transform().SetForward(transform().forward());
    currentProjectile = &stone->transform();
    if (slingshotString) slingshotString->CenterPoint = &stone->transform();
    // A one second draw in 10 steps waits 0.1 s per step; the lower bound of 1 keeps the division
    // valid when the step count is zero or less.
    StartRoutine(Pull(speed / static_cast<float>(std::max(1, NrDrawIncrements))));
}

engine::Routine SlingShot::Pull(float wait) {
    for (int i = 0; i < NrDrawIncrements; ++i) {
        // The release clears draw, and the flag is checked before each step.
        if (!draw) co_return;
        if (currentProjectile && DrawFrom && DrawTo) {
            // With 10 steps, t runs 0, 0.1, 0.2 and so on up to 0.9.
            const float t = std::clamp(static_cast<float>(i) / static_cast<float>(NrDrawIncrements), 0.0f, 1.0f);
            currentProjectile->SetPosition(Vec3::Lerp(DrawFrom->position(), DrawTo->position(), t));
        }
        co_await engine::Seconds{wait};
    }
}

// An empty pouch shoots nothing: no press came before this lift, or the stone is gone.
void SlingShot::ReleaseAndShoot(float shotForce) {
    engine::SceneNode* stone = currentProjectile.get();
    if (!stone) return;
    draw = false;
    // Without a parent the stone no longer turns with the slingshot.
    stone->SetParent(nullptr, true);
    currentProjectile = nullptr;
    if (auto* body = stone->gameObject().GetComponent<engine::Rigidbody>()) {
        // A kinematic body does not respond to forces, so this comes before the impulse and the
        // torque.
        body->SetIsKinematic(false);
        body->AddForce(transform().forward() * shotForce, engine::ForceMode::Impulse);
        if (slingshotString && DrawFrom) slingshotString->CenterPoint = DrawFrom.get();
        Spin(*body, shotForce);
    } else if (slingshotString && DrawFrom) {
        slingshotString->CenterPoint = DrawFrom.get();
    }
}

// The first set flag decides the axis left out of the spin.
void SlingShot::Spin(engine::Rigidbody& body, float force) {
    // A force of 50 with NotZ set gives a torque of (-25, 25, 0); with no flag set there is no
    // spin.
    const float half = force / 2;
    if (NotZ) body.AddTorque({-half, half, 0});
    else if (NotY) body.AddTorque({-half, 0, half});
    else if (NotX) body.AddTorque({0, -half, half});
}
