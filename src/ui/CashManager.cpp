#include "ui/CashManager.h"

#include <string>

#include "common/CashBalance.h"
#include "common/UserPrefs.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ui/UIManager.h"

void CashManager::Awake() {
    if (Instance && Instance != this) {
        engine::Destroy(&gameObject());
        return;
    }
    Instance = this;
    CashBalance::Changed.Subscribe(this, &CashManager::OnCashChanged);
    UpdateCash();
    if (_cashBtn) _cashBtn->onClick.AddListener(this, &CashManager::OpenCashPanel);
}

void CashManager::OnDestroy() {
    CashBalance::Changed.Unsubscribe(this, &CashManager::OnCashChanged);
    if (_cashBtn) _cashBtn->onClick.RemoveListener(this, &CashManager::OpenCashPanel);
    if (Instance == this) Instance = nullptr;
}

void CashManager::OpenCashPanel() {
    // While any panel is up the counter does nothing.
    if (!UIManager::Instance || UIManager::Instance->IsUIOpen()) return;
    UIManager::Instance->LoadPannel(UiPannels::UI_CashPanel);
}

void CashManager::PopCash(int amount, engine::SceneNode* pos) { CashBalance::Add(amount, pos); }

void CashManager::OnCashChanged(int /*amount*/, engine::SceneNode* /*from*/) { UpdateCash(); }

void CashManager::UpdateCash() {
    if (!_cashTxt) {
        engine::Log::Error("CashManager on '" + gameObject().name + "': no _cashTxt is set, so the balance is not shown");
        return;
    }
    _cashTxt->SetText(std::to_string(UserPrefs::totalCash()));
    engine::SceneNode& text = _cashTxt->transform();
    _pulse.Kill();
    _pulse = engine::Tweens::Scale(text, kPulseScale, kPulseSeconds)
                 .OnComplete([this, alive = AliveToken(), &text] {
                     if (*alive) _pulse = engine::Tweens::Scale(text, 1.0f, kPulseSeconds);
                 });
}
