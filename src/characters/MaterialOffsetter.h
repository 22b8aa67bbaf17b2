#pragma once
#include <memory>

#include "platform/core/Component.h"

namespace engine {
class Material;
}

// Scrolls the texture of the line on its object with game time: the same time gives the same
// offset whatever the frame rate.
class MaterialOffsetter : public engine::Behaviour {
public:
    std::shared_ptr<engine::Material> particleMaterial;  // the line renderer's own copy
    float scrollSpeedX = 1, scrollSpeedY = 1;            // offset per second

    void Start() override;
    void Update() override;
};
