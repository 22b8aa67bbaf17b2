/*
 * Checks that haptic pulses reach the current backend of HapticsSystem and that a recording
 * backend stands in when no other is set. Play hands a pulse to that backend; the recorder keeps
 * its kind and time, while a custom backend replaces the recorder until it is removed.
 */
#include <gtest/gtest.h>

#include "platform/haptics/HapticsSystem.h"
#include "platform/haptics/RecordingHapticBackend.h"
#include "support/FrameHarness.h"

using engine::HapticPulse;

TEST(HapticPulse, NamesAndNumbersMatchTheGamesHapticKinds) {
    const std::pair<HapticPulse, const char*> table[] = {
        {HapticPulse::Selection, "Selection"},     {HapticPulse::Success, "Success"},
        {HapticPulse::Warning, "Warning"},         {HapticPulse::Failure, "Failure"},
        {HapticPulse::LightImpact, "LightImpact"}, {HapticPulse::MediumImpact, "MediumImpact"},
        {HapticPulse::HeavyImpact, "HeavyImpact"},
    };
    // Counts along with the table, so its rows must stay in enum order, from 0.
    int number = 0;
    for (const auto& [pulse, name] : table) {
        EXPECT_EQ(static_cast<int>(pulse), number++);
        EXPECT_EQ(engine::EnumName(pulse), name);
    }
    // Fails when a pulse is added to the enum but not to the table.
    EXPECT_EQ(engine::EnumValues<HapticPulse>().size(), std::size(table));
}

TEST(HapticsSystem, RecordsEveryPulseWithItsRealTime) {
    engine::test::FrameHarness h;
    auto& haptics = h.engine().GetSystem<engine::HapticsSystem>();
    haptics.Play(HapticPulse::Success);
    // 30 frames pass before the next pulse, which is expected at about 0.5 s.
    h.Step(30);
    haptics.Play(HapticPulse::LightImpact);
    haptics.Play(HapticPulse::LightImpact);

    auto* recorder = haptics.recording();
    ASSERT_NE(recorder, nullptr);
    EXPECT_EQ(recorder->Kinds(),
              (std::vector<HapticPulse>{HapticPulse::Success, HapticPulse::LightImpact, HapticPulse::LightImpact}));
    EXPECT_DOUBLE_EQ(recorder->Pulses()[0].time, 0.0);
    EXPECT_NEAR(recorder->Pulses()[1].time, 0.5, 1e-4);
}

TEST(HapticsSystem, AnotherBackendReceivesThePulses) {
    struct Counting : engine::HapticBackend {
        // Points to the test's own counter, since SetBackend takes ownership of the backend.
        int* count;
        explicit Counting(int* c) : count(c) {}
        void Play(HapticPulse) override { ++*count; }
    };
    engine::test::FrameHarness h;
    auto& haptics = h.engine().GetSystem<engine::HapticsSystem>();
    int count = 0;
    haptics.SetBackend(std::make_unique<Counting>(&count));
    haptics.Play(HapticPulse::Warning);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(haptics.recording(), nullptr);
    // Null does not leave the system without a backend: it brings a recorder back.
    haptics.SetBackend(nullptr);
    EXPECT_NE(haptics.recording(), nullptr);
}
