/*
 * Checks the head handler that turns a character toward a target for a while. LookAtTarget puts a
 * LookAtConstraint on the head bone, fades its weight up, and after the duration fades it down and
 * clears the source. The tests call the handler directly, step time, and read the constraint,
 * whose absence means that no look ever began.
 */
#include <gtest/gtest.h>

#include "characters/LookAtHandler.h"
#include "platform/anim/LookAtConstraint.h"
#include "support/CharacterFixture.h"

using engine::BoneId;
using engine::LookAtConstraint;

namespace {

constexpr float kFrame = engine::test::FrameHarness::kFrame;

// A standing character with the head handler, and something to look at.
class LookAtHandlerTest : public CharacterTest {
protected:
    LookAtHandlerTest() {
        a = MakeCharacter("A", {0, 0, 0});
        Build([&] {
            handler = a.root->AddComponent<LookAtHandler>();
            handler->characterState = a.states;
            handler->ragdoll = a.ragdoll;
        });
        target = &h.Create("Target")->transform();
        target->SetPosition({2, 1.6f, 3});
        h.Step();
    }

    // Looked up afresh on each call, because the component does not exist until the first look
    // creates it. Null also results when there is no head bone, which the first test rules out.
    LookAtConstraint* Constraint() const {
        engine::BoneHandle* head = a.Bone(BoneId::Head);
        return head ? head->gameObject().GetComponent<LookAtConstraint>() : nullptr;
    }

    TestCharacter a;
    LookAtHandler* handler = nullptr;
    engine::SceneNode* target = nullptr;
};

TEST_F(LookAtHandlerTest, TheHeadFadesTowardTheTargetAndAwayAgainAfterTheDuration) {
    ASSERT_NE(a.Bone(BoneId::Head), nullptr);
    handler->LookAtTarget(target, 1.0f);

    LookAtConstraint* constraint = Constraint();
    ASSERT_NE(constraint, nullptr);
    EXPECT_TRUE(constraint->constraintActive());
    ASSERT_EQ(constraint->sourceCount(), 1);
    EXPECT_EQ(constraint->GetSource(0).sourceTransform, target);
    EXPECT_FLOAT_EQ(constraint->GetSource(0).weight, 1);
    EXPECT_FLOAT_EQ(constraint->weight(), 0);
    h.Step(6);
    EXPECT_GT(constraint->weight(), 0);
    EXPECT_LT(constraint->weight(), 1);
    h.StepSeconds(LookAtHandler::kFadeSeconds);
    EXPECT_FLOAT_EQ(constraint->weight(), 1);

    // Adds up to two frames past the duration: 6 frames and one fade have gone by, so 1.0 s less
    // those, plus 2 frames, ends at 1.0 s + 2 frames, just inside the fade-out.
    h.StepSeconds(1.0f - LookAtHandler::kFadeSeconds - 6 * kFrame + 2 * kFrame);  // the look has ended
    EXPECT_LT(constraint->weight(), 1);
    EXPECT_TRUE(constraint->constraintActive()) << "active until the fade ends";
    h.StepSeconds(LookAtHandler::kFadeSeconds);
    EXPECT_FLOAT_EQ(constraint->weight(), 0);
    EXPECT_FALSE(constraint->constraintActive());
    EXPECT_EQ(constraint->sourceCount(), 0);
}

TEST_F(LookAtHandlerTest, ANewLookReplacesTheSourceAndItsTimer) {
    engine::SceneNode* other = &h.Create("Other")->transform();
    handler->LookAtTarget(target, 0.5f);
    h.StepSeconds(0.4f);
    handler->LookAtTarget(other, 1.0f);
    ASSERT_EQ(Constraint()->sourceCount(), 1);
    EXPECT_EQ(Constraint()->GetSource(0).sourceTransform, other);

    // Now 0.9 s after the first look, which would have ended at 0.5 s, while the second runs until
    // 1.4 s. A surviving first timer would have lowered the weight by now.
    h.StepSeconds(0.5f);  // past the first look's end: its StopLooking was dropped
    EXPECT_FLOAT_EQ(Constraint()->weight(), 1);
    EXPECT_EQ(Constraint()->sourceCount(), 1);
}

TEST_F(LookAtHandlerTest, ADeadCharacterAndItsOwnRootAreNotLookedAt) {
    // Tried while the character is still alive. After the state is set to Dead, that state alone
    // would explain the missing constraint.
    handler->LookAtTarget(a.node(), 1.0f);
    EXPECT_EQ(Constraint(), nullptr);
    a.states->currentState = CharacterState::Dead;
    handler->LookAtTarget(target, 1.0f);
    EXPECT_EQ(Constraint(), nullptr);
}

TEST_F(LookAtHandlerTest, NothingWiresItSoHitsNeverTurnTheHead) {
    EventManager::HitEvents::LookAt.Raise(target, 2.0f);
    EventManager::HitEvents::StopLookAt.Raise();
    // A constraint stays on the head even after its look has ended, so null here means that
    // neither event reached the handler.
    h.StepSeconds(0.5f);
    EXPECT_EQ(Constraint(), nullptr);
}

TEST_F(LookAtHandlerTest, WithoutARagdollNothingHappens) {
    handler->ragdoll = nullptr;
    engine::LogCapture log;
    handler->LookAtTarget(target, 1.0f);
    handler->StopLooking();
    // Runs past the 1.0 s duration, so a stop scheduled by the look would also have come due
    // without a ragdoll.
    h.StepSeconds(1.5f);
    EXPECT_EQ(Constraint(), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

}  // namespace
