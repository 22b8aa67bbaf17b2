/*
 * Times one physics step of falling boxes in two ways: through the engine's PhysicsWorld, and
 * through a Bullet world set up by hand. Layout and GroundSize give both variants the same boxes
 * and slab for a given count, so their times can be set side by side. Each benchmark builds its
 * scene before the timed loop, advances it one step per iteration, and afterwards counts the
 * sleeping bodies. The scene carries over from one iteration to the next, so the time reported is
 * a mean over the whole fall, not the cost of one repeated state.
 */
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

using namespace engine;

namespace {

// N boxes of 1 m and 1 kg over a grid, staggered in height and tilted so they tumble as they
// land on a static slab. Every run steps the same 200 steps of 0.02 s (falling, landing, settling
// and most of them going to sleep), so the two variants below time the same simulation.
constexpr float kStep = 0.02f;
// Also the iteration count registered below, so one run covers 4 s of simulated time. Another
// count would average a different mix of falling and resting steps.
constexpr int kSteps = 200;

struct Placement {
    Vec3 position;
    Quat rotation;
};

// Fills a square grid row by row, its side being the root of the count rounded up. With 20 boxes
// the side is 5, so box 7 falls in column 2 of row 1: x = (2 - 2.5) * 1.5 = -0.75, z = -2.25, y =
// 2 + 0.3 * 2 = 2.6.
std::vector<Placement> Layout(int count) {
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    std::vector<Placement> boxes;
    for (int i = 0; i < count; ++i) {
        const float x = (static_cast<float>(i % side) - side * 0.5f) * 1.5f;
        const float z = (static_cast<float>(i / side) - side * 0.5f) * 1.5f;
        const float y = 2.0f + 0.3f * static_cast<float>(i % 5);
        // The tilt comes from the index alone, with no random source, so both variants get
        // identical poses. Box 7 gets 49 % 30 = 19 and 91 % 45 = 1 degrees.
        boxes.push_back({{x, y, z}, Quat::Euler(static_cast<float>(i * 7 % 30), static_cast<float>(i * 13 % 45), 0)});
    }
    return boxes;
}

// The 1.5 is the grid spacing in Layout and has to change with it. For 20 boxes this gives 1.5 * 5
// + 10 = 17.5 m.
float GroundSize(int count) { return 1.5f * std::ceil(std::sqrt(static_cast<float>(count))) + 10; }

void BM_PhysicsWorldStep(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Engine engine;
    World& world = engine.world();
    GameObject* ground = world.CreateGameObject("Ground");
    // The slab is 1 m thick, so a centre at -0.5 puts its top at y = 0.
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({GroundSize(count), 1, GroundSize(count)});
    for (const Placement& p : Layout(count)) {
        GameObject* box = world.CreateGameObject("Box");
        box->transform().SetPositionAndRotation(p.position, p.rotation);
        box->AddComponent<BoxCollider>();
        box->AddComponent<Rigidbody>();
    }
    PhysicsWorld& physics = engine.GetSystem<PhysicsWorld>();
    physics.SyncTransforms();  // everything placed in the world before timing starts
    for (auto _ : state) physics.FixedStep(kStep);
    int sleeping = 0;
    for (Rigidbody* rb : world.FindObjectsOfType<Rigidbody>()) sleeping += rb->IsSleeping() ? 1 : 0;
    state.counters["bodies"] = static_cast<double>(physics.bodyCount());
    state.counters["asleep"] = sleeping;
}

// The same bodies in Bullet with our settings (friction, damping, sleep thresholds, box
// margin), stepped directly: no nodes, no pose sync, no contact reports.
struct BareBullet {
    // Member order matters. The world keeps pointers to the four parts above it, so they must be
    // built before it and destroyed after it; the bodies come after the shapes they point to, so
    // they go first.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;

    BareBullet() {
        world.setGravity(btVector3(0, -9.81f, 0));
        world.setForceUpdateAllAabbs(false);
    }
    ~BareBullet() {
        // The bodies are destroyed before the world, which would otherwise still hold pointers to
        // them in its own destructor.
        for (auto& b : bodies) world.removeRigidBody(b.get());
    }
    // A mass of 0 makes a static body in Bullet, and its inertia stays zero. The shape is only
    // borrowed: the caller must keep it alive in shapes.
    void Add(btCollisionShape* shape, float mass, const btTransform& pose) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform = pose;
        auto body = std::make_unique<btRigidBody>(info);
        // Bullet multiplies the friction of the two touching bodies: 0.7746 * 0.7746 is about 0.6.
        body->setFriction(0.7746f);
        body->setRestitution(0);
        body->setSleepingThresholds(0.15f, 0.15f);
        // Bullet scales velocity by (1 - damping)^dt each step. With this value, about 0.049, one
        // step of 0.02 s divides the spin by exactly 1 + 0.05 * 0.02 = 1.001.
        body->setDamping(0, 1.0f - std::pow(1.0f + 0.05f * kStep, -1.0f / kStep));
        world.addRigidBody(body.get());
        bodies.push_back(std::move(body));
    }
};

void BM_BareBulletStep(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    BareBullet bullet;
    const float half = GroundSize(count) * 0.5f;
    bullet.shapes.push_back(std::make_unique<btBoxShape>(btVector3(half, 0.5f, half)));
    bullet.Add(bullet.shapes.back().get(), 0, btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
    // btBoxShape takes half extents, so this is a 1 m cube. One shape serves all the boxes.
    bullet.shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f)));
    btCollisionShape* box = bullet.shapes.back().get();
    for (const Placement& p : Layout(count)) {
        const btQuaternion q(p.rotation.x, p.rotation.y, p.rotation.z, p.rotation.w);
        bullet.Add(box, 1, btTransform(q, btVector3(p.position.x, p.position.y, p.position.z)));
    }
    // Zero substeps makes Bullet advance by exactly the time given, once per call, with no
    // accumulator or interpolation.
    for (auto _ : state) bullet.world.stepSimulation(kStep, 0, kStep);
    int sleeping = 0;
    // The inverse mass test leaves out the static slab.
    for (auto& b : bullet.bodies) sleeping += b->getActivationState() == ISLAND_SLEEPING && b->getInvMass() > 0 ? 1 : 0;
    state.counters["bodies"] = static_cast<double>(count);
    state.counters["asleep"] = sleeping;
}

}  // namespace

BENCHMARK(BM_PhysicsWorldStep)->Arg(20)->Arg(200)->Arg(1000)->Iterations(kSteps)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareBulletStep)->Arg(20)->Arg(200)->Arg(1000)->Iterations(kSteps)->Unit(benchmark::kMicrosecond);
