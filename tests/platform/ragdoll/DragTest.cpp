/*
 * Pulls rigidbodies toward a target with the ragdoll's drag helpers and checks where they end up.
 * Two tests let a small component call the helpers from FixedUpdate, since one call only steers a
 * body for the moment and the pull has to be renewed as physics runs. The last test calls them
 * directly on a standing character's hand and looks at the velocities at once.
 */
#include "RagdollScene.h"

namespace engine::test {
namespace {

// Drives one body every physics step, as the drag weapon does.
class Dragger : public Component {
public:
    Ref<Rigidbody> body;
    Vec3 target;
    Quat turn;
    bool rotate = false;
    float power = 0.75f;
    void FixedUpdate() override {
        // The tests add the component first and assign the body afterwards, so a null body means
        // there is nothing to drag yet.
        if (!body) return;
        RagdollHandle::MoveTowards(*body, target, power);
        if (rotate) RagdollHandle::RotateTowards(*body, turn, power);
    }
};

TEST(Drag, MoveTowardsPullsAGrabbedBoneAndTheBodyWithIt) {
    RagdollScene s;
    RagdollCharacter c = s.Character();
    s.Steps(5);
    c.ragdoll->SetFalling();
    // The fade ends after 0.7 s of the 1.5 s run, so the final pose is judged with the muscles
    // settled at 0.4.
    c.ragdoll->FadeMusclePower(0.4f, 0.7f);
    auto* drag = s.h.Create("Drag")->AddComponent<Dragger>();
    drag->body = c.ragdoll->GetBone(BoneId::Chest)->rigidbody();
    drag->target = {1.5f, 2.0f, 0.5f};
    s.Seconds(1.5f);
    EXPECT_TRUE(Near(c.ragdoll->GetBone(BoneId::Chest)->position(), drag->target, 0.05f));
    EXPECT_GT(c.ragdoll->GetBone(BoneId::Hips)->position().x, 1.0f) << "the rest of the body came along";
    EXPECT_GT(c.ragdoll->GetBone(BoneId::LeftFoot)->position().y, 0.05f) << "and hangs from it";
}

TEST(Drag, MoveAndRotateTowardsBringAPropToItsTargetPose) {
    RagdollScene s;
    GameObject* prop = s.h.Create("Prop");
    prop->transform().SetPosition({0, 0.5f, 0});
    prop->AddComponent<BoxCollider>()->SetSize({0.4f, 0.4f, 0.4f});
    auto* body = prop->AddComponent<Rigidbody>();
    body->SetMass(3);
    auto* drag = s.h.Create("Drag")->AddComponent<Dragger>();
    drag->body = body;
    drag->target = {0.5f, 1.5f, -0.5f};
    drag->turn = Quat::Euler(30, 45, 0);
    drag->rotate = true;
    s.Seconds(1);
    EXPECT_TRUE(Near(body->position(), drag->target, 0.01f));
    EXPECT_LT(Quat::Angle(body->rotation(), drag->turn), 1.0f);
}

TEST(Drag, AKinematicBodyIsLeftAlone) {
    RagdollScene s;
    RagdollCharacter c = s.Character();
    s.Steps(5);
    Rigidbody& hand = *c.ragdoll->GetBone(BoneId::RightHand)->rigidbody();
    // A standing character's bones are kinematic. No step runs between this reading and the
    // checks, so the exact comparison catches a write of even a tiny velocity.
    const Vec3 velocity = hand.velocity(), spin = hand.angularVelocity();
    RagdollHandle::MoveTowards(hand, {5, 5, 5}, 1);
    RagdollHandle::RotateTowards(hand, Quat::Euler(90, 0, 0), 1);
    EXPECT_EQ(hand.velocity(), velocity);
    EXPECT_EQ(hand.angularVelocity(), spin);
}

}  // namespace
}  // namespace engine::test
