/*
 * Sends haptic requests to a VibrationManager and reads the resulting pulses from the recording
 * backend. A single pulse goes out at once. A pattern sends its first pulse inside the call and
 * its second one delay later, and stays busy for one more delay, during which other patterns are
 * dropped. The tests step the harness to move through those delays. The haptics switch is stored
 * in UserPrefs, so the fixture resets the game around each test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "audio/VibrationManager.h"
#include "common/UserPrefs.h"
#include "platform/haptics/HapticsSystem.h"
#include "platform/haptics/RecordingHapticBackend.h"
#include "platform/store/PlayerStore.h"
#include "support/FrameHarness.h"
#include "support/GameReset.h"

using engine::HapticPulse;

namespace {

class VibrationManagerTest : public ::testing::Test {
protected:
    VibrationManagerTest() {
        game::test::ResetGame();
        // Must follow the reset, because a freshly reset store has haptics off and the tests would
        // then see no pulses.
        UserPrefs::SetisHaptics(true);
        manager = h.Create("VibrationManager")->AddComponent<VibrationManager>();
    }
    ~VibrationManagerTest() override { game::test::ResetGame(); }

    // Gives the pulses in the order they were sent since the last Clear, including those of
    // patterns that have finished.
    std::vector<HapticPulse> Pulses() { return h.engine().GetSystem<engine::HapticsSystem>().recording()->Kinds(); }

    engine::test::FrameHarness h;
    VibrationManager* manager = nullptr;
};

struct PatternCase {
    const char* name;
    std::function<void(VibrationManager&, float)> play;
    // Sent during the call itself. The second follows one delay later. PlayLight sends the same
    // kind twice, so only the count tells its two pulses apart.
    HapticPulse first;
    HapticPulse second;
};

const std::vector<PatternCase> kPatterns = {
    {"PlayLight", [](VibrationManager& m, float d) { m.PlayLight(d); }, HapticPulse::LightImpact,
     HapticPulse::LightImpact},
    {"PlayHapticsMedium", [](VibrationManager& m, float d) { m.PlayHapticsMedium(d); }, HapticPulse::LightImpact,
     HapticPulse::MediumImpact},
    {"PlayHapticsHeavy", [](VibrationManager& m, float d) { m.PlayHapticsHeavy(d); }, HapticPulse::MediumImpact,
     HapticPulse::HeavyImpact},
};

TEST_F(VibrationManagerTest, TheSettingsSwitchGatesHapticsAndAFreshInstallHasThemOff) {
    // Undoes the switch the fixture turned on, which brings back the state of a first start.
    engine::PlayerStore::Reset();
    EXPECT_FALSE(VibrationManager::HapticsOn()) << "the switch shows off on a fresh install, and so it is";
    manager->PlayHaptics(HapticType::Success);
    for (const PatternCase& c : kPatterns) c.play(*manager, 0.1f);
    // Gives a pattern that had started by mistake time to send its second pulse as well.
    h.Step(30);
    EXPECT_TRUE(Pulses().empty());
    EXPECT_FALSE(manager->isPlayingHaptics) << "no pattern started";

    UserPrefs::SetHaptics(false);  // the flag nothing writes does not decide
    UserPrefs::SetisHaptics(true);
    manager->PlayHaptics(HapticType::Warning);
    UserPrefs::SetisHaptics(false);
    manager->PlayHaptics(HapticType::Warning);
    EXPECT_EQ(Pulses(), std::vector<HapticPulse>{HapticPulse::Warning}) << "read at every call";
}

TEST_F(VibrationManagerTest, SinglePulsesPassTheirKindAndAreNeverLimited) {
    // Three equal pulses without a frame between them must all arrive, so there is no minimum gap
    // and no merging of repeats.
    for (int i = 0; i < 3; ++i) manager->PlayHaptics(HapticType::LightImpact);
    manager->PlayHaptics(HapticType::Selection);
    manager->PlayHaptics(HapticType::HeavyImpact);
    EXPECT_EQ(Pulses(),
              (std::vector<HapticPulse>{HapticPulse::LightImpact, HapticPulse::LightImpact, HapticPulse::LightImpact,
                                        HapticPulse::Selection, HapticPulse::HeavyImpact}));
    EXPECT_FALSE(manager->isPlayingHaptics);
}

TEST_F(VibrationManagerTest, EachPatternPlaysItsTwoPulsesAndIsBusyForTwiceItsDelay) {
    for (const PatternCase& c : kPatterns) {
        SCOPED_TRACE(c.name);
        // Clears the record but keeps the manager, so each pattern must be idle again before the
        // next case, or that case would be dropped.
        h.engine().GetSystem<engine::HapticsSystem>().recording()->Clear();
        c.play(*manager, 0.25f);
        EXPECT_TRUE(manager->isPlayingHaptics);
        EXPECT_FLOAT_EQ(manager->delay, 0.25f);
        EXPECT_EQ(Pulses(), std::vector<HapticPulse>{c.first});
        // With a delay of 0.25 the second pulse is due at 0.25 s and the busy time ends at 0.5 s.
        // The checks fall at 0.2, 0.3 and 0.55 s, on either side of both moments.
        h.StepSeconds(0.2f);
        EXPECT_EQ(Pulses().size(), 1u);
        h.StepSeconds(0.1f);
        EXPECT_EQ(Pulses(), (std::vector<HapticPulse>{c.first, c.second}));
        EXPECT_TRUE(manager->isPlayingHaptics);
        h.StepSeconds(0.25f);
        EXPECT_FALSE(manager->isPlayingHaptics);
    }
}

TEST_F(VibrationManagerTest, APatternAskedForDuringAnotherIsDroppedButSinglePulsesStillPlay) {
    manager->PlayHapticsHeavy(0.5f);
    manager->PlayLight(0.1f);
    manager->PlayHaptics(HapticType::Success);
    // The heavy pattern sends its second pulse at 0.5 s and is idle at 1.0 s, so 1.2 s covers all
    // of it. A queued light pattern would have added pulses by then.
    h.StepSeconds(1.2f);
    EXPECT_EQ(Pulses(),
              (std::vector<HapticPulse>{HapticPulse::MediumImpact, HapticPulse::Success, HapticPulse::HeavyImpact}))
        << "the light pattern was not queued";
    manager->PlayLight(0.1f);
    EXPECT_EQ(Pulses().back(), HapticPulse::LightImpact) << "idle again: a new pattern starts";
}

TEST_F(VibrationManagerTest, ASwitchTurnedOffMidPatternStillLetsTheSecondPulsePlay) {
    manager->PlayHapticsMedium(0.2f);
    // The switch is read when a pattern starts and not again before its second pulse, which is due
    // at 0.2 s.
    UserPrefs::SetisHaptics(false);
    h.StepSeconds(0.5f);
    EXPECT_EQ(Pulses(), (std::vector<HapticPulse>{HapticPulse::LightImpact, HapticPulse::MediumImpact}));
}

TEST_F(VibrationManagerTest, ADelayOfZeroPlaysThePulsesOneFrameApartAndIsIdleAFrameLater) {
    h.Step();
    // A delay of zero still waits a frame each time: one pulse in the call, the second in the next
    // frame, idle in the frame after that.
    manager->PlayLight(0);
    EXPECT_EQ(Pulses().size(), 1u);
    h.Step();
    EXPECT_EQ(Pulses().size(), 2u);
    EXPECT_TRUE(manager->isPlayingHaptics);
    h.Step();
    EXPECT_FALSE(manager->isPlayingHaptics);
}

struct CutShortCase {
    const char* name;
    std::function<void(VibrationManager&, bool)> setOn;
};

class VibrationManagerCutShortTest : public VibrationManagerTest, public ::testing::WithParamInterface<CutShortCase> {};

TEST_P(VibrationManagerCutShortTest, APatternCutShortStopsAndTheNextOneRunsAlone) {
    manager->PlayLight(1);
    // Off and on again without a frame between. The busy flag must be cleared by the switching
    // itself, or the manager would drop later patterns for good.
    GetParam().setOn(*manager, false);
    GetParam().setOn(*manager, true);
    EXPECT_FALSE(manager->isPlayingHaptics);
    manager->PlayHapticsHeavy(0.1f);
    EXPECT_EQ(Pulses().back(), HapticPulse::MediumImpact);
    manager->PlayHapticsMedium(0.1f);  // dropped: the heavy one runs
    // The light pattern's second pulse was due at 1 s, so 1.5 s would reveal it as a fourth entry.
    // The heavy pattern is done after 0.2 s.
    h.StepSeconds(1.5f);
    EXPECT_EQ(Pulses(),
              (std::vector<HapticPulse>{HapticPulse::LightImpact, HapticPulse::MediumImpact, HapticPulse::HeavyImpact}))
        << "the light pattern's second pulse never plays";
    EXPECT_FALSE(manager->isPlayingHaptics);
}

// The last argument turns the case name into the end of the test name, so names must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Ways, VibrationManagerCutShortTest,
    ::testing::Values(CutShortCase{"ObjectDeactivated",
                                   [](VibrationManager& m, bool on) { m.gameObject().SetActive(on); }},
                      CutShortCase{"ManagerDisabled", [](VibrationManager& m, bool on) { m.SetEnabled(on); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(VibrationManagerTest, ASecondManagerDestroysItsOwnObject) {
    VibrationManager* second = h.Create("Second")->AddComponent<VibrationManager>();
    (void)second;
    // The newcomer's whole object goes, not just its component, and Instance keeps pointing at the
    // fixture's manager.
    h.Step();
    EXPECT_EQ(VibrationManager::Instance, manager);
    EXPECT_EQ(h.world().Find("Second"), nullptr);
}

}  // namespace
