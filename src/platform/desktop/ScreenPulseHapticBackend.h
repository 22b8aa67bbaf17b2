#pragma once
#include <functional>

#include "platform/haptics/HapticBackend.h"

struct _SDL_GameController;  // NOLINT(bugprone-reserved-identifier): SDL's own name for its controller

namespace engine {

class BorderFlash;

// Haptics on a desktop, which has no motor: each pulse flashes the screen's border (stronger
// and longer for heavier kinds) and rumbles the first connected gamepad, if any.
class ScreenPulseHapticBackend : public HapticBackend {
public:
    struct Feel {
        float strength;  // 0..1
        float seconds;
    };
    static Feel FeelOf(HapticPulse pulse);

    using Clock = std::function<double()>;  // real seconds, the clock the flash is drawn on
    ScreenPulseHapticBackend(BorderFlash& flash, Clock clock);
    ~ScreenPulseHapticBackend() override;

    void Play(HapticPulse pulse) override;
    bool hasGamepad() const { return pad_ != nullptr; }

private:
    void FindGamepad();

    BorderFlash& flash_;
    Clock clock_;
    _SDL_GameController* pad_ = nullptr;
    bool controllersUp_ = false;
};

}  // namespace engine
