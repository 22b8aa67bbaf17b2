#include "audio/VibrationManager.h"

#include "common/UserPrefs.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/haptics/HapticsSystem.h"

// Two stored flags could gate haptics: "HAPTICS" (on by default) is what nothing can change, and
// "isHaptics" is what the settings switch writes and shows (off by default). The switch players
// can see has to work, so it decides: haptics stay off until the player turns them on, exactly
// as the settings panel shows them.
bool VibrationManager::HapticsOn() { return UserPrefs::isHaptics(); }

void VibrationManager::Awake() {
    if (Instance && Instance != this) {
        world().Destroy(&gameObject());
        return;
    }
    Instance = this;
}

void VibrationManager::OnDisable() {
    // A disabled object's routines stop; a pattern cut short must not leave the manager busy.
    isPlayingHaptics = false;
}

void VibrationManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void VibrationManager::Pulse(HapticType type) {
    world().engine().GetSystem<engine::HapticsSystem>().Play(static_cast<engine::HapticPulse>(type));
}

void VibrationManager::PlayHaptics(HapticType type) {
    if (HapticsOn()) Pulse(type);
}

void VibrationManager::PlayLight(float wait) { StartPattern(HapticType::LightImpact, HapticType::LightImpact, wait); }

void VibrationManager::PlayHapticsMedium(float wait) {
    StartPattern(HapticType::LightImpact, HapticType::MediumImpact, wait);
}

void VibrationManager::PlayHapticsHeavy(float wait) {
    StartPattern(HapticType::MediumImpact, HapticType::HeavyImpact, wait);
}

void VibrationManager::StartPattern(HapticType first, HapticType second, float wait) {
    if (!HapticsOn() || isPlayingHaptics) return;
    StartRoutine(Pattern(first, second, wait));
}

engine::Routine VibrationManager::Pattern(HapticType first, HapticType second, float wait) {
    delay = wait;
    if (isPlayingHaptics) co_return;
    isPlayingHaptics = true;
    Pulse(first);
    if (delay > 0) co_await engine::Seconds{delay};
    else co_await engine::NextFrame{};  // a wait of nothing still lets a frame pass
    // The setting is not read again: a pattern once begun finishes.
    Pulse(second);
    if (delay > 0) co_await engine::Seconds{delay};
    else co_await engine::NextFrame{};
    isPlayingHaptics = false;
}
