#pragma once
#include <memory>

#include "platform/render/Mesh.h"

namespace demo {

// Simple shapes built in code, wound as the engine's meshes are (clockwise seen from outside),
// with normals.
class PrimitiveMeshes {
public:
    static std::shared_ptr<engine::Mesh> Box(engine::Vec3 size = engine::Vec3::one());
    static std::shared_ptr<engine::Mesh> Plane(float width, float depth);  // facing up, centred
    // Along y, centred: total height (caps included) and radius.
    static std::shared_ptr<engine::Mesh> Capsule(float height, float radius, int segments = 24, int rings = 8);
    // A tall box cut into `slices` along y, for skinning demos (bottom at y = 0).
    static std::shared_ptr<engine::Mesh> Column(engine::Vec3 size, int slices);
};

}  // namespace demo
