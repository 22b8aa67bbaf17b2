#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "ui/UiPannels.h"

class CashManager;

// The gameplay canvas's panel manager: makes menu panels on demand from their templates, as its
// own children (each panel removes itself when it closes), and counts the open ones so that
// automatic pop-ups and aimed weapons hold back while a panel is up.
class UIManager : public engine::Behaviour {
public:
    static constexpr float kCloseLag = 0.25f;  // real seconds a close takes to lower the count
    static constexpr int kMaxOpenCount = 100;

    static inline UIManager* Instance = nullptr;

    engine::Ref<engine::GameObject> weaponBtn;  // the HUD's weapon button; set in the scene
    engine::Ref<CashManager> cashManager;       // the HUD's cash counter; set in the scene
    int uiOpenCount = 0;

    // The new panel, or null (logged) when its template is missing. Does not look at IsUIOpen.
    engine::GameObject* LoadPannel(UiPannels pannel);
    bool IsUIOpen() const { return uiOpenCount > 0; }
    void IncreaseUICount();  // heard on UIEvents.UI_Opened
    void DecreaseUICount();  // heard on UIEvents.UI_Closed: lowers the count kCloseLag later
    void EnableWeaponBtn();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Routine DecreaseLater();
};
