/*
 * Runs the splash bar as a singleton: Awake claims Instance and hands PluginsManager a callback,
 * and LoadGame starts the tween when that callback fires.
 */
#include "game/SplashManager.h"

#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "services/PluginsManager.h"

void SplashManager::Awake() {
    // The first manager to wake keeps Instance; a later one destroys its own object and never
    // installs the callback.
    if (!Instance) Instance = this;
    else engine::Destroy(&gameObject());
    if (Instance == this) {
        engine::Ref<SplashManager> self(this);
        PluginsManager::startSplashBar = [self] {
            if (self) self->LoadGame();
        };
    }
    engine::Application::SetTargetFrameRate(kFrameRate);
}

void SplashManager::OnDestroy() {
    // A destroyed duplicate must not clear the Instance that the first manager still holds.
    if (Instance == this) Instance = nullptr;
}

void SplashManager::LoadGame() {
    engine::Image* bar = filler.get();
    if (!bar) {
        engine::Log::Warning("SplashManager: no filler image to fill");
        return;
    }
    // With splashWaitTime at 3, the bar is full 4 seconds after this call.
    engine::Tweens::To([bar] { return bar->fillAmount(); }, [bar](float amount) { bar->SetFillAmount(amount); }, 1.0f,
                       splashWaitTime)
        .SetDelay(kFillDelay)
        .SetEase(engine::Ease::InOutSine)
        .SetTarget(bar);
}
