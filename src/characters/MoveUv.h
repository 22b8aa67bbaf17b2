#pragma once
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec2.h"

namespace engine {
class Material;
class MeshRenderer;
}  // namespace engine

// Scrolls the texture of the mesh on its object by uvSpeed each second, from wherever its offset
// stands; without a mesh renderer it does nothing.
class MoveUv : public engine::Behaviour {
public:
    engine::Vec2 uvSpeed{0.1f, 0.1f};
    engine::Ref<engine::MeshRenderer> meshRenderer;
    std::shared_ptr<engine::Material> material;  // the renderer's own copy

    void Start() override;
    void Update() override;
};
