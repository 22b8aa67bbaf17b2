#pragma once
#include <string>

#include "audio/ClipType.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec2.h"
#include "platform/tween/Sequence.h"
#include "ui/ILevelFlow.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

// The gameplay HUD: the level label, the settings, retry, chapters and weapons buttons, and the
// level-complete sequence (the banner slides in, the screen fades nearly black while the next
// level is made or an interstitial plays, the banner slides out and the label types the next
// level's number). Positions are anchored positions in canvas units, times game seconds.
class UI_HudMain : public engine::Behaviour {
public:
    static constexpr const char* kLevelFormat = "关卡 {0}";
    static inline const engine::Vec2 kBannerIn{1300, -344}, kBannerRest{0, -344}, kBannerOut{-1300, -344};
    static inline const engine::Vec2 kLabelRest{0, -260}, kLabelOut{-1300, -260}, kLabelIn{1300, -260};
    static constexpr float kOverlayAlpha = 0.95f;

    // Set when the HUD first asks for an interstitial after a completed level; lives for the run.
    static inline bool isFirstAdWatched = false;

    engine::Ref<engine::Button> settingsBtn, retryBtn, weaponBtn, chaptersBtn;
    engine::Ref<engine::Text> lvlTxt;   // the level label
    engine::Ref<engine::Image> banner;  // "LevelBanner": the level-complete banner
    engine::Ref<engine::Text> bannerTxt;
    engine::Ref<engine::Image> transOverlay;  // full-screen, for the fade

    void OnSettingsClick();
    void OnRetryClick();
    void OnChaptersClick();
    void OnWeaponClick();
    void SetLevelText();
    void ShowlevelLabel();  // heard on EventManager::OnLevelComplete
    // The interstitial timer: 45 s (first launch, before the first level-end ad) or 30 s since
    // the program started or the last full-screen ad closed. Logs its figures.
    static bool CanShowAd();
    void ShowAdAfterLvlCompleteTimeBased();
    // The count-based rule, unused by the sequence: an ad every interstitialAdAfterLvl levels
    // (a setting below 1 counts as 1, logged once).
    void ShowAdAfterLvlComplete();
    void EnableWeaponBtn();

    // "关卡 N"
    static std::string LevelLabel(int levelNumber);
    // The running level-complete sequence, if any (for the autoplay and tests: a player sees it).
    bool IsSequencePlaying() const { return sequence_.IsActive(); }

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    static void ShowInterstitial(const char* placement, void (ILevelFlow::*loadLevel)());
    engine::Tween MoveRect(engine::Text& text, engine::Vec2 from, engine::Vec2 to, float duration);
    engine::Tween MoveRect(engine::Image& image, engine::Vec2 from, engine::Vec2 to, float duration);
    engine::Tween TypeText(engine::Text& text, std::string full, float duration);
    static void PlayOneShot(ClipType clip);

    engine::Sequence sequence_;
};
