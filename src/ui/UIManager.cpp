/*
 * Creates panels by name under its own transform and keeps the number of open ones. Panels are not
 * tracked as objects: they raise UI_Opened and UI_Closed, and the count follows those events while
 * this component is enabled. An open counts at once and a close only after a short lag. UiState
 * gets a callback to ask whether anything is open.
 */
#include "ui/UIManager.h"

#include <algorithm>
#include <string>

#include "common/EventManager.h"
#include "common/UiState.h"
#include "platform/content/Resources.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

void UIManager::Awake() {
    if (Instance) {
        engine::Destroy(&gameObject());
        return;
    }
    Instance = this;
    // Registered after the duplicate test, so only the surviving manager answers. The pointer
    // comes back untyped and is cast to the same type it was given as.
    UiState::Answer(this, [](const void* manager) { return static_cast<const UIManager*>(manager)->IsUIOpen(); });
}

void UIManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
    UiState::Withdraw(this);
}

void UIManager::OnEnable() {
    EventManager::UIEvents::UI_Opened.Subscribe(this, &UIManager::IncreaseUICount);
    EventManager::UIEvents::UI_Closed.Subscribe(this, &UIManager::DecreaseUICount);
}

void UIManager::OnDisable() {
    EventManager::UIEvents::UI_Opened.Unsubscribe(this, &UIManager::IncreaseUICount);
    EventManager::UIEvents::UI_Closed.Unsubscribe(this, &UIManager::DecreaseUICount);
}

engine::GameObject* UIManager::LoadPannel(UiPannels pannel) {
    // The enumerator's name is the template's name, so renaming either one alone makes the lookup
    // fail.
    const std::string name = engine::EnumName(pannel);
    if (!engine::Resources::Exists(name)) {
        engine::Log::Error("UIManager: no panel template named \"" + name + "\"");
        return nullptr;
    }
    return engine::Resources::Instantiate(engine::Resources::Load(name), &transform());
}

void UIManager::IncreaseUICount() { ++uiOpenCount; }

// Each close starts its own wait, so several closes in quick succession each take one off.
void UIManager::DecreaseUICount() { StartRoutine(DecreaseLater()); }

engine::Routine UIManager::DecreaseLater() {
    // A panel that replaces another within the lag keeps the count above zero: 1, then 2 on the
    // open, then 1 again, and IsUIOpen stays true throughout.
    co_await engine::RealSeconds{kCloseLag};
    // The lower bound absorbs a close that had no counted open, which would otherwise leave the
    // count at -1 and hide the next panel.
    uiOpenCount = std::clamp(uiOpenCount - 1, 0, kMaxOpenCount);
}

void UIManager::EnableWeaponBtn() {
    if (weaponBtn) weaponBtn->SetActive(true);
    else engine::Log::Warning("UIManager: no weapon button to show");
}
