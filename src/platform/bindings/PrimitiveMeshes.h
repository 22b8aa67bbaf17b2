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
//   Face      a face plate 0.2 m by 0.2 m in x and y, facing +z (a character's front) and
//             bulging up to 1.5 cm that way from its rim at z = 0, 20 by 20 cells; mouth
//             around (0, -0.05), eyes at (+-0.04, 0.015), brows at (+-0.04, 0.045). Its blend
//             shapes (position and normal offsets, up to 2 to 3 cm) sit at fixed indices, which
//             character looks list in their ExpressionHandler; the rim never moves, so the plate
//             stays on the head it is laid on:
//               0 Smile   mouth corners up
//               1 Laugh   corners up further, mouth open, cheeks up, brows raised a little
//               2 Shock   mouth open wide, brows high, eyes wide
//               3 Angry   inner brows down and drawn together, corners down, lips pressed
//               4 Sad     inner brows up, outer brows down, corners down
//               5 Cry     Sad, stronger, with the mouth open and the eyes squeezed
//               6 Afraid  brows up and together, mouth stretched wide and a little open
// Code that builds its scene itself (the examples, tools) asks for other sizes of the same
// shapes, and for a Column: a box standing on y = 0 whose sides are cut into slices along y, so a
// skin over two bones bends it smoothly.
class PrimitiveMeshes {
public:
    static constexpr int kSegments = 24;  // around the y axis (sphere, capsule, cylinder)
    static constexpr int kSphereRings = 16;
    static constexpr int kCapRings = 8;  // per capsule cap, pole to equator
    static constexpr int kPlaneCells = 10;
    static constexpr int kFaceCells = 20;
    static constexpr float kFaceSize = 0.2f;
    static constexpr float kFaceBulge = 0.015f;
    enum FaceShape { kSmile, kLaugh, kShock, kAngry, kSad, kCry, kAfraid, kFaceShapeCount };

    static const std::vector<std::string_view>& Names();
    // A new mesh named `name`; null when there is no such built-in.
    static std::shared_ptr<Mesh> Make(std::string_view name);

    static Mesh Cube(Vec3 size = Vec3::one());
    static Mesh Sphere();
    static Mesh Capsule(float height = 2, float radius = 0.5f);  // height caps included
    static Mesh Cylinder();
    static Mesh Plane(float width = 10, float depth = 10);
    static Mesh Quad();
    static Mesh Face();
    // `size` wide, tall and deep, its sides `slices` quads high, open at the bottom; "Column".
    static Mesh Column(Vec3 size, int slices);
};

}  // namespace engine
