#pragma once
#include "platform/core/Component.h"

// Reloads the whole scene that is active; content may bind ReStarT to a control.
class UI_Restart : public engine::Behaviour {
public:
    static constexpr int kTargetFrameRate = 60;

    void ReStarT();

    void Awake() override;
};
