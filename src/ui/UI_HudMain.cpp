/*
 * Turns HUD clicks into panels and level changes, and plays the transition after a completed
 * level. OnLevelComplete starts one timed sequence, and the next level is requested from inside
 * it, while the overlay is dark. Retry and the level end both ask CanShowAd first: if it is too
 * early they call the level flow directly, otherwise the same call is handed to the ad service as
 * a callback. Level numbers shown are LevelsPlayed plus one, since that count starts at 0.
 */
#include "ui/UI_HudMain.h"

#include <cstdio>
#include <memory>

#include "ads/AdsManager.h"
#include "audio/SoundManager.h"
#include "common/EventManager.h"
#include "common/UserPrefs.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectNode.h"
#include "platform/ui/Text.h"
#include "services/GAManager.h"
#include "ui/UIManager.h"

using engine::Vec2;

namespace {

// Figures as the log has always shown them: no trailing zeros.
std::string Figure(float value) {
    char buffer[32];
    // %g keeps six significant digits: 45 gives "45", 12.5 gives "12.5" and 1234567 gives
    // "1.23457e+06", all well within the buffer.
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
    return buffer;
}

void Design(const char* event) { GAManager::Instance()->NewDesignEvent(event); }

// Null when the object has no RectNode; callers test for it.
engine::RectNode* RectOf(engine::Component& c) { return c.GetComponent<engine::RectNode>(); }

}  // namespace

std::string UI_HudMain::LevelLabel(int levelNumber) { return "关卡 " + std::to_string(levelNumber); }

void UI_HudMain::PlayOneShot(ClipType clip) {
    if (SoundManager::Instance) SoundManager::Instance->PlaySoundOneShot(clip, 1);
}

void UI_HudMain::OnEnable() {
    if (settingsBtn) settingsBtn->onClick.AddListener(this, &UI_HudMain::OnSettingsClick);
    if (chaptersBtn) chaptersBtn->onClick.AddListener(this, &UI_HudMain::OnChaptersClick);
    if (retryBtn) retryBtn->onClick.AddListener(this, &UI_HudMain::OnRetryClick);
    if (weaponBtn) weaponBtn->onClick.AddListener(this, &UI_HudMain::OnWeaponClick);
    EventManager::OnLevelComplete.Subscribe(this, &UI_HudMain::ShowlevelLabel);
    // Done on each enable, so a HUD that was switched off meanwhile shows the current level.
    SetLevelText();
}

void UI_HudMain::OnDisable() {
    EventManager::OnLevelComplete.Unsubscribe(this, &UI_HudMain::ShowlevelLabel);
    // A handler list outlives a disabled HUD; enabling again must not click twice.
    if (settingsBtn) settingsBtn->onClick.RemoveListener(this, &UI_HudMain::OnSettingsClick);
    if (chaptersBtn) chaptersBtn->onClick.RemoveListener(this, &UI_HudMain::OnChaptersClick);
    if (retryBtn) retryBtn->onClick.RemoveListener(this, &UI_HudMain::OnRetryClick);
    if (weaponBtn) weaponBtn->onClick.RemoveListener(this, &UI_HudMain::OnWeaponClick);
}

void UI_HudMain::Start() {
    // A new player does not see these during the first two levels.
    if (UserPrefs::LevelsPlayed() > 1) {
        // The buttons are only ever switched on here; before that they keep the state the scene or
        // other code gave them.
        if (weaponBtn) weaponBtn->gameObject().SetActive(true);
        if (chaptersBtn) chaptersBtn->gameObject().SetActive(true);
    }
}

void UI_HudMain::SetLevelText() {
    if (lvlTxt) lvlTxt->SetText(LevelLabel(UserPrefs::LevelsPlayed() + 1));
}

void UI_HudMain::OnSettingsClick() {
    PlayOneShot(ClipType::UI_Click);
    if (UIManager::Instance) UIManager::Instance->LoadPannel(UiPannels::UI_SettingsPanel);
}

void UI_HudMain::OnChaptersClick() {
    PlayOneShot(ClipType::UI_Click);
    Design("Gameplay:HUD:Chapters:Click");
    if (UIManager::Instance) UIManager::Instance->LoadPannel(UiPannels::UI_ChapterSelection);
}

void UI_HudMain::OnWeaponClick() {
    PlayOneShot(ClipType::UI_Click);
    Design("Gameplay:HUD:Shop:Click");
    if (UIManager::Instance) UIManager::Instance->LoadPannel(UiPannels::UI_ShopPanel);
}

void UI_HudMain::OnRetryClick() {
    PlayOneShot(ClipType::UI_Click);
    Design("Gameplay:HUD:Retry:Click");
    // Both branches end in ReloadLevel; only the ad in between differs.
    if (!CanShowAd()) {
        if (ILevelFlow::Current) ILevelFlow::Current->ReloadLevel();
        return;
    }
    ShowInterstitial("RetryLevel", &ILevelFlow::ReloadLevel);
}

// The ad service runs the callback exactly once: when the ad closes, or at once when it shows
// none. Without an ad service in the scene no ad can show, so the level moves on at once.
void UI_HudMain::ShowInterstitial(const char* placement, void (ILevelFlow::*loadLevel)()) {
    // Keeps the member function and not the flow object: Current is looked up when the callback
    // runs, because the flow may have changed while the ad was showing. Nothing of the HUD is
    // captured, so it may be gone by then.
    auto callback = [loadLevel] {
        if (ILevelFlow::Current) (ILevelFlow::Current->*loadLevel)();
        else engine::Log::Error("UI_HudMain: no level flow to move on after the interstitial");
    };
    if (AdsManager::Instance) AdsManager::Instance->ShowInterstitialAd(RewardsType::None, callback, placement, false);
    else callback();
}

bool UI_HudMain::CanShowAd() {
    // The longer wait needs both conditions: the first launch, and no ad yet requested at a level
    // end in this run.
    const float timer = static_cast<float>(
        UserPrefs::isFirstLaunch && !isFirstAdWatched ? UserPrefs::adAfterTimeNewUser : UserPrefs::adAfterTimeOldUser);
    const float difference = engine::Time::time() - AdsManager::iAd_showTime;
    engine::Log::Info("QZ >> iAdShow Time " + Figure(AdsManager::iAd_showTime) + " and timer " + Figure(timer) +
                      " difference " + Figure(difference) + " ");
    // With the last ad at 100 s and the time at 140 s the difference is 40: too early for a timer
    // of 45, enough for one of 30. A difference equal to the timer counts as enough.
    return difference >= timer;
}

void UI_HudMain::ShowAdAfterLvlCompleteTimeBased() {
    if (!CanShowAd()) {
        if (ILevelFlow::Current) ILevelFlow::Current->LoadNextLevel();
        return;
    }
    ShowInterstitial("NextLevel", &ILevelFlow::LoadNextLevel);
    // Set even if the service had no ad to show. From here on the shorter timer applies, for
    // retries too.
    isFirstAdWatched = true;
}

void UI_HudMain::ShowAdAfterLvlComplete() {
    int every = UserPrefs::interstitialAdAfterLvl;
    // A zero would make the remainder below a division by zero, so anything under 1 is raised to
    // 1.
    if (every < 1) {
        static bool told = false;
        if (!told)
            engine::Log::Warning("UI_HudMain: interstitialAdAfterLvl " + std::to_string(every) +
                                 " is below 1; an ad may follow every level");
        told = true;
        every = 1;
    }
    // With every at 3, counts 3 and 6 ask for an ad, while 4 and 5 go straight to the next level.
    if (AdsManager::currentInterstitialNum % every != 0) {
        if (ILevelFlow::Current) ILevelFlow::Current->LoadNextLevel();
    } else {
        ShowInterstitial("NextLevel", &ILevelFlow::LoadNextLevel);
    }
    // The count stands still until more than two levels have been played, whether or not an ad was
    // requested.
    if (UserPrefs::LevelsPlayed() > 2) ++AdsManager::currentInterstitialNum;
}

void UI_HudMain::EnableWeaponBtn() {
    // The same limit as in Start, so the sequence does not reveal the button earlier than a fresh
    // HUD would.
    if (UserPrefs::LevelsPlayed() > 1 && UIManager::Instance) UIManager::Instance->EnableWeaponBtn();
}

engine::Tween UI_HudMain::MoveRect(engine::Text& text, Vec2 from, Vec2 to, float duration) {
    engine::RectNode* rect = RectOf(text);
    // The progress is shared between getter and setter and outlives this call, as the tween keeps
    // both. It runs from 0 to 1 and the position is worked out from it: from x 1300 to 0, a
    // progress of 0.5 gives 650.
    auto t = std::make_shared<float>(0.0f);
    return engine::Tweens::To([t] { return *t; },
                              [t, rect, from, to](float v) {
                                  *t = v;
                                  if (rect) rect->SetAnchoredPosition(from + (to - from) * v);
                              },
                              1.0f, duration)
        .SetTarget(&text.gameObject());
}

engine::Tween UI_HudMain::MoveRect(engine::Image& image, Vec2 from, Vec2 to, float duration) {
    engine::RectNode* rect = RectOf(image);
    auto t = std::make_shared<float>(0.0f);
    return engine::Tweens::To([t] { return *t; },
                              [t, rect, from, to](float v) {
                                  *t = v;
                                  // Without a rect nothing moves, but the tween still takes its
                                  // full time, so what is chained to its completion still happens.
                                  if (rect) rect->SetAnchoredPosition(from + (to - from) * v);
                              },
                              1.0f, duration)
        .SetTarget(&image.gameObject());
}

engine::Tween UI_HudMain::TypeText(engine::Text& text, std::string full, float duration) {
    size_t count = 0;
    // Counts characters, not bytes: UTF-8 continuation bytes have the form 10xxxxxx and are left
    // out. "关卡 12" has 9 bytes and 5 characters.
    for (const char c : full) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    engine::Text* label = &text;
    auto t = std::make_shared<float>(0.0f);
    return engine::Tweens::To(
               [t] { return *t; },
               [t, label, full, count](float v) {
                   *t = v;
                   // Rounds to the nearest character: with 5 characters, 0.5 gives 3 and 1 gives
                   // all 5. The linear ease keeps v between 0 and 1; an ease that dips below 0
                   // would break the unsigned cast.
                   const size_t shown = static_cast<size_t>(v * static_cast<float>(count) + 0.5f);
                   // Cut the UTF-8 after `shown` characters.
                   size_t bytes = 0, chars = 0;
                   // Takes one lead byte and then its continuation bytes, so a character is never
                   // cut in half. Three characters of "关卡 12" end after 7 bytes.
                   while (bytes < full.size() && chars < shown) {
                       ++bytes;
                       while (bytes < full.size() && (static_cast<unsigned char>(full[bytes]) & 0xC0) == 0x80) ++bytes;
                       ++chars;
                   }
                   label->SetText(full.substr(0, bytes));
               },
               1.0f, duration)
        .SetEase(engine::Ease::Linear)
        .SetTarget(&text.gameObject());
}

void UI_HudMain::ShowlevelLabel() {
    // The sequence dereferences all four, so one missing reference skips it whole. The level
    // change must still happen, or the game would stay on the finished level.
    if (!banner || !bannerTxt || !lvlTxt || !transOverlay) {
        engine::Log::Error("UI_HudMain on '" + gameObject().name +
                           "': banner, bannerTxt, lvlTxt or transOverlay is not set; the level moves on at once");
        ShowAdAfterLvlCompleteTimeBased();
        EnableWeaponBtn();
        return;
    }
    // The finished level is not yet in LevelsPlayed here: with 4 played, the banner reads 5 and
    // the label will type 6.
    bannerTxt->SetText(LevelLabel(UserPrefs::LevelsPlayed() + 1));
    banner->gameObject().SetActive(true);
    PlayOneShot(ClipType::LevelComplete);
    // The previous run left the banner at the left edge, so it is put back on the right before it
    // slides in.
    if (engine::RectNode* rect = RectOf(*banner)) rect->SetAnchoredPosition(kBannerIn);
    // Worked out now, because the level moves on before the label is typed and the count may have
    // changed by then.
    const std::string next = LevelLabel(UserPrefs::LevelsPlayed() + 2);

    engine::Image& overlay = *transOverlay;
    engine::Image& bannerImage = *banner;
    // overlay is a reference to the Image, so the captures bind to the Image itself and stay valid
    // after this function returns.
    auto fade = [&overlay](float alpha, float duration) {
        return engine::Tweens::To([&overlay] { return overlay.color().a; },
                                  [&overlay](float a) {
                                      engine::Color c = overlay.color();
                                      c.a = a;
                                      overlay.SetColor(c);
                                  },
                                  alpha, duration)
            .SetTarget(&overlay.gameObject());
    };
    auto alive = AliveToken();
    // A second completion replaces a sequence still running, so two timelines never move the same
    // elements.
    sequence_.Kill();
    sequence_ = engine::Tweens::Sequence();
    sequence_.SetTarget(&gameObject());
    // Banner and label move together, from the right to the middle and from the middle to the
    // left, as if one pushed the other out.
    sequence_.Insert(0, MoveRect(bannerImage, kBannerIn, kBannerRest, 0.5f));
    sequence_.Insert(0, MoveRect(*lvlTxt, kBannerRest, kLabelOut, 0.5f));
    sequence_.InsertCallback(0.5f, [&overlay] { overlay.gameObject().SetActive(true); });
    // The dark point is reached at 2.25 s, and only then is the level changed or the ad requested.
    // The overlay stays dark until 2.75 s, which hides the swap. The callback uses the HUD's
    // members, hence the alive test.
    sequence_.Insert(2.0f, fade(kOverlayAlpha, 0.25f).OnComplete([this, alive] {
        if (!*alive) return;
        ShowAdAfterLvlCompleteTimeBased();
        EnableWeaponBtn();
    }));
    sequence_.Insert(2.75f, fade(0, 0.25f));
    sequence_.InsertCallback(3.0f, [&overlay] { overlay.gameObject().SetActive(false); });
    sequence_.Insert(3.0f, MoveRect(bannerImage, kBannerRest, kBannerOut, 0.5f));
    // The label left on the left and comes back from the right; the jump between the two is off
    // screen. The banner is switched off at 3.5 s, once it has slid out.
    sequence_.Insert(3.0f, MoveRect(*lvlTxt, kLabelIn, kLabelRest, 0.5f).OnComplete([&bannerImage] {
        bannerImage.gameObject().SetActive(false);
    }));
    // Typing begins when the label has come to rest and ends at 3.6 s, the end of the sequence.
    // Until then the label keeps the text it had.
    sequence_.Insert(3.5f, TypeText(*lvlTxt, next, 0.1f));
}
