#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

// A count-down panel with a revive offer: the counter's fill runs down over 5 s, then the revive
// element shrinks away over 25 s.
class UI_LevelFail : public engine::Behaviour {
public:
    static constexpr float kCountSeconds = 5.0f;
    static constexpr float kReviveShrinkSeconds = 25.0f;

    engine::Ref<engine::Text> levelTxt;
    engine::Ref<engine::GameObject> revive;
    engine::Ref<engine::Image> counter;  // its fill shows the count-down
    engine::Ref<engine::Button> retryBtn, reviveBtn;

    void Init();
};
