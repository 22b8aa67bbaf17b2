#pragma once
#include "platform/content/NodeRef.h"
#include "platform/core/Component.h"

// Keeps its object on another object's position (its turn stays its own).
class ObjectFollow : public engine::Behaviour {
public:
    bool canFollow = false;
    engine::NodeRef target;

    void Update() override;
};
