/*
 * Builds the common ground for ragdoll tests: a stepped engine with a floor, characters standing
 * in it, and free helpers that reduce a ragdoll's rigid bodies to one figure. A test makes the
 * scene, adds characters, advances time in whole physics steps, and then reads the ragdoll through
 * its handle.
 */
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/bindings/HumanoidAssets.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneNode.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ragdoll/BoneHandle.h"
#include "platform/ragdoll/IBoneCollisionReceiver.h"
#include "platform/ragdoll/RagdollCharacterBuilder.h"
#include "platform/ragdoll/RagdollDismemberment.h"
#include "platform/ragdoll/RagdollHandle.h"
#include "support/FrameHarness.h"

namespace engine::test {

// A fresh engine stepped one physics step (0.02 s) per frame, a 40 m ground slab whose top is
// y = 0, and characters of the shipped humanoid made by RagdollCharacterBuilder.
class RagdollScene {
public:
    static constexpr float kStep = 0.02f;

    RagdollScene() {
        ground = h.Create("Ground");
        ground->tag = "Ground";
        // The box is 1 m thick, so a centre at y = -0.5 puts its top at -0.5 + 0.5 = 0, the height
        // characters are placed at by default.
        ground->transform().SetPosition({0, -0.5f, 0});
        groundCollider = ground->AddComponent<BoxCollider>();
        groundCollider->SetSize({40, 1, 40});
    }

    // Only name, place and starting animation state vary; rig, poses and controller come from the
    // same shipped set, so they fit one another.
    RagdollCharacter Character(const char* name = "Character", Vec3 at = Vec3::zero(),
                               const char* state = "StandIdle") {
        RagdollCharacterBuilder::Options options;
        options.name = name;
        options.position = at;
        options.state = state;
        options.rig = HumanoidAssets::Shipped().rig;
        options.poses = HumanoidAssets::Shipped().poses;
        options.controller = HumanoidAssets::Shipped().controller;
        return RagdollCharacterBuilder::Build(h.world(), options);
    }

    void Steps(int count) { h.Step(count, kStep); }
    // Rounds to the nearest step, because a float quotient such as 0.3 / 0.02 can fall just under
    // 15 and truncation would lose a step.
    void Seconds(float seconds) { Steps(static_cast<int>(std::lround(seconds / kStep))); }
    PhysicsWorld& physics() { return h.engine().GetSystem<PhysicsWorld>(); }

    FrameHarness h;
    GameObject* ground = nullptr;
    BoxCollider* groundCollider = nullptr;
};

// Sums mass times linear velocity; spin is not counted.
inline Vec3 Momentum(const RagdollHandle& ragdoll) {
    Vec3 p;
    for (Rigidbody* body : ragdoll.rigidbodies()) p += body->velocity() * body->mass();
    return p;
}

inline float FastestBone(const RagdollHandle& ragdoll) {
    float fastest = 0;
    for (Rigidbody* body : ragdoll.rigidbodies()) fastest = std::max(fastest, body->velocity().Magnitude());
    return fastest;
}

// Measures straight-line distance, not each axis: 8 mm off on both x and y is 11.3 mm and fails a
// 1 cm tolerance. A NaN distance compares false, so it fails as well.
inline ::testing::AssertionResult Near(Vec3 actual, Vec3 expected, float tolerance) {
    if (Vec3::Distance(actual, expected) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual.ToString() << " is " << Vec3::Distance(actual, expected)
                                         << " m from " << expected.ToString() << " (tolerance " << tolerance << ")";
}

}  // namespace engine::test
