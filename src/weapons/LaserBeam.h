#pragma once
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec3.h"
#include "platform/physics/RaycastHit.h"

namespace engine {
class LineRenderer;
}

// A beam from this object to the ray hit it was given this frame; with no hit given it is not
// drawn. Drawn by the line renderer on the same object.
class LaserBeam : public engine::Behaviour {
public:
    void SetHit(const engine::RaycastHit& hit);
    bool showing() const;

    void Awake() override;
    void LateUpdate() override;

private:
    engine::Ref<engine::LineRenderer> line_;
    engine::Vec3 end_;
    uint64_t givenFrame_ = 0;
    bool given_ = false;
};
