#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/tween/Tween.h"

namespace engine {
class Button;
class RectNode;
}  // namespace engine

// An on/off switch: a button whose knob slides to the right (on) or left (off), and an icon for
// each state that shows once the knob has arrived.
class ToggleButton : public engine::Behaviour {
public:
    static constexpr float kKnobX = 50;  // canvas units either side of the middle
    static constexpr float kSlideSeconds = 0.1f;

    engine::Ref<engine::Button> btn;
    engine::Ref<engine::RectNode> slider;  // the knob
    engine::Ref<engine::GameObject> onIcon, offIcon;

    // A running slide is cut short; the icons follow the last state asked for.
    void SetButtonState(bool state);

private:
    engine::Tween slide_;
};
