#include <btBulletDynamicsCommon.h>

#include <memory>

#include "RagdollScene.h"
#include "platform/physics/SphereCollider.h"
#include "platform/ragdoll/RagdollJoint.h"

namespace engine::test {
namespace {

// One bone of the stock rig on a kinematic parent (so turns of the bone are the joint's), without
// gravity, at its rest turn; the joint between them is made but not attached.
class JointPair {
public:
    explicit JointPair(BoneId id) : bone(*RagdollCharacterBuilder::DefaultRig()->Find(id)) {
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

}  // namespace
}  // namespace engine::test
