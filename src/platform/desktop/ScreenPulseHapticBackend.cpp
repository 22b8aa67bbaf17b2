/*
 * Turns each haptic pulse into a strength and a duration, then uses that pair for both the border
 * flash and a gamepad's rumble. The flash comes first and needs no pad.
 */
#include "platform/desktop/ScreenPulseHapticBackend.h"

#include <SDL.h>

#include <algorithm>

#include "platform/desktop/BorderFlash.h"

namespace engine {

ScreenPulseHapticBackend::Feel ScreenPulseHapticBackend::FeelOf(HapticPulse pulse) {
    switch (pulse) {
        case HapticPulse::Selection: return {0.25f, 0.08f};
        case HapticPulse::LightImpact: return {0.4f, 0.1f};
        case HapticPulse::MediumImpact: return {0.65f, 0.15f};
        case HapticPulse::HeavyImpact: return {0.9f, 0.22f};
        case HapticPulse::Success: return {0.5f, 0.2f};
        case HapticPulse::Warning: return {0.7f, 0.25f};
        case HapticPulse::Failure: return {1.0f, 0.3f};
    }
    // Reached only by a value outside the listed kinds.
    return {0.5f, 0.15f};
}

ScreenPulseHapticBackend::ScreenPulseHapticBackend(BorderFlash& flash, Clock clock)
    : flash_(flash), clock_(std::move(clock)) {
    // Remembered because SDL counts these starts, and only a successful one may be matched by a
    // quit.
    controllersUp_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

ScreenPulseHapticBackend::~ScreenPulseHapticBackend() {
    // The pad must be closed before its subsystem shuts down.
    if (pad_) SDL_GameControllerClose(pad_);
    if (controllersUp_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Looked for at each pulse, so a pad plugged in mid-game rumbles too.
void ScreenPulseHapticBackend::FindGamepad() {
    if (pad_ && SDL_GameControllerGetAttached(pad_)) return;
    // An unplugged pad still holds an open handle, which is released before looking for another.
    if (pad_) SDL_GameControllerClose(pad_);
    pad_ = nullptr;
    if (!controllersUp_) return;
    for (int i = 0; i < SDL_NumJoysticks() && !pad_; ++i)
        if (SDL_IsGameController(i)) pad_ = SDL_GameControllerOpen(i);
}

void ScreenPulseHapticBackend::Play(HapticPulse pulse) {
    const Feel feel = FeelOf(pulse);
    flash_.Trigger(clock_(), feel.strength, feel.seconds);
    FindGamepad();
    if (!pad_) return;
    // A Warning, 0.7 for 0.25 seconds, runs both motors at 45874 for 250 milliseconds.
    const auto motor = static_cast<Uint16>(std::clamp(feel.strength, 0.0f, 1.0f) * 0xFFFF);
    SDL_GameControllerRumble(pad_, motor, motor, static_cast<Uint32>(feel.seconds * 1000));
}

}  // namespace engine
