#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class Image;
}

// The splash screen's progress bar. The scene change itself belongs to the start-up sequence.
class SplashManager : public engine::Behaviour {
public:
    static constexpr float kFillDelay = 1.0f;  // seconds before the bar starts to fill
    static constexpr int kFrameRate = 60;

    static inline SplashManager* Instance = nullptr;

    engine::Ref<engine::Image> filler;  // its fill amount is the bar
    float splashWaitTime = 0;           // seconds the bar takes to fill; set in the scene

    // Fills the bar from where it is to full over splashWaitTime, after kFillDelay.
    void LoadGame();

    void Awake() override;
    void OnDestroy() override;
};
