#pragma once
#include "platform/core/Component.h"

// Removes its object a while after it starts: how a spawned hit effect goes once it has played.
class TimedDestroy : public engine::Behaviour {
public:
    float lifetime = 2;  // seconds of game time from Start

    void Start() override;
};
