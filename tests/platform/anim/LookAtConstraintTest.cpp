/*
 * Checks how a LookAtConstraint turns a head toward a target, in whole frames run by the harness.
 * The fixture puts the head 1.6 up on a body, and Aim moves the target and sets the constraint's
 * weight. After a step, the tests read yaw and pitch from the head's forward axis. The constraint
 * has to work from the head's own rotation, not from its last output, and several tests depend on
 * that.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/anim/LookAtConstraint.h"
#include "platform/core/Log.h"
#include "platform/math/Mathf.h"
#include "support/FrameHarness.h"

namespace engine {
namespace {

// Yaw is in degrees, positive toward +x, and includes the turn of the parents.
float Yaw(const SceneNode& n) {
    const Vec3 f = n.forward();
    return std::atan2(f.x, f.z) * Mathf::Rad2Deg;
}
float Pitch(const SceneNode& n) {
    const Vec3 f = n.forward();
    // Positive is down. Dividing by the horizontal length keeps the pitch correct for a head that
    // is also turned sideways, with a range of -90 to 90.
    return std::atan2(-f.y, std::sqrt(f.x * f.x + f.z * f.z)) * Mathf::Rad2Deg;
}

class HeadLook : public ::testing::Test {
protected:
    void SetUp() override {
        body = h.Create("Body");
        head = h.Create("Head", &body->transform());
        head->transform().SetLocalPosition({0, 1.6f, 0});
        target = h.Create("Target");
        look = head->AddComponent<LookAtConstraint>();
    }
    void Aim(Vec3 at, float weight = 1) {
        target->transform().SetPosition(at);
        // The source is added on the first call only. Later calls move the same target, so the
        // cases in a loop do not pile up sources that would be mixed.
        if (look->sourceCount() == 0) look->AddSource({&target->transform(), 1});
        look->SetWeight(weight);
    }
    test::FrameHarness h;
    GameObject* body = nullptr;
    GameObject* head = nullptr;
    GameObject* target = nullptr;
    LookAtConstraint* look = nullptr;
};

TEST_F(HeadLook, TurnsTowardTheTargetWithinItsLimits) {
    struct Case {
        const char* name;
        Vec3 at;
        float weight;
        float yaw, pitch;
    };
    // The head is at y = 1.6, so a target at that height needs no pitch. FarRightIsClamped asks
    // for about 88.9° and stops at 70. SlightlyUp rises 0.5 over a distance of 2, and atan(0.25)
    // is 14.04°, negative because it looks up.
    const Case cases[] = {
        {"AheadAndRight", {1, 1.6f, 1}, 1, 45, 0},        {"HalfWeight", {1, 1.6f, 1}, 0.5f, 22.5f, 0},
        {"FarRightIsClamped", {5, 1.6f, 0.1f}, 1, 70, 0}, {"Below", {0, 0.6f, 1}, 1, 0, 40},  // 45° down, clamped to 40
        {"SlightlyUp", {0, 2.1f, 2}, 1, 0, -14.04f},
    };
    // The cases share one head and run in sequence, so each also shows that the turn before it
    // leaves nothing behind.
    for (const Case& c : cases) {
        Aim(c.at, c.weight);
        h.Step();
        EXPECT_NEAR(Yaw(head->transform()), c.yaw, 0.3) << c.name;
        EXPECT_NEAR(Pitch(head->transform()), c.pitch, 0.3) << c.name;
    }
}

TEST_F(HeadLook, AnUnposedHeadDoesNotKeepTurning) {
    Aim({1, 1.6f, 1}, 0.5f);
    h.Step();
    const Quat first = head->transform().localRotation();
    // Applying half the weight to the last output would creep from 22.5 to 33.75 and on toward 45.
    // Five more frames must leave the first result unchanged.
    h.Step(5);
    EXPECT_TRUE(Quat::ApproxEqual(head->transform().localRotation(), first));
}

TEST_F(HeadLook, TurnIsMeasuredFromTheParentsFacing) {
    body->transform().SetRotation(Quat::Euler(0, 90, 0));  // the body faces +x
    Aim({5, 1.6f, 5});                                     // 45° to the body's left
    h.Step();
    // The body's 90° less the 45° turn to the left leaves a yaw of 45.
    EXPECT_NEAR(Yaw(head->transform()), 45, 0.3);
}

TEST_F(HeadLook, InactiveOrSourcelessGivesTheOwnRotationBack) {
    Aim({1, 1.6f, 1});
    h.Step();
    look->SetConstraintActive(false);
    h.Step();
    EXPECT_TRUE(Quat::ApproxEqual(head->transform().localRotation(), Quat::Identity()));
    look->SetConstraintActive(true);
    h.Step();
    EXPECT_NEAR(Yaw(head->transform()), 45, 0.3);
    // Removing the only source has the same effect as switching the constraint off, though it is
    // still active.
    look->RemoveSource(0);
    h.Step();
    EXPECT_TRUE(Quat::ApproxEqual(head->transform().localRotation(), Quat::Identity()));
}

TEST_F(HeadLook, SourcesCanBeCountedAppendedAndRemovedByIndex) {
    GameObject* other = h.Create("Other");
    EXPECT_EQ(look->AddSource({&target->transform(), 1}), 0);
    EXPECT_EQ(look->AddSource({&other->transform(), 0.5f}), 1);
    EXPECT_EQ(look->sourceCount(), 2);
    // Removal closes the gap, so the second source moves to index 0 and indices held from before
    // no longer fit.
    look->RemoveSource(0);
    EXPECT_EQ(look->sourceCount(), 1);
    EXPECT_EQ(look->GetSource(0).sourceTransform, &other->transform());
    EXPECT_FLOAT_EQ(look->GetSource(0).weight, 0.5f);
    LogCapture capture;
    look->RemoveSource(4);
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
    EXPECT_EQ(look->sourceCount(), 1);
    look->SetWeight(2);
    EXPECT_FLOAT_EQ(look->weight(), 1);
    h.world().Destroy(other);
    h.Step();
    // A destroyed target leaves its entry in the list with a null transform, so the indices of the
    // others would not shift.
    EXPECT_EQ(look->GetSource(0).sourceTransform, nullptr);
}

}  // namespace
}  // namespace engine
