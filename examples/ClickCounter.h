#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace demo {

// Counts a button's clicks on a label and logs each, so a tap visibly lands.
class ClickCounter : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> label;  // has the Text
    int clicks = 0;
    void OnClick();
};

}  // namespace demo
