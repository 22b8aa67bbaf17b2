/*
 * Connects the settings controls to the stored preferences. Enabling the panel runs Init, which
 * first shows the stored states on the switches and then binds the buttons. Each switch handler
 * flips its preference and redraws from the store, and the music handler also starts or stops
 * playback. The remaining buttons open the privacy page, reopen the consent choice or destroy the
 * panel.
 */
#include "ui/UI_SettingsPanel.h"

#include "ads/AdsManager.h"
#include "audio/SoundManager.h"
#include "common/EventManager.h"
#include "common/UserPrefs.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "services/PluginsManager.h"
#include "ui/ToggleButton.h"

namespace {

void Click() {
    if (SoundManager::Instance) SoundManager::Instance->PlaySoundOneShot(ClipType::UI_Click, 1);
}

// Lets Init bind every control in the same way, with an unset button simply skipped.
void Listen(const engine::Ref<engine::Button>& button, UI_SettingsPanel* panel, void (UI_SettingsPanel::*handler)()) {
    if (button) button->onClick.AddListener(panel, handler);
}

// A missing toggle yields an empty Ref, which Listen and the loop in OnDisable both skip, so
// callers need no check of their own.
engine::Ref<engine::Button> ButtonOf(const engine::Ref<ToggleButton>& toggle) {
    return toggle ? toggle->btn : engine::Ref<engine::Button>();
}

}  // namespace

void UI_SettingsPanel::OnEnable() {
    Init();
    EventManager::UIEvents::UI_Opened.Raise();
    // The button shows only when a PluginsManager exists and reports a GDPR area; without the
    // manager it is hidden.
    if (updateConsentBtn)
        updateConsentBtn->gameObject().SetActive(PluginsManager::Instance && PluginsManager::Instance->isGDPRArea);
}

void UI_SettingsPanel::OnDisable() {
    for (const auto& toggle : {soundBtn, musicBtn, hapticsBtn})
        if (auto button = ButtonOf(toggle)) button->onClick.RemoveAllListeners();
    EventManager::UIEvents::UI_Closed.Raise();
}

void UI_SettingsPanel::Init() {
    if (soundBtn) soundBtn->SetButtonState(UserPrefs::isSound());
    if (musicBtn) musicBtn->SetButtonState(UserPrefs::isMusic());
    if (hapticsBtn) hapticsBtn->SetButtonState(UserPrefs::isHaptics());
    Listen(ButtonOf(soundBtn), this, &UI_SettingsPanel::OnSoundClick);
    Listen(ButtonOf(musicBtn), this, &UI_SettingsPanel::OnMusicClick);
    Listen(ButtonOf(hapticsBtn), this, &UI_SettingsPanel::OnHapticsClick);
    Listen(crossBtn, this, &UI_SettingsPanel::ClosePanel);
    Listen(privacyBtn, this, &UI_SettingsPanel::OnPrivacyClick);
    Listen(updateConsentBtn, this, &UI_SettingsPanel::OnClickUpdateConsent);
}

void UI_SettingsPanel::OnSoundClick() {
    Click();
    // The new state is the inverse of the stored one, and the switch is then drawn from the store
    // rather than from its own last look, so the two stay in step.
    UserPrefs::SetisSound(!UserPrefs::isSound());
    if (soundBtn) soundBtn->SetButtonState(UserPrefs::isSound());
}

void UI_SettingsPanel::OnMusicClick() {
    Click();
    UserPrefs::SetisMusic(!UserPrefs::isMusic());
    if (musicBtn) musicBtn->SetButtonState(UserPrefs::isMusic());
    // The preference is already saved and shown by now, so a missing SoundManager costs only the
    // immediate change in playback.
    if (!SoundManager::Instance) return;
    if (UserPrefs::isMusic()) SoundManager::Instance->StartMusic();
    else SoundManager::Instance->StopMusic();
}

void UI_SettingsPanel::OnHapticsClick() {
    Click();
    UserPrefs::SetisHaptics(!UserPrefs::isHaptics());
    if (hapticsBtn) hapticsBtn->SetButtonState(UserPrefs::isHaptics());
}

void UI_SettingsPanel::OnPrivacyClick() {
    // The delay is set before the page opens, so it is already in place when the player leaves for
    // the browser.
    if (AdsManager::Instance) AdsManager::Instance->_showAdDelay = kPrivacyAdDelay;
    Click();
    engine::Application::OpenURL(privacyPolicyUrl);
}

void UI_SettingsPanel::OnClickUpdateConsent() {
    Click();
    // The callback is empty because the panel has nothing to update once the consent step reports
    // back.
    if (PluginsManager::Instance) PluginsManager::Instance->WihtdrawConsent([] {});
}

void UI_SettingsPanel::ClosePanel() { engine::Destroy(&gameObject()); }
