#include "services/PluginsManager.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

void PluginsManager::Awake() {
    if (Instance && Instance != this) {
        world().Destroy(&gameObject());
        return;
    }
    Instance = this;
    world().DontDestroyOnLoad(&gameObject());
}

void PluginsManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void PluginsManager::WihtdrawConsent(const std::function<void()>& _consentUpdatedCallback) {
    if (isGDPRArea) engine::Log::Info("QZ >> WihtdrawConsent: the mediation SDK has no consent flow to show");
    if (_consentUpdatedCallback) _consentUpdatedCallback();
}
