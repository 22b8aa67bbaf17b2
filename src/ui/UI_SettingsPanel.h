#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class Button;
}
class ToggleButton;

// The settings pop-up: sound, music and haptics switches that write the store at once, the
// privacy page, the consent revision (only where consent applies) and a close button.
class UI_SettingsPanel : public engine::Behaviour {
public:
    static constexpr float kPrivacyAdDelay = 2.0f;  // game seconds without an ad on return

    engine::Ref<engine::Button> crossBtn;
    engine::Ref<ToggleButton> soundBtn, musicBtn, hapticsBtn;
    engine::Ref<engine::Button> privacyBtn, updateConsentBtn;
    // The publisher's privacy page; a setting of the build, kept in the panel's template.
    std::string privacyPolicyUrl = "https://ragrail.example.com/privacy";

    void Init();
    void OnSoundClick();
    void OnMusicClick();
    void OnHapticsClick();
    void OnPrivacyClick();
    void OnClickUpdateConsent();
    void ClosePanel();

    void OnEnable() override;
    void OnDisable() override;
};
