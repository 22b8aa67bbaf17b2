#pragma once
#include "audio/HapticType.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

// The one way to the device's haptics: single pulses for gameplay and menus, and three two-pulse
// patterns for authored bindings. Plays nothing while the player's haptics switch is off.
// A scene singleton. Main thread only.
class VibrationManager : public engine::Behaviour {
public:
    static inline VibrationManager* Instance = nullptr;

    bool isPlayingHaptics = false;  // a pattern runs; only one at a time
    float delay = 0;                // seconds between the pulses of the running pattern

    // Whether haptics are on: the player's settings switch, read at every call.
    static bool HapticsOn();

    // With haptics on, one pulse now. No rate limit, and patterns do not block it.
    void PlayHaptics(HapticType type);
    // With haptics on and no pattern running, a pattern: a pulse, `delay` seconds, a second
    // pulse, `delay` seconds, idle. A pattern asked for meanwhile is dropped, not queued.
    void PlayLight(float delay);          // LightImpact, LightImpact
    void PlayHapticsMedium(float delay);  // LightImpact, MediumImpact
    void PlayHapticsHeavy(float delay);   // MediumImpact, HeavyImpact

protected:
    // Registers as Instance; a second manager destroys its own object while the first lives.
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void StartPattern(HapticType first, HapticType second, float wait);
    engine::Routine Pattern(HapticType first, HapticType second, float wait);
    void Pulse(HapticType type);
};
