#include "platform/bindings/PrimitiveMeshes.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "platform/math/Mathf.h"

namespace engine {

namespace {

// Lists being built; triangles are turned, where needed, to face the way they are meant to.
struct Builder {
    std::vector<Vec3> vertices;
    std::vector<Vec3> normals;
    std::vector<Vec2> uv;
    std::vector<int> triangles;

    int Add(Vec3 position, Vec3 normal, Vec2 texture) {
        vertices.push_back(position);
        normals.push_back(normal);
        uv.push_back(texture);
        return static_cast<int>(vertices.size()) - 1;
    }
    void Triangle(int a, int b, int c, Vec3 outward) {
        const Vec3 face = Vec3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        if (Vec3::Dot(face, outward) < 0) std::swap(b, c);
        triangles.insert(triangles.end(), {a, b, c});
    }
    // Quad a b c d (in order around it) as two triangles.
    void Quad(int a, int b, int c, int d, Vec3 outward) {
        Triangle(a, b, c, outward);
        Triangle(a, c, d, outward);
    }
    Mesh Finish(const char* name) {
        Mesh mesh(name);
        mesh.SetVertices(std::move(vertices));
        mesh.SetTriangles(std::move(triangles));
        mesh.SetNormals(std::move(normals));
        mesh.SetUVs(std::move(uv));
        return mesh;
    }
};

// A point on the unit circle around y at segment j.
Vec3 Around(int j) {
    const float phi = 2.0f * Mathf::kPi * static_cast<float>(j) / static_cast<float>(PrimitiveMeshes::kSegments);
    return {std::cos(phi), 0, std::sin(phi)};
}

// Rings of a surface of revolution joined into bands; ring r has kSegments + 1 vertices (the
// seam is doubled for its texture coordinates). Bands that end in a pole get one triangle per
// segment.
void JoinRings(Builder& b, int firstVertex, int ringCount) {
    const int stride = PrimitiveMeshes::kSegments + 1;
    for (int r = 0; r + 1 < ringCount; ++r) {
        for (int j = 0; j < PrimitiveMeshes::kSegments; ++j) {
            const int a = firstVertex + r * stride + j, c = a + stride;
            const Vec3 outward = b.normals[a] + b.normals[a + 1] + b.normals[c] + b.normals[c + 1];
            if (r > 0) b.Triangle(a, a + 1, c + 1, outward);
            if (r + 2 < ringCount) b.Triangle(a, c + 1, c, outward);
        }
    }
}

// A ring of a sphere of `radius` at polar angle theta (0 at the top), centred at `centre`, on a
// shape `height` tall and centred at the origin (v runs 0 at its bottom to 1 at its top).
void SphereRing(Builder& b, float theta, float radius, Vec3 centre, float height) {
    for (int j = 0; j <= PrimitiveMeshes::kSegments; ++j) {
        const Vec3 around = Around(j) * std::sin(theta);
        const Vec3 normal{around.x, std::cos(theta), around.z};
        const Vec3 position = centre + normal * radius;
        b.Add(position, normal.Normalized(),
              {static_cast<float>(j) / PrimitiveMeshes::kSegments, position.y / height + 0.5f});
    }
}

// A smooth local move of the face plate: vertices near `centre` (within `radius` per axis) move
// by up to `delta`, fading to nothing at the radius. A move off the middle is mirrored to the
// other side of the face with its x turned round, so faces stay symmetric.
struct FaceMove {
    Vec2 centre;
    Vec2 radius;
    Vec3 delta;
};

struct FaceShapeDef {
    const char* name;
    std::vector<FaceMove> moves;
};

// Where the features sit on the plate (metres from its middle).
constexpr Vec2 kMouth{0, -0.05f}, kCorner{0.035f, -0.05f}, kEye{0.04f, 0.015f}, kBrow{0.04f, 0.045f},
    kInnerBrow{0.022f, 0.045f}, kOuterBrow{0.06f, 0.042f};

// In PrimitiveMeshes::FaceShape order.
const std::vector<FaceShapeDef>& FaceShapeDefs() {
    static const std::vector<FaceShapeDef> defs{
        {"Smile", {{kCorner, {0.022f, 0.02f}, {0.005f, 0.025f, 0.003f}}, {kMouth, {0.03f, 0.015f}, {0, 0, -0.006f}}}},
        {"Laugh",
         {{kCorner, {0.024f, 0.022f}, {0.006f, 0.024f, 0.004f}},
          {{0, -0.055f}, {0.03f, 0.02f}, {0, -0.012f, -0.02f}},
          {{0.04f, 0.008f}, {0.022f, 0.014f}, {0, 0.008f, -0.004f}},
          {kBrow, {0.03f, 0.016f}, {0, 0.008f, 0}}}},
        {"Shock",
         {{{0, -0.055f}, {0.03f, 0.032f}, {0, -0.02f, -0.03f}},
          {kBrow, {0.035f, 0.02f}, {0, 0.022f, 0.004f}},
          {kEye, {0.02f, 0.016f}, {0, 0, -0.01f}}}},
        {"Angry",
         {{kInnerBrow, {0.026f, 0.018f}, {-0.008f, -0.022f, 0.008f}},
          {kOuterBrow, {0.02f, 0.015f}, {0, 0.006f, 0}},
          {kCorner, {0.02f, 0.016f}, {0, -0.012f, 0}},
          {kMouth, {0.03f, 0.012f}, {0, 0, 0.006f}}}},
        {"Sad",
         {{kInnerBrow, {0.026f, 0.018f}, {0, 0.018f, 0}},
          {kOuterBrow, {0.02f, 0.015f}, {0, -0.012f, 0}},
          {kCorner, {0.022f, 0.02f}, {0, -0.026f, -0.002f}}}},
        {"Cry",
         {{kInnerBrow, {0.026f, 0.018f}, {0, 0.022f, 0}},
          {kOuterBrow, {0.02f, 0.015f}, {0, -0.014f, 0}},
          {kCorner, {0.022f, 0.02f}, {0, -0.03f, -0.002f}},
          {{0, -0.058f}, {0.03f, 0.02f}, {0, -0.01f, -0.018f}},
          {kEye, {0.02f, 0.012f}, {0, -0.004f, -0.01f}}}},
        {"Afraid",
         {{{0.03f, 0.047f}, {0.03f, 0.018f}, {-0.006f, 0.025f, 0.002f}},
          {kCorner, {0.02f, 0.018f}, {0.015f, -0.01f, 0}},
          {{0, -0.055f}, {0.025f, 0.015f}, {0, -0.008f, -0.012f}},
          {kEye, {0.02f, 0.016f}, {0, 0, -0.008f}}}},
    };
    return defs;
}

// How much of a move a vertex at `at` takes: 1 at the centre, easing to 0 at the radius.
float FaceFalloff(Vec2 at, Vec2 centre, Vec2 radius) {
    const float dx = (at.x - centre.x) / radius.x, dy = (at.y - centre.y) / radius.y;
    const float t = std::max(0.0f, 1.0f - (dx * dx + dy * dy));
    return t * t;
}

Vec3 FaceOffset(const FaceShapeDef& shape, Vec2 at) {
    Vec3 offset;
    for (const FaceMove& m : shape.moves) {
        offset += m.delta * FaceFalloff(at, m.centre, m.radius);
        if (m.centre.x != 0)
            offset += Vec3{-m.delta.x, m.delta.y, m.delta.z} * FaceFalloff(at, {-m.centre.x, m.centre.y}, m.radius);
    }
    return offset;
}

// The plate's normals for its vertices moved to `positions` (a copy with the same triangles).
std::vector<Vec3> NormalsOf(const Mesh& plate, std::vector<Vec3> positions) {
    Mesh moved = plate;
    moved.SetVertices(std::move(positions));
    moved.RecalculateNormals();
    return moved.normals();
}

}  // namespace

const std::vector<std::string_view>& PrimitiveMeshes::Names() {
    static const std::vector<std::string_view> names{"Cube", "Sphere", "Capsule", "Cylinder", "Plane", "Quad", "Face"};
    return names;
}

std::shared_ptr<Mesh> PrimitiveMeshes::Make(std::string_view name) {
    using Maker = Mesh (*)();
    static const std::pair<std::string_view, Maker> makers[] = {{"Cube", [] { return Cube(); }},
                                                                {"Sphere", &Sphere},
                                                                {"Capsule", [] { return Capsule(); }},
                                                                {"Cylinder", &Cylinder},
                                                                {"Plane", [] { return Plane(); }},
                                                                {"Quad", &Quad},
                                                                {"Face", &Face}};
    for (const auto& [known, make] : makers)
        if (known == name) return std::make_shared<Mesh>(make());
    return nullptr;
}

Mesh PrimitiveMeshes::Cube(Vec3 size) {
    Builder b;
    const Vec3 axes[3] = {Vec3::right(), Vec3::up(), Vec3::forward()};
    const Vec3 half = size * 0.5f;
    for (int axis = 0; axis < 3; ++axis) {
        const Vec3 u = Vec3::Scale(axes[(axis + 1) % 3], half), w = Vec3::Scale(axes[(axis + 2) % 3], half);
        for (float side : {1.0f, -1.0f}) {
            const Vec3 normal = axes[axis] * side, centre = Vec3::Scale(normal, half);
            const int first = b.Add(centre - u - w, normal, {0, 0});
            b.Add(centre + u - w, normal, {1, 0});
            b.Add(centre + u + w, normal, {1, 1});
            b.Add(centre - u + w, normal, {0, 1});
            b.Quad(first, first + 1, first + 2, first + 3, normal);
        }
    }
    return b.Finish("Cube");
}

Mesh PrimitiveMeshes::Sphere() {
    Builder b;
    for (int i = 0; i <= kSphereRings; ++i) {
        SphereRing(b, Mathf::kPi * static_cast<float>(i) / kSphereRings, 0.5f, Vec3::zero(), 1.0f);
    }
    JoinRings(b, 0, kSphereRings + 1);
    return b.Finish("Sphere");
}

Mesh PrimitiveMeshes::Capsule(float height, float radius) {
    Builder b;
    // Two hemispheres whose centres are the straight part apart; the band between their
    // equators is the cylinder. Shorter than its width it is a sphere: one equator, no band.
    const float straight = std::max(0.0f, height * 0.5f - radius);
    height = std::max(height, 2 * radius);
    for (int i = 0; i <= kCapRings; ++i) {
        const float theta = 0.5f * Mathf::kPi * static_cast<float>(i) / kCapRings;
        SphereRing(b, theta, radius, {0, straight, 0}, height);
    }
    for (int i = straight > 0 ? 0 : 1; i <= kCapRings; ++i) {
        const float theta = 0.5f * Mathf::kPi * (1.0f + static_cast<float>(i) / kCapRings);
        SphereRing(b, theta, radius, {0, -straight, 0}, height);
    }
    JoinRings(b, 0, static_cast<int>(b.vertices.size()) / (kSegments + 1));
    return b.Finish("Capsule");
}

Mesh PrimitiveMeshes::Cylinder() {
    Builder b;
    for (float y : {1.0f, -1.0f})
        for (int j = 0; j <= kSegments; ++j)
            b.Add(Around(j) * 0.5f + Vec3{0, y, 0}, Around(j),
                  {static_cast<float>(j) / kSegments, y > 0 ? 1.0f : 0.0f});
    const int stride = kSegments + 1;
    for (int j = 0; j < kSegments; ++j) b.Quad(j, j + 1, j + 1 + stride, j + stride, Around(j) + Around(j + 1));
    for (float y : {1.0f, -1.0f}) {
        const Vec3 normal{0, y, 0};
        const int centre = b.Add(normal, normal, {0.5f, 0.5f});
        for (int j = 0; j < kSegments; ++j) {
            const Vec3 p = Around(j) * 0.5f;
            b.Add(p + normal, normal, {0.5f + p.x, 0.5f + p.z});
        }
        for (int j = 0; j < kSegments; ++j)
            b.Triangle(centre, centre + 1 + j, centre + 1 + (j + 1) % kSegments, normal);
    }
    return b.Finish("Cylinder");
}

Mesh PrimitiveMeshes::Plane(float width, float depth) {
    Builder b;
    for (int i = 0; i <= kPlaneCells; ++i)
        for (int j = 0; j <= kPlaneCells; ++j) {
            const float u = static_cast<float>(j) / kPlaneCells, v = static_cast<float>(i) / kPlaneCells;
            b.Add({(u - 0.5f) * width, 0, (v - 0.5f) * depth}, Vec3::up(), {u, v});
        }
    const int stride = kPlaneCells + 1;
    for (int i = 0; i < kPlaneCells; ++i)
        for (int j = 0; j < kPlaneCells; ++j) {
            const int a = i * stride + j;
            b.Quad(a, a + 1, a + 1 + stride, a + stride, Vec3::up());
        }
    return b.Finish("Plane");
}

Mesh PrimitiveMeshes::Quad() {
    Builder b;
    const Vec3 normal = Vec3::back();
    const int first = b.Add({-0.5f, -0.5f, 0}, normal, {0, 0});
    b.Add({0.5f, -0.5f, 0}, normal, {1, 0});
    b.Add({0.5f, 0.5f, 0}, normal, {1, 1});
    b.Add({-0.5f, 0.5f, 0}, normal, {0, 1});
    b.Quad(first, first + 1, first + 2, first + 3, normal);
    return b.Finish("Quad");
}

Mesh PrimitiveMeshes::Face() {
    Builder b;
    std::vector<Vec2> plate;  // each vertex's place on the flat plate, where the shapes are drawn
    for (int i = 0; i <= kFaceCells; ++i)
        for (int j = 0; j <= kFaceCells; ++j) {
            const float u = static_cast<float>(j) / kFaceCells, v = static_cast<float>(i) / kFaceCells;
            const float sx = 2 * u - 1, sy = 2 * v - 1;
            const Vec2 at{(u - 0.5f) * kFaceSize, (v - 0.5f) * kFaceSize};
            plate.push_back(at);
            b.Add({at.x, at.y, kFaceBulge * (1 - sx * sx) * (1 - 0.3f * sy * sy)}, Vec3::forward(), {u, v});
        }
    const int stride = kFaceCells + 1;
    for (int i = 0; i < kFaceCells; ++i)
        for (int j = 0; j < kFaceCells; ++j) {
            const int a = i * stride + j;
            b.Quad(a, a + 1, a + 1 + stride, a + stride, Vec3::forward());
        }
    Mesh mesh = b.Finish("Face");
    mesh.RecalculateNormals();

    for (const FaceShapeDef& shape : FaceShapeDefs()) {
        std::vector<Vec3> deltas, moved = mesh.vertices();
        for (size_t i = 0; i < plate.size(); ++i) {
            deltas.push_back(FaceOffset(shape, plate[i]));
            moved[i] += deltas.back();
        }
        std::vector<Vec3> normalDeltas = NormalsOf(mesh, std::move(moved));
        for (size_t i = 0; i < normalDeltas.size(); ++i) normalDeltas[i] -= mesh.normals()[i];
        mesh.AddBlendShape(shape.name, std::move(deltas), std::move(normalDeltas));
    }
    return mesh;
}

Mesh PrimitiveMeshes::Column(Vec3 size, int slices) {
    Builder b;
    slices = std::max(1, slices);
    const Vec3 half = size * 0.5f;
    const float step = size.y / static_cast<float>(slices);
    // Four sides, each a strip of quads up the height; v runs 0 at the bottom to 1 at the top.
    const Vec3 sides[4] = {Vec3::right(), Vec3::forward(), Vec3::left(), Vec3::back()};
    for (const Vec3& normal : sides) {
        const Vec3 across = Vec3::Cross(Vec3::up(), normal);
        const Vec3 centre{normal.x * half.x, 0, normal.z * half.z};
        const Vec3 edge{across.x * half.x, 0, across.z * half.z};
        const int first = static_cast<int>(b.vertices.size());
        for (int i = 0; i <= slices; ++i) {
            const float y = step * static_cast<float>(i), v = static_cast<float>(i) / static_cast<float>(slices);
            b.Add(centre - edge + Vec3{0, y, 0}, normal, {0, v});
            b.Add(centre + edge + Vec3{0, y, 0}, normal, {1, v});
        }
        for (int i = 0; i < slices; ++i) {
            const int a = first + 2 * i;
            b.Quad(a, a + 1, a + 3, a + 2, normal);
        }
    }
    const Vec3 top{0, size.y, 0};
    const int first = b.Add(top + Vec3{-half.x, 0, -half.z}, Vec3::up(), {0, 0});
    b.Add(top + Vec3{half.x, 0, -half.z}, Vec3::up(), {1, 0});
    b.Add(top + Vec3{half.x, 0, half.z}, Vec3::up(), {1, 1});
    b.Add(top + Vec3{-half.x, 0, half.z}, Vec3::up(), {0, 1});
    b.Quad(first, first + 1, first + 2, first + 3, Vec3::up());
    return b.Finish("Column");
}

}  // namespace engine
