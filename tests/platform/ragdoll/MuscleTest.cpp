/*
 * Tests how muscle power is set, faded and felt by the body. The fade tests step frame by frame
 * and compare the power with a straight line from its starting value to the target, then check
 * that it stays there. Another test measures the effect by how far the bones hang from the
 * animated pose at rising powers. The rest cover what a fade does to the animator, how a later
 * call replaces a running fade, and which values are refused or clamped.
 */
#include "RagdollScene.h"

namespace engine::test {
namespace {

struct FadeCase {
    const char* name;
    float target, duration, delay;
};

class MuscleFade : public ::testing::TestWithParam<FadeCase> {};

// Rounds instead of cutting off, because a quotient such as 0.7 / 0.02 can come out just under 35
// in floating point and would lose a frame.
int Frames(float seconds) { return static_cast<int>(std::lround(seconds / RagdollScene::kStep)); }

// Frames are 0.02 s, and every time below is a whole number of them.
TEST_P(MuscleFade, ReachesItsTargetAtItsDuration) {
    const FadeCase f = GetParam();
    RagdollScene s;
    RagdollCharacter c = s.Character();
    s.Steps(5);
    c.ragdoll->SetFalling();
    c.ragdoll->FadeMusclePower(f.target, f.duration, f.delay);
    if (f.delay > 0) {
        // The power holds until the delay is over: 0.3 s is 15 frames, so it is still 1 after 14.
        // The fifteenth ends the delay, and the frames of the fade are counted from there.
        s.Steps(Frames(f.delay) - 1);
        EXPECT_FLOAT_EQ(c.ragdoll->musclePower(), 1.0f) << "before the delay is over";
        s.Steps(1);
    }
    const int frames = Frames(f.duration);
    if (frames >= 2) {
        s.Steps(frames / 2);
        // For the Drag case, 0.7 s is 35 frames and the check comes after 17: 1 - 0.6 * 17 / 35 =
        // 0.709. Another 17 steps reach frame 34, where 0.417 is still short of 0.4, and the last
        // step lands on the target.
        const float expected = 1 + (f.target - 1) * static_cast<float>(frames / 2) / static_cast<float>(frames);
        EXPECT_NEAR(c.ragdoll->musclePower(), expected, 1e-3f) << "halfway";
        EXPECT_TRUE(c.ragdoll->isFadingMuscles());
        s.Steps(frames - frames / 2 - 1);
        EXPECT_GT(std::fabs(c.ragdoll->musclePower() - f.target), 1e-3f) << "a frame before the end";
        s.Steps(1);
    } else {
        // A fade of one frame has no halfway point to check. A duration of 0 still gets one step,
        // in which the target must be reached.
        s.Steps(std::max(frames, 1));
    }
    EXPECT_FLOAT_EQ(c.ragdoll->musclePower(), f.target) << "at the end";
    EXPECT_FALSE(c.ragdoll->isFadingMuscles());
    s.Seconds(1);
    EXPECT_FLOAT_EQ(c.ragdoll->musclePower(), f.target) << "and after";
}

INSTANTIATE_TEST_SUITE_P(Fades, MuscleFade,
                         ::testing::Values(FadeCase{"KnockOn", 0, 0.7f, 0}, FadeCase{"Drag", 0.4f, 0.7f, 0},
                                           FadeCase{"Punch", 0.01f, 0.02f, 0}, FadeCase{"Delayed", 0.2f, 0.5f, 0.3f},
                                           FadeCase{"Stronger", 1.6f, 0.4f, 0}, FadeCase{"AtOnce", 0.3f, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Mean turn of each bone away from the animated pose, in degrees.
float PoseError(const RagdollHandle& ragdoll, const std::vector<Quat>& animated) {
    float total = 0;
    for (size_t i = 0; i < ragdoll.bones().size(); ++i)
        total += Quat::Angle(ragdoll.bones()[i]->rotation(), animated[i]);
    return total / static_cast<float>(ragdoll.bones().size());
}

TEST(Muscles, StrongerMusclesKeepTheBodyCloserToThePose) {
    const std::vector<float> powers{0, 0.4f, 1, 3};
    std::vector<float> error;
    for (float power : powers) {
        // A new scene for each power gives every run the same start, so the errors differ only by
        // the muscles.
        RagdollScene s;
        RagdollCharacter c = s.Character();
        // The muscles follow the animation, so it is frozen to keep the pose recorded below valid
        // as the target for the whole run. The recording is made while the character stands, when
        // its bones are on that pose.
        c.animator->speed = 0;
        s.Steps(5);
        std::vector<Quat> animated;
        for (BoneHandle* b : c.ragdoll->bones()) animated.push_back(b->rotation());
        c.ragdoll->SetFalling();
        c.ragdoll->SetAnchorSpring(5000);  // hips held, the rest hangs on its muscles
        c.ragdoll->SetMusclePower(power);
        s.Seconds(1.5f);
        error.push_back(PoseError(*c.ragdoll, animated));
    }
    for (size_t i = 1; i < powers.size(); ++i)
        EXPECT_LT(error[i], error[i - 1])
            << "power " << powers[i] << ": " << error[i] << "°, power " << powers[i - 1] << ": " << error[i - 1] << "°";
    // Falling errors alone could differ by next to nothing, so power 3 must also cut the error of
    // a limp body to less than a third.
    EXPECT_LT(error.back(), error.front() / 3);
}

TEST(Muscles, AFadeCanSwitchTheAnimatorOffWhenItEnds) {
    RagdollScene s;
    RagdollCharacter c = s.Character();
    s.Steps(5);
    c.ragdoll->FadeMusclePower(0, 0.5f, 0.2f, true);
    // Delay and fade end together at 0.2 + 0.5 = 0.7 s. The checks at 0.66 s and 0.72 s enclose
    // that moment, so the animator is switched off at the end of the fade and not when it starts.
    s.Seconds(0.66f);
    EXPECT_TRUE(c.animator->enabled());
    s.Seconds(0.06f);
    EXPECT_FALSE(c.animator->enabled());
}

TEST(Muscles, ANewFadeReplacesTheRunningOneAndItsSwitchOff) {
    RagdollScene s;
    RagdollCharacter c = s.Character();
    s.Steps(5);
    c.ragdoll->FadeMusclePower(0, 1, 0, true);
    s.Seconds(0.5f);
    c.ragdoll->FadeMusclePower(0.8f, 0.2f);
    // This runs to 1.5 s, past the 1 s at which the first fade would have reached 0 and switched
    // the animator off.
    s.Seconds(1);
    EXPECT_FLOAT_EQ(c.ragdoll->musclePower(), 0.8f);
    EXPECT_TRUE(c.animator->enabled());
    c.ragdoll->FadeMusclePower(0, 0.5f);
    // Setting the power directly also ends a running fade; otherwise it would be 0 after the
    // second that follows.
    c.ragdoll->SetMusclePower(0.3f);
    s.Seconds(1);
    EXPECT_FLOAT_EQ(c.ragdoll->musclePower(), 0.3f);
}

TEST(Muscles, ValuesThatAreNoPowerAreRefusedWithOneLine) {
    RagdollScene s;
    RagdollCharacter c = s.Character();
    LogCapture capture;
    c.ragdoll->SetMusclePower(-1);
    c.ragdoll->SetMusclePower(NAN);
    c.ragdoll->FadeMusclePower(-0.5f, 1);
    c.ragdoll->FadeMusclePower(0, INFINITY);
    c.ragdoll->SetAnchorSpring(-3);
    c.ragdoll->SetBlend(NAN);
    EXPECT_EQ(capture.Count(LogLevel::Error), 6);
    EXPECT_TRUE(capture.Contains("Character"));
    // The refused calls must leave the defaults in place: power 1, no fade, no anchor spring, full
    // blend.
    EXPECT_FLOAT_EQ(c.ragdoll->musclePower(), 1.0f);
    EXPECT_FALSE(c.ragdoll->isFadingMuscles());
    EXPECT_FLOAT_EQ(c.ragdoll->anchorSpring(), 0.0f);
    EXPECT_FLOAT_EQ(c.ragdoll->blend(), 1.0f);
    // A finite blend outside 0 to 1 is clamped to the nearer end, unlike NaN, which is refused,
    // and unlike a negative power, which is an error.
    c.ragdoll->SetBlend(3);
    EXPECT_FLOAT_EQ(c.ragdoll->blend(), 1.0f);
    c.ragdoll->SetBlend(-1);
    EXPECT_FLOAT_EQ(c.ragdoll->blend(), 0.0f);
}

}  // namespace
}  // namespace engine::test
