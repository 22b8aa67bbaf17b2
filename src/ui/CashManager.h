#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/tween/Tween.h"

namespace engine {
class Button;
class SceneNode;
class Text;
}  // namespace engine

// The HUD's cash counter. The balance lives only in the store (UserPrefs::totalCash) and changes
// only through CashBalance; the counter hears each change and shows it. A scene singleton: a second
// manager destroys its own object while the first lives. Collecting and spending, with their
// particle flights, come with the menus; the death-side operations are here.
class CashManager : public engine::Behaviour {
public:
    static constexpr float kPulseScale = 1.1f;
    static constexpr float kPulseSeconds = 0.15f;  // up, then as long back down

    static inline CashManager* Instance = nullptr;

    engine::Ref<engine::Button> _cashBtn;  // the counter's button: opens the cash panel
    engine::Ref<engine::Text> _cashTxt;    // the counter's text

    // Pays `amount` through CashBalance; the counter shows it at once, without particles or
    // sound. `pos` is not used yet.
    void PopCash(int amount, engine::SceneNode* pos);
    // The counter shows the balance as a plain integer and pulses to kPulseScale and back.
    void UpdateCash();

    void Awake() override;
    void OnDestroy() override;

private:
    void OpenCashPanel();
    void OnCashChanged(int amount, engine::SceneNode* from);

    engine::Tween _pulse;  // the running half of the counter's pulse
};
