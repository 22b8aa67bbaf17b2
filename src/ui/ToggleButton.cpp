/*
 * Slides a knob to the side of the requested state and swaps the two icons when the slide
 * completes. SetButtonState only draws the state; it neither stores it nor reads the button.
 */
#include "ui/ToggleButton.h"

#include "platform/tween/Tweens.h"
#include "platform/ui/RectNode.h"

void ToggleButton::SetButtonState(bool state) {
    // Stops the earlier slide first, so that two tweens never pull the knob towards opposite
    // sides.
    slide_.Kill();
    // The callback runs after this call has returned, so it carries the alive token and tests it
    // before touching any member.
    auto showIcons = [this, alive = AliveToken(), state] {
        if (!*alive) return;
        if (onIcon) onIcon->SetActive(state);
        if (offIcon) offIcon->SetActive(!state);
    };
    // Without a knob there is no slide to wait for, and the icons change at once.
    if (!slider) {
        showIcons();
        return;
    }
    engine::RectNode* knob = slider.get();
    // Starts from the knob's present x, so a slide cut short at 20 goes on from 20 to 50 or -50,
    // still in 0.1 s. The y is left alone.
    slide_ = engine::Tweens::To([knob] { return knob->anchoredPosition().x; },
                                [knob](float x) {
                                    knob->SetAnchoredPosition({x, knob->anchoredPosition().y});
                                },
                                state ? kKnobX : -kKnobX, kSlideSeconds)
                 .SetEase(engine::Ease::InSine)
                 .SetTarget(&knob->gameObject())
                 .OnComplete(showIcons);
}
