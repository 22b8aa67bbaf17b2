/*
 * Gives the physics tests a small world to build, step and read back. PhysicsScene holds the
 * engine harness and hands out plain pointers to the objects it creates; time passes only when a
 * test calls Steps or Seconds. Tests then reach components through the accessors, gather contact
 * events with a ContactLog and compare vectors with Near.
 */
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "support/FrameHarness.h"

namespace engine::test {

// Keeps every report its object receives; an optional action runs on each.
class ContactLog : public Component {
public:
    // The report is stored before the action runs, so a handler that destroys or disables
    // something still leaves its own report counted.
    void OnCollisionEnter(const Collision& c) override {
        collisions.push_back(c);
        if (onCollision) onCollision(c);
    }
    void OnTriggerEnter(Collider& other) override {
        triggers.push_back(&other);
        if (onTrigger) onTrigger(other);
    }
    std::vector<Collision> collisions;
    // Plain pointers: an entry is good only as long as its collider lives.
    std::vector<Collider*> triggers;
    std::function<void(const Collision&)> onCollision;
    std::function<void(Collider&)> onTrigger;
};

// A fresh engine stepped one fixed physics step (0.02 s) per frame, with builders for the
// usual pieces. The ground is a 40 m static slab whose top is y = 0.
class PhysicsScene {
public:
    static constexpr float kStep = 0.02f;

    PhysicsWorld& physics() { return h.engine().GetSystem<PhysicsWorld>(); }
    void Steps(int count) { h.Step(count, kStep); }
    // Rounds to the nearest step, since a float quotient just under a whole number would lose a
    // step if cut off. Seconds(1.5f) runs 75 steps.
    void Seconds(float seconds) { Steps(static_cast<int>(std::lround(seconds / kStep))); }

    // Having no Rigidbody is what makes the box static. The node sits at the box's centre, not its
    // base.
    GameObject* StaticBox(const char* name, Vec3 centre, Vec3 size, int layer = 0) {
        GameObject* go = h.Create(name);
        go->SetLayer(layer);
        go->transform().SetPosition(centre);
        go->AddComponent<BoxCollider>()->SetSize(size);
        return go;
    }
    GameObject* Ground() { return StaticBox("Ground", {0, -0.5f, 0}, {40, 1, 40}); }

    GameObject* Box(const char* name, Vec3 position, Vec3 size = Vec3::one(), float mass = 1) {
        GameObject* go = h.Create(name);
        go->transform().SetPosition(position);
        go->AddComponent<BoxCollider>()->SetSize(size);
        go->AddComponent<Rigidbody>()->SetMass(mass);
        return go;
    }
    GameObject* Ball(const char* name, Vec3 position, float radius = 0.5f, float mass = 1) {
        GameObject* go = h.Create(name);
        go->transform().SetPosition(position);
        go->AddComponent<SphereCollider>()->SetRadius(radius);
        go->AddComponent<Rigidbody>()->SetMass(mass);
        return go;
    }

    FrameHarness h;
};

// Neither accessor checks for null, so the object must have the component. ColliderOf asks for the
// base class and so works for any collider shape.
inline Rigidbody& BodyOf(GameObject* go) { return *go->GetComponent<Rigidbody>(); }
inline Collider& ColliderOf(GameObject* go) { return *go->GetComponent<Collider>(); }

// Returns an AssertionResult so that a failed EXPECT_TRUE prints both vectors and the tolerance.
inline ::testing::AssertionResult Near(Vec3 actual, Vec3 expected, float tolerance) {
    if (Vec3::ApproxEqual(actual, expected, tolerance)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual.ToString() << " is not within " << tolerance << " of "
                                         << expected.ToString();
}

// A cube of side 1 around the origin as a triangle list (outward winding).
inline void UnitCubeMesh(std::vector<Vec3>& vertices, std::vector<int>& triangles) {
    vertices.clear();
    // The low three bits of i choose the sign of x, y and z: i = 5 (binary 101) gives (0.5, -0.5,
    // 0.5).
    for (int i = 0; i < 8; ++i)
        vertices.push_back({(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f});
    // Two triangles per face. Corners 0 to 3 have z = -0.5, so the first six indices form that
    // face, and their order makes the normal point to -z.
    triangles = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                 2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
}

}  // namespace engine::test
