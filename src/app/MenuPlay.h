#pragma once
#include <optional>

#include "platform/core/Ref.h"
#include "platform/math/Vec2.h"

namespace engine {
class Button;
class ScriptedPointer;
}  // namespace engine
class UI_ChapterSelection;
class UI_HudMain;
class UI_Shop;
class UI_LevelComplete;
class UI_CashPanel;

// How the autoplay's finger gets through the menus, as a player would: it waits while the
// HUD's level-complete sequence runs, taps the settings button once per run (at a stop after its first completed level)
// and closes the panel again, and taps what any other open panel needs to go on (the chapter in hand on the chapter
// panel, close, or the plain claim). After every third completed level it opens the cash panel from the counter and
// watches its rewarded ad. Once per run, when the counter shows enough for the cheapest locked weapon the shop showed,
// it opens the shop and buys the first entry with a buy button. It sees only what is on screen (the buttons'
// rectangles) and acts only by tapping.
class MenuPlay {
public:
    static constexpr int kSettleFrames = 20;  // after a tap, for the screen to answer it
    static constexpr int kRewardedEvery = 3;  // levels between rewarded claims

    explicit MenuPlay(engine::ScriptedPointer& pointer) : pointer_(pointer) {}

    // Call before each frame while the finger is free. True when the menus take the frame (the
    // finger tapped or waits for them); false when play may go on.
    bool BeforeFrame();

    bool visitedSettings() const { return visitedSettings_; }
    bool bought() const { return bought_; }
    int taps() const { return taps_; }
    int rewardedAsked() const { return rewardedAsked_; }  // taps on a rewarded-ad button

private:
    // The button's middle when it is on screen and can be tapped.
    static std::optional<engine::Vec2> Where(const engine::Button* button);
    bool TapPanel();
    std::optional<engine::Vec2> ClaimChoice(const UI_LevelComplete& panel);
    std::optional<engine::Vec2> CashChoice(const UI_CashPanel& panel);
    bool VisitCash();
    bool RewardedLevel() const;  // every third completed level
    static const engine::Button* ChapterToPick(const UI_ChapterSelection& panel);
    bool VisitSettings();
    bool VisitShop();
    bool FollowTheHand();
    std::optional<engine::Vec2> ShopChoice(const UI_Shop& shop);
    static bool AtAStop();
    void Tap(engine::Vec2 at);

    engine::ScriptedPointer& pointer_;
    engine::Ref<UI_HudMain> hud_;
    int settle_ = 0;
    bool visitedSettings_ = false;
    bool bought_ = false;
    int startProgress_ = -1;  // the progress when the finger first looked
    int cheapestLocked_ = 0;  // the lowest price of a locked weapon the shop showed last
    int taps_ = 0;
    int rewardedAsked_ = 0;
    const void* askedOn_ = nullptr;  // the panel whose ad button was tapped
    int cashVisitedAt_ = -1;         // the progress at the last tap on the cash counter
};
