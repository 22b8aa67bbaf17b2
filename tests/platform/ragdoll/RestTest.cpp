#include <btBulletDynamicsCommon.h>

#include "RagdollScene.h"

namespace engine::test {
namespace {

bool AllAsleep(const RagdollHandle& ragdoll) {
    for (Rigidbody* body : ragdoll.rigidbodies())
        if (!body->IsSleeping()) return false;
    return true;
}

// Sets every bone's velocity before the ragdoll looks for rest (it is made before the
// character), as a slope or the body's own muscles would keep it moving; with untilAsleep it
// lets go for good once the body sleeps.
class Mover : public Component {
public:
    Ref<RagdollHandle> ragdoll;
    Vec3 velocity;
    bool untilAsleep = false;
    void FixedUpdate() override {
        if (!ragdoll) return;
        if (untilAsleep && AllAsleep(*ragdoll)) ragdoll = nullptr;
        else
            for (Rigidbody* body : ragdoll->rigidbodies()) body->SetVelocity(velocity);
    }
};

// Holds one bone where it is, as the drag weapon holds a grabbed bone still; made before the
// character too.
class Holder : public Component {
public:
    Ref<Rigidbody> body;
    Vec3 at;
    void FixedUpdate() override {
        if (body) RagdollHandle::MoveTowards(*body, at, 1);
    }
};

// A limp body lying where it fell, asleep.
RagdollCharacter Lying(RagdollScene& s, const char* name = "Character", Vec3 at = Vec3::zero()) {
    RagdollCharacter c = s.Character(name, at);
    s.Steps(5);
    c.ragdoll->SetFalling();
    c.ragdoll->SetMusclePower(0);
    s.Seconds(3);
    return c;
}

// So that a set velocity is the one it moves at.
void Frictionless(const RagdollHandle& ragdoll) {
    for (Rigidbody* body : ragdoll.rigidbodies()) {
        body->bulletBody()->setFriction(0);
        body->bulletBody()->setRollingFriction(0);
        body->bulletBody()->setSpinningFriction(0);
    }
}

// A lying body on frictionless ground, moved at a set velocity by `mover`.
RagdollCharacter LyingAndMoved(RagdollScene& s, Mover*& mover, Vec3 velocity) {
    mover = s.h.Create("Mover")->AddComponent<Mover>();
    RagdollCharacter c = Lying(s);
    Frictionless(*c.ragdoll);
    mover->ragdoll = c.ragdoll;
    mover->velocity = velocity;
    return c;
}

TEST(Rest, ABodyCreepingAFewMillimetresAStepComesToRest) {
    RagdollScene s;
    Mover* mover = nullptr;
    RagdollCharacter c = LyingAndMoved(s, mover, {0.6f, 0, 0});
    s.Seconds(0.3f);
    ASSERT_FALSE(AllAsleep(*c.ragdoll));
    const Vec3 from = c.ragdoll->GetBone(BoneId::Hips)->position();
    const RagdollSettings& settings = c.ragdoll->settings;
    const float creep = 2 * settings.restDrift / settings.restTime;  // a few millimetres a step
    ASSERT_LT(creep, settings.restSpeed);
    mover->velocity = {creep, 0, 0};
    mover->untilAsleep = true;
    EXPECT_TRUE(s.h.StepUntil([&] { return AllAsleep(*c.ragdoll); }, 1.5f));
    const float crept = Vec3::Distance(c.ragdoll->GetBone(BoneId::Hips)->position(), from);
    EXPECT_GT(crept, settings.restDrift) << "it crept further than a trembling body may drift";
    s.Seconds(1);
    EXPECT_TRUE(AllAsleep(*c.ragdoll)) << "and stays at rest";
}

struct MovingCase {
    const char* name;
    Vec3 velocity;
};

class Moving : public ::testing::TestWithParam<MovingCase> {};

TEST_P(Moving, ABodyMovingAtSpeedNeverRests) {
    RagdollScene s;
    Mover* mover = nullptr;
    RagdollCharacter c = LyingAndMoved(s, mover, GetParam().velocity);
    for (int frame = 0; frame < 100; ++frame) {
        s.Steps(1);
        ASSERT_FALSE(AllAsleep(*c.ragdoll)) << "asleep after " << frame + 1 << " steps";
    }
}

INSTANTIATE_TEST_SUITE_P(Slides, Moving,
                         ::testing::Values(MovingCase{"Sliding", {0.6f, 0, 0}},
                                           MovingCase{"SlidingSlowly", {0, 0, -0.3f}},
                                           MovingCase{"Lifted", {0, 0.5f, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Rest, NoBodyRestsInTheAir) {
    RagdollScene s;
    RagdollCharacter c = s.Character("Character", {0, 12, 0});
    s.Steps(5);
    c.ragdoll->SetFalling();
    c.ragdoll->SetMusclePower(0);
    c.ragdoll->AddImpulseToAllBones({0, 700, 0}, 0.05f);  // 10 m/s up, then back down past the start
    bool rose = false;
    while (c.ragdoll->GetBone(BoneId::Hips)->position().y > 1.5f && s.h.framesStepped() < 1000) {
        s.Steps(1);
        rose = rose || c.ragdoll->GetBone(BoneId::Hips)->position().y > 14;
        for (Rigidbody* body : c.ragdoll->rigidbodies()) ASSERT_FALSE(body->IsSleeping()) << "asleep in the air";
    }
    EXPECT_TRUE(rose);
    EXPECT_TRUE(s.h.StepUntil([&] { return AllAsleep(*c.ragdoll); }, 5)) << "it rests once down";
}

TEST(Rest, ABodyHeldStillByADragNeverRests) {
    RagdollScene s;
    auto* holder = s.h.Create("Holder")->AddComponent<Holder>();
    RagdollCharacter c = Lying(s);
    holder->body = c.ragdoll->GetBone(BoneId::Chest)->rigidbody();
    holder->at = c.ragdoll->GetBone(BoneId::Chest)->position() + Vec3{0, 0.3f, 0};
    for (int frame = 0; frame < 100; ++frame) {
        s.Steps(1);
        ASSERT_FALSE(AllAsleep(*c.ragdoll)) << "asleep after " << frame + 1 << " steps";
    }
    holder->body = nullptr;
    EXPECT_TRUE(s.h.StepUntil([&] { return AllAsleep(*c.ragdoll); }, 3)) << "let go, it rests";
}

TEST(Rest, ARestingBodyTakesUpNewMusclePower) {
    RagdollScene s;
    RagdollCharacter c = Lying(s);
    ASSERT_TRUE(AllAsleep(*c.ragdoll));
    std::vector<Vec3> before;
    for (BoneHandle* bone : c.ragdoll->bones()) before.push_back(bone->position());
    c.ragdoll->SetMusclePower(3);
    s.Seconds(0.5f);
    float moved = 0;
    for (size_t i = 0; i < before.size(); ++i)
        moved = std::max(moved, Vec3::Distance(c.ragdoll->bones()[i]->position(), before[i]));
    EXPECT_GT(moved, 0.05f) << "its muscles pull it toward the pose";
}

// Bullet wakes bodies whose boxes overlap together: two bodies lying across each other rest
// only if both sleep in the same step.
TEST(Rest, BodiesLyingOnEachOtherAllComeToRest) {
    RagdollScene s;
    RagdollCharacter under = Lying(s, "Under");
    RagdollCharacter over = s.Character("Over", {0.2f, 0.5f, 0}, "Waving");
    s.Steps(5);
    over.ragdoll->SetFalling();
    over.ragdoll->SetMusclePower(0.4f);  // its arm keeps waving a while after it lands
    over.ragdoll->AddImpulseToAllBones({0, 0, 8}, 0.05f);
    EXPECT_TRUE(s.h.StepUntil([&] { return AllAsleep(*under.ragdoll) && AllAsleep(*over.ragdoll); }, 6));
    s.Seconds(1);
    EXPECT_TRUE(AllAsleep(*under.ragdoll));
    EXPECT_TRUE(AllAsleep(*over.ragdoll));
}

}  // namespace
}  // namespace engine::test
