#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/tween/Tween.h"

namespace engine {
class Button;
class SceneNode;
class Text;
class UiParticles;
}  // namespace engine

// The HUD's cash counter. The balance lives only in the store (UserPrefs::totalCash) and changes
// only through CashBalance; the counter hears each change and shows it. A scene singleton: a
// second manager destroys its own object while the first lives. Won and spent cash flies between
// the place it changed hands and the counter; won cash shows when its flight lands.
class CashManager : public engine::Behaviour {
public:
    static constexpr float kPulseScale = 1.1f;
    static constexpr float kPulseSeconds = 0.15f;   // up, then as long back down
    static constexpr float kFlightSeconds = 1.75f;  // game seconds until the counter and sound follow

    static inline CashManager* Instance = nullptr;

    engine::Ref<engine::Button> _cashBtn;              // the counter's button: opens the cash panel
    engine::Ref<engine::Text> _cashTxt;                // the counter's text
    engine::Ref<engine::UiParticles> _particles;       // the flight between a place and the counter
    engine::Ref<engine::UiParticles> _SingleParticle;  // authored; not driven from here

    // Adds `amount` (stored at once); coins fly from `pos` to the counter, which shows the new
    // balance, with the collect sound, kFlightSeconds later.
    void CollectCash(int amount, engine::SceneNode* pos);
    // Subtracts `amount` (stored at once, unchecked: the caller checks the price); coins fly from
    // the counter to `pos`; the spend sound and the counter at once, the collect sound later.
    void SpendCash(int amount, engine::SceneNode* pos);
    void CashCollectSound();

    // Pays `amount` through CashBalance; the counter shows it at once, without particles or
    // sound. `pos` is not used yet.
    void PopCash(int amount, engine::SceneNode* pos);
    // The counter shows the balance as a plain integer and pulses to kPulseScale and back.
    void UpdateCash();

    void Awake() override;
    void OnDestroy() override;

private:
    void OpenCashPanel();
    void Fly(engine::SceneNode* from, engine::SceneNode* to);
    engine::Routine AfterFlight(bool refresh);
    void OnCashChanged(int amount, engine::SceneNode* from);

    bool collecting_ = false;  // a collection's own change: the counter waits for its flight

    engine::Tween _pulse;  // the running half of the counter's pulse
};
