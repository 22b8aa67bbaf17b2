#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "platform/bindings/HumanoidAssets.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneNode.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ragdoll/RagdollCharacterBuilder.h"
#include "platform/ragdoll/RagdollHandle.h"

using namespace engine;

namespace {

// One physics step of N stock characters on a slab, standing (kinematic bones on their pose) or
// falling (17 free bodies and 16 limited joints with their muscles each, knocked over at the
// start). Every run times the same 150 steps of 0.02 s from the same start: for the falling ones,
// the push, the fall, the landing and the settling. "Through ragrail" is the engine's fixed step
// (every component's FixedUpdate, then PhysicsWorld's step with its pose sync and contact
// reports); "bare Bullet" is a Bullet world holding copies of the very bodies and joints, taken
// at the start, stepped directly.
constexpr float kStep = 0.02f;
constexpr int kSteps = 150;

struct RagrailScene {
    Engine engine;
    PhysicsWorld* physics = nullptr;
    std::vector<RagdollHandle*> ragdolls;

    RagrailScene(int count, bool falling) {
        World& world = engine.world();
        const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
        GameObject* ground = world.CreateGameObject("Ground");
        ground->transform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->SetSize(
            {2.5f * static_cast<float>(side) + 10, 1, 2.5f * static_cast<float>(side) + 10});
        for (int i = 0; i < count; ++i) {
            RagdollCharacterBuilder::Options options;
            options.position = {2.5f * static_cast<float>(i % side - side / 2), 0,
                                2.5f * static_cast<float>(i / side - side / 2)};
            options.rotation = Quat::Euler(0, static_cast<float>(i * 37 % 360), 0);
            options.rig = HumanoidAssets::Shipped().rig;
            options.poses = HumanoidAssets::Shipped().poses;
            options.controller = HumanoidAssets::Shipped().controller;
            RagdollHandle* ragdoll = RagdollCharacterBuilder::Build(world, options).ragdoll;
            // Both worlds must simulate the same thing: no rest detection, which bare Bullet lacks,
            // and the copies taken with every joint limit in (ragrail trims them again once timed).
            ragdoll->settings.restTime = 0;
            ragdoll->settings.trimLimits = false;
            ragdolls.push_back(ragdoll);
        }
        physics = &engine.GetSystem<PhysicsWorld>();
        for (int frame = 0; frame < 10; ++frame) engine.Tick(kStep);
        if (!falling) return;
        for (size_t i = 0; i < ragdolls.size(); ++i) {
            ragdolls[i]->SetFalling();
            ragdolls[i]->AddImpulseToAllBones({static_cast<float>(i % 3) * 10 - 10, 10, 40});
        }
        engine.Tick(kStep);
    }

    void TrimLimits() {
        for (RagdollHandle* ragdoll : ragdolls) ragdoll->settings.trimLimits = true;
    }

    void Step() {
        engine.world().RunFixedUpdate();
        physics->FixedStep(kStep);
    }
};

// Copies of every body and joint of a ragrail world, with their settings and state, in a Bullet
// world of Bullet's own (default collision filtering: static and kinematic bodies pair with dynamic
// ones only, as ragrail's rules have it).
struct BareBullet {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btGeneric6DofSpring2Constraint>> joints;

    explicit BareBullet(btDiscreteDynamicsWorld& from) {
        world.setGravity(from.getGravity());
        world.getSolverInfo() = from.getSolverInfo();
        world.setForceUpdateAllAabbs(false);
        std::map<const btCollisionObject*, btRigidBody*> copies;
        for (int i = 0; i < from.getNumCollisionObjects(); ++i) {
            const btRigidBody* source = btRigidBody::upcast(from.getCollisionObjectArray()[i]);
            if (source) copies[source] = Copy(*source);
        }
        for (auto& [source, copy] : copies)
            for (int k = 0; k < source->getNumObjectsWithoutCollision(); ++k)
                if (auto it = copies.find(const_cast<btCollisionObject*>(source)->getObjectWithoutCollision(k));
                    it != copies.end())
                    copy->setIgnoreCollisionCheck(it->second, true);
        for (int i = 0; i < from.getNumConstraints(); ++i)
            if (auto* joint = dynamic_cast<btGeneric6DofSpring2Constraint*>(from.getConstraint(i)))
                Copy(*joint, copies);
        for (auto& body : bodies) world.addRigidBody(body.get());
        for (auto& joint : joints)
            world.addConstraint(joint.get(), false);  // the copied bodies already skip their pairs
    }
    ~BareBullet() {
        for (auto& joint : joints) world.removeConstraint(joint.get());
        for (auto& body : bodies) world.removeRigidBody(body.get());
    }

    btRigidBody* Copy(const btRigidBody& s) {
        const btScalar mass = s.getInvMass() > 0 ? 1 / s.getInvMass() : 0;
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr,
                                                      const_cast<btCollisionShape*>(s.getCollisionShape()),
                                                      mass > 0 ? s.getLocalInertia() : btVector3(0, 0, 0));
        info.m_startWorldTransform = s.getWorldTransform();
        auto body = std::make_unique<btRigidBody>(info);
        body->setCollisionFlags(s.getCollisionFlags());
        body->setInterpolationWorldTransform(s.getInterpolationWorldTransform());
        body->setLinearVelocity(s.getLinearVelocity());
        body->setAngularVelocity(s.getAngularVelocity());
        body->setDamping(s.getLinearDamping(), s.getAngularDamping());
        body->setFriction(s.getFriction());
        body->setRollingFriction(s.getRollingFriction());
        body->setSpinningFriction(s.getSpinningFriction());
        body->setRestitution(s.getRestitution());
        body->setSleepingThresholds(s.getLinearSleepingThreshold(), s.getAngularSleepingThreshold());
        body->setLinearFactor(s.getLinearFactor());
        body->setAngularFactor(s.getAngularFactor());
        body->setFlags(s.getFlags());
        body->setGravity(s.getGravity());
        body->forceActivationState(s.getActivationState());
        body->setDeactivationTime(s.getDeactivationTime());
        bodies.push_back(std::move(body));
        return bodies.back().get();
    }

    void Copy(btGeneric6DofSpring2Constraint& s, const std::map<const btCollisionObject*, btRigidBody*>& copies) {
        auto a = copies.find(&s.getRigidBodyA());
        auto b = copies.find(&s.getRigidBodyB());
        if (a == copies.end() || b == copies.end()) return;
        auto joint = std::make_unique<btGeneric6DofSpring2Constraint>(*a->second, *b->second, s.getFrameOffsetA(),
                                                                      s.getFrameOffsetB(), s.getRotationOrder());
        *joint->getTranslationalLimitMotor() = *s.getTranslationalLimitMotor();
        for (int axis = 0; axis < 3; ++axis) *joint->getRotationalLimitMotor(axis) = *s.getRotationalLimitMotor(axis);
        for (int axis = 0; axis < 3; ++axis) {
            joint->setParam(BT_CONSTRAINT_STOP_ERP, s.getTranslationalLimitMotor()->m_stopERP[axis], axis);
            joint->setParam(BT_CONSTRAINT_STOP_ERP, s.getRotationalLimitMotor(axis)->m_stopERP, 3 + axis);
        }
        joint->setOverrideNumSolverIterations(s.getOverrideNumSolverIterations());
        joints.push_back(std::move(joint));
    }
};

int Asleep(const btDiscreteDynamicsWorld& world) {
    int count = 0;
    for (int i = 0; i < world.getNumCollisionObjects(); ++i) {
        const btCollisionObject* o = world.getCollisionObjectArray()[i];
        count += o->getActivationState() == ISLAND_SLEEPING && !o->isStaticOrKinematicObject() ? 1 : 0;
    }
    return count;
}

void Report(benchmark::State& state, const btDiscreteDynamicsWorld& world) {
    state.counters["bodies"] = world.getNumCollisionObjects() - 1;
    state.counters["joints"] = world.getNumConstraints();
    state.counters["asleep"] = Asleep(world);
}

void BM_RagdollStepRagrail(benchmark::State& state) {
    RagrailScene scene(static_cast<int>(state.range(0)), state.range(1) != 0);
    scene.TrimLimits();
    for (auto _ : state) scene.Step();
    Report(state, scene.physics->bulletWorld());
}

// The same step with every joint limit kept in the solve, as in the bare copy: what the layer
// itself costs, apart from the rows the limit trimming saves.
void BM_RagdollStepRagrailAllLimits(benchmark::State& state) {
    RagrailScene scene(static_cast<int>(state.range(0)), state.range(1) != 0);
    for (auto _ : state) scene.Step();
    Report(state, scene.physics->bulletWorld());
}

void BM_RagdollStepBareBullet(benchmark::State& state) {
    RagrailScene scene(static_cast<int>(state.range(0)), state.range(1) != 0);
    BareBullet bare(scene.physics->bulletWorld());
    for (auto _ : state) bare.world.stepSimulation(kStep, 0, kStep);
    Report(state, bare.world);
}

// The ragdolls' own share of the ragrail step (joints, muscles, pushes, rest), the rest being
// PhysicsWorld's (pose sync, Bullet, contact reports).
void BM_RagdollFixedUpdateOnly(benchmark::State& state) {
    RagrailScene scene(static_cast<int>(state.range(0)), state.range(1) != 0);
    scene.TrimLimits();
    for (auto _ : state) scene.engine.world().RunFixedUpdate();
}

// For scale: a whole frame of the same characters (animators, pose capture, and while falling the
// body showing the physical bones), which is what a game pays per frame on top of the step.
void BM_RagdollFrameRagrail(benchmark::State& state) {
    RagrailScene scene(static_cast<int>(state.range(0)), state.range(1) != 0);
    scene.TrimLimits();
    for (auto _ : state) scene.engine.Tick(kStep);
    Report(state, scene.physics->bulletWorld());
}

// What the solve lets the joints give while 150 steps of the fall above play: the most any bone
// stood beyond a joint limit in use (degrees, over all steps; and the mean over steps of each
// step's most), and the widest pivot gap (mm): what a change of the solver's passes or exit has
// to leave no worse. The fall is chaotic, so compare the means over all three sizes.
void BM_RagdollLimitSlip(benchmark::State& state) {
    RagrailScene scene(static_cast<int>(state.range(0)), true);
    scene.TrimLimits();
    double widest = 0, sum = 0, gap = 0;
    int steps = 0;
    for (auto _ : state) {
        scene.Step();
        float most = 0;
        for (RagdollHandle* ragdoll : scene.ragdolls) {
            most = std::max(most, ragdoll->LimitSlip());
            gap = std::max(gap, static_cast<double>(ragdoll->PivotGap()));
        }
        widest = std::max(widest, static_cast<double>(most));
        sum += most;
        ++steps;
    }
    constexpr double kDeg = 180.0 / 3.14159265358979;
    state.counters["slip_max_deg"] = widest * kDeg;
    state.counters["slip_mean_deg"] = steps ? sum / steps * kDeg : 0;
    state.counters["pivot_gap_max_mm"] = gap * 1000;
    Report(state, scene.physics->bulletWorld());
}

void SlipCases(benchmark::internal::Benchmark* b) {
    for (int count : {1, 10, 50}) b->Args({count});
    b->ArgNames({"characters"})->Iterations(kSteps)->Unit(benchmark::kMicrosecond);
}

void Cases(benchmark::internal::Benchmark* b) {
    for (int falling : {0, 1})
        for (int count : {1, 10, 50}) b->Args({count, falling});
    b->ArgNames({"characters", "falling"})->Iterations(kSteps)->Unit(benchmark::kMicrosecond);
}

}  // namespace

BENCHMARK(BM_RagdollStepRagrail)->Apply(Cases);
BENCHMARK(BM_RagdollStepRagrailAllLimits)->Apply(Cases);
BENCHMARK(BM_RagdollStepBareBullet)->Apply(Cases);
BENCHMARK(BM_RagdollFixedUpdateOnly)->Apply(Cases);
BENCHMARK(BM_RagdollFrameRagrail)->Apply(Cases);
BENCHMARK(BM_RagdollLimitSlip)->Apply(SlipCases);
