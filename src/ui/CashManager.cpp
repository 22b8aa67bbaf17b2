/*
 * Shows the cash balance in the HUD and plays the particle flights and sounds that go with a
 * change. Amounts are passed to CashBalance::Add, and its Changed event leads back to
 * OnCashChanged, which refreshes the text. A collection suppresses that refresh while it adds and
 * lets a routine do it when the coins land; this relies on Changed being raised inside Add.
 */
#include "ui/CashManager.h"

#include <string>

#include "audio/SoundManager.h"
#include "common/CashBalance.h"
#include "common/UserPrefs.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectNode.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiParticles.h"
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

void CashManager::OnCashChanged(int /*amount*/, engine::SceneNode* /*from*/) {
    if (!collecting_) UpdateCash();
}

namespace {

// Where a node shows on screen: the middle of its rect.
engine::Vec2 ScreenPoint(engine::SceneNode& node) {
    return engine::RectNode::FrameOf(node.gameObject()).Screen().center();
}

}  // namespace

void CashManager::Fly(engine::SceneNode* from, engine::SceneNode* to) {
    if (!_particles) return;
    // With no place given, the flight starts at the counter's text. Both callers check _cashTxt
    // first, which this fallback depends on.
    engine::SceneNode* start = from ? from : &_cashTxt->transform();
    _particles->SetOrigin(ScreenPoint(*start));
    _particles->SetTarget(to ? to->gameObject().GetComponent<engine::RectNode>() : nullptr);
    _particles->Play();
}

void CashManager::CollectCash(int amount, engine::SceneNode* pos) {
    if (_cashTxt) Fly(pos, &_cashTxt->transform());
    // Raised only around Add, so changes made by others during the flight still refresh the
    // counter at once.
    collecting_ = true;
    CashBalance::Add(amount, pos);
    collecting_ = false;
    StartRoutine(AfterFlight(true));
}

void CashManager::SpendCash(int amount, engine::SceneNode* pos) {
    if (_cashTxt) Fly(&_cashTxt->transform(), pos);
    if (SoundManager::Instance) SoundManager::Instance->PlaySoundOneShot(ClipType::UI_CashSpend, 1);
    StartRoutine(AfterFlight(false));
    CashBalance::Add(-amount, pos);  // the counter hears it and shows it at once
}

// Each change waits for its own flight, so two collections refresh and sound twice.
engine::Routine CashManager::AfterFlight(bool refresh) {
    co_await engine::Seconds{kFlightSeconds};
    // Reads the whole balance, not this flight's amount. From 100, collecting 50 and a second
    // later 20 shows 170 when the first flight lands, and 170 again at the second.
    if (refresh) UpdateCash();
    CashCollectSound();
}

void CashManager::CashCollectSound() {
    if (SoundManager::Instance) SoundManager::Instance->PlaySoundOneShot(ClipType::UI_CashCollect, 1);
}

void CashManager::UpdateCash() {
    if (!_cashTxt) {
        engine::Log::Error("CashManager on '" + gameObject().name +
                           "': no _cashTxt is set, so the balance is not shown");
        return;
    }
    _cashTxt->SetText(std::to_string(UserPrefs::totalCash()));
    engine::SceneNode& text = _cashTxt->transform();
    // Stops a pulse still running from the previous change, so two tweens never drive the text's
    // scale together. A full pulse takes 0.15 s up and 0.15 s down.
    _pulse.Kill();
    _pulse = engine::Tweens::Scale(text, kPulseScale, kPulseSeconds).OnComplete([this, alive = AliveToken(), &text] {
        // The first half can finish after this manager is gone, so the token is checked before
        // _pulse is touched.
        if (*alive) _pulse = engine::Tweens::Scale(text, 1.0f, kPulseSeconds);
    });
}
