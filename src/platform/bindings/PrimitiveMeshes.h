#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "platform/render/Mesh.h"

namespace engine {

// The built-in meshes content names without a file, generated with normals and texture
// coordinates and wound the engine's way (clockwise seen from outside):
//   Cube      1 m each side, centred; 4 vertices per face so edges stay sharp
//   Sphere    0.5 m radius, 24 segments by 16 rings
//   Capsule   2 m tall along y, caps included, 0.5 m radius
//   Cylinder  2 m tall along y, 0.5 m radius, flat caps
//   Plane     10 m by 10 m in x and z, facing up, 10 by 10 cells
//   Quad      1 m by 1 m in x and y, facing -z (towards a camera that looks down +z at it)
class PrimitiveMeshes {
public:
    static constexpr int kSegments = 24;  // around the y axis (sphere, capsule, cylinder)
    static constexpr int kSphereRings = 16;
    static constexpr int kCapRings = 8;  // per capsule cap, pole to equator
    static constexpr int kPlaneCells = 10;

    static const std::vector<std::string_view>& Names();
    // A new mesh named `name`; null when there is no such built-in.
    static std::shared_ptr<Mesh> Make(std::string_view name);

    static Mesh Cube();
    static Mesh Sphere();
    static Mesh Capsule();
    static Mesh Cylinder();
    static Mesh Plane();
    static Mesh Quad();
};

}  // namespace engine
