#include <btBulletDynamicsCommon.h>

#include <memory>

#include "RagdollScene.h"
#include "platform/physics/SphereCollider.h"
#include "platform/ragdoll/RagdollJoint.h"

namespace engine::test {
namespace {

constexpr float kDegToRad = 3.14159265f / 180.0f;

// One bone of the stock rig on a kinematic parent (so turns of the bone are the joint's), without
// gravity, at its rest turn; the joint between them is made but not attached.
class JointPair {
public:
    explicit JointPair(BoneId id) : bone(*HumanoidAssets::Shipped().rig->Find(id)) {
        Physics::SetGravity(Vec3::zero());
        parent = Body("Parent", {0, 5, 0}, Quat::Euler(10, 30, 0));
        parent->SetIsKinematic(true);
        child = Body("Child", {0, 5, 0}, Quat::Identity());
        Place(Quat::Identity());
        joint = std::make_unique<RagdollJoint>(*parent, *child, bone, 1.0f, 20, 0.8f, 0.01f);
    }
    ~JointPair() { Physics::SetGravity({0, -9.81f, 0}); }

    // Puts the child at `turn` away from its rest turn against the parent; the bodies take it at
    // the next step.
    void Place(Quat turn) {
        child->transform().SetPositionAndRotation(parent->transform().TransformPoint(bone.localPosition),
                                                  parent->transform().rotation() * bone.localRotation * turn);
        s.Steps(1);
    }
    float Angle(int axis) {
        joint->constraint().calculateTransforms();
        return static_cast<float>(joint->constraint().getAngle(axis));
    }
    int Rows() {
        btTypedConstraint::btConstraintInfo1 info;
        joint->constraint().getInfo1(&info);
        return info.m_numConstraintRows;
    }

    RagdollScene s;
    RigBone bone;
    Rigidbody* parent = nullptr;
    Rigidbody* child = nullptr;
    std::unique_ptr<RagdollJoint> joint;

private:
    Rigidbody* Body(const char* name, Vec3 at, Quat turn) {
        GameObject* o = s.h.Create(name);
        o->transform().SetPositionAndRotation(at, turn);
        o->AddComponent<SphereCollider>()->SetRadius(0.05f);
        auto* body = o->AddComponent<Rigidbody>();
        body->SetAngularDrag(0);
        body->SetDetectCollisions(false);
        return body;
    }
};

struct AimCase {
    BoneId bone;
    Vec3 turn;  // Euler degrees away from the rest turn
};

class MuscleAim : public ::testing::TestWithParam<AimCase> {};

// The muscle's target is taken from the pose alone; it must be the turn the joint itself
// measures once the bone stands there.
TEST_P(MuscleAim, IsTheTurnTheJointMeasuresWithTheBoneThere) {
    JointPair pair(GetParam().bone);
    const Quat turn = Quat::Euler(GetParam().turn);
    pair.joint->SetTarget(pair.bone.localRotation * turn);
    pair.Place(turn);
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_NEAR(pair.joint->constraint().getRotationalLimitMotor(axis)->m_servoTarget, pair.Angle(axis), 1e-4f)
            << "axis " << axis;
}

// Three bones whose limits pick three different Euler orders.
INSTANTIATE_TEST_SUITE_P(Bones, MuscleAim,
                         ::testing::Values(AimCase{BoneId::Neck, {10, 20, -15}}, AimCase{BoneId::Neck, {-25, 0, 30}},
                                           AimCase{BoneId::LeftUpperArm, {40, -30, 20}},
                                           AimCase{BoneId::LeftLowerLeg, {-70, 5, 0}},
                                           AimCase{BoneId::RightHand, {0, 0, 0}}));

TEST(JointLimits, OnlyTheLimitsInReachOfTheComingStepAreSolved) {
    JointPair pair(BoneId::Neck);  // three ranged axes, no motors: 3 rows for the pivot, 2 per limit
    EXPECT_EQ(pair.Rows(), 9);
    pair.joint->WatchLimits(RagdollScene::kStep, false);
    EXPECT_EQ(pair.Rows(), 3) << "at rest in the middle of its range, no limit is in reach";
    pair.joint->WatchLimits(RagdollScene::kStep, true);
    EXPECT_EQ(pair.Rows(), 9) << "all of them when asked";

    pair.Place(Quat::Euler(0, 38, 0));  // near the end of the ±40° twist
    pair.joint->WatchLimits(RagdollScene::kStep, false);
    EXPECT_EQ(pair.Rows(), 5);

    pair.Place(Quat::Identity());
    pair.child->SetAngularVelocity(pair.parent->rotation() * Vec3{0, 30, 0});  // 0.6 rad a step
    pair.joint->WatchLimits(RagdollScene::kStep, false);
    EXPECT_EQ(pair.Rows(), 9) << "a fast turn brings them all within reach";
}

// Drives the joint's watch before every physics step, as the ragdoll does.
class LimitWatch : public Component {
public:
    RagdollJoint* joint = nullptr;
    void FixedUpdate() override { joint->WatchLimits(RagdollScene::kStep, false); }
};

struct SpinCase {
    const char* name;
    Vec3 spin;    // rad/s about the parent's axes
    int axis;     // the joint axis it turns
    float limit;  // degrees
};

class JointLimitsHold : public ::testing::TestWithParam<SpinCase> {};

TEST_P(JointLimitsHold, AgainstABoneSpunIntoThemFromOutOfReach) {
    JointPair pair(BoneId::Neck);
    pair.joint->SetMuscle(0, 0, 0);
    pair.joint->Attach(pair.s.physics().bulletWorld());
    pair.s.h.Create("Watch")->AddComponent<LimitWatch>()->joint = pair.joint.get();
    pair.child->SetAngularVelocity(pair.parent->rotation() * GetParam().spin);
    float widest = 0;
    for (int step = 0; step < 50; ++step) {
        pair.s.Steps(1);
        widest = std::max(widest, std::fabs(pair.Angle(GetParam().axis)));
    }
    pair.joint->Detach();
    EXPECT_GT(widest, (GetParam().limit - 10) * kDegToRad) << "the bone reached the limit";
    EXPECT_LT(widest, (GetParam().limit + 3) * kDegToRad);
}

INSTANTIATE_TEST_SUITE_P(NeckAxes, JointLimitsHold,
                         ::testing::Values(SpinCase{"Twist", {0, 8, 0}, 0, 40},
                                           SpinCase{"TwistFaster", {0, 15, 0}, 0, 40},
                                           SpinCase{"Swing", {8, 0, 0}, 1, 30},
                                           SpinCase{"SwingBack", {-8, 0, 0}, 1, 30}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine::test
