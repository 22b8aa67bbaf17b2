#pragma once
#include "platform/core/Component.h"

// Does the two jobs of the chapter panel and the HUD that play cannot go without, until those
// menus exist, and nothing else: it starts the level for the stored progress once the gameplay
// scene runs (the chapter panel does it when it closes), and 2.25 s after each completed level
// loads the next one (the HUD does it after its banner and fade, or an interstitial's close).
// The menus take both over; then the headless game stops adding this.
class MenuStandIn : public engine::Behaviour {
public:
    static constexpr float kNextLevelDelay = 2.25f;  // game seconds, the HUD's banner and fade

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    void LevelCompleted();  // heard on EventManager::OnLevelComplete
    void LoadNextLevel();
};
