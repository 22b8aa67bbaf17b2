#include "platform/bindings/PrimitiveMeshes.h"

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
        b.Add(position, normal.Normalized(), {static_cast<float>(j) / PrimitiveMeshes::kSegments, position.y / height + 0.5f});
    }
}

}  // namespace

const std::vector<std::string_view>& PrimitiveMeshes::Names() {
    static const std::vector<std::string_view> names{"Cube", "Sphere", "Capsule", "Cylinder", "Plane", "Quad"};
    return names;
}

std::shared_ptr<Mesh> PrimitiveMeshes::Make(std::string_view name) {
    using Maker = Mesh (*)();
    static const std::pair<std::string_view, Maker> makers[] = {
        {"Cube", &Cube}, {"Sphere", &Sphere}, {"Capsule", &Capsule},
        {"Cylinder", &Cylinder}, {"Plane", &Plane}, {"Quad", &Quad}};
    for (const auto& [known, make] : makers)
        if (known == name) return std::make_shared<Mesh>(make());
    return nullptr;
}

Mesh PrimitiveMeshes::Cube() {
    Builder b;
    const Vec3 axes[3] = {Vec3::right(), Vec3::up(), Vec3::forward()};
    for (int axis = 0; axis < 3; ++axis) {
        const Vec3 u = axes[(axis + 1) % 3] * 0.5f, w = axes[(axis + 2) % 3] * 0.5f;
        for (float side : {1.0f, -1.0f}) {
            const Vec3 normal = axes[axis] * side, centre = normal * 0.5f;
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

Mesh PrimitiveMeshes::Capsule() {
    Builder b;
    // Two hemispheres 1 m apart; the band between their equators is the cylinder.
    for (int i = 0; i <= kCapRings; ++i) {
        const float theta = 0.5f * Mathf::kPi * static_cast<float>(i) / kCapRings;
        SphereRing(b, theta, 0.5f, {0, 0.5f, 0}, 2.0f);
    }
    for (int i = 0; i <= kCapRings; ++i) {
        const float theta = 0.5f * Mathf::kPi * (1.0f + static_cast<float>(i) / kCapRings);
        SphereRing(b, theta, 0.5f, {0, -0.5f, 0}, 2.0f);
    }
    JoinRings(b, 0, 2 * (kCapRings + 1));
    return b.Finish("Capsule");
}

Mesh PrimitiveMeshes::Cylinder() {
    Builder b;
    for (float y : {1.0f, -1.0f})
        for (int j = 0; j <= kSegments; ++j)
            b.Add(Around(j) * 0.5f + Vec3{0, y, 0}, Around(j), {static_cast<float>(j) / kSegments, y > 0 ? 1.0f : 0.0f});
    const int stride = kSegments + 1;
    for (int j = 0; j < kSegments; ++j)
        b.Quad(j, j + 1, j + 1 + stride, j + stride, Around(j) + Around(j + 1));
    for (float y : {1.0f, -1.0f}) {
        const Vec3 normal{0, y, 0};
        const int centre = b.Add(normal, normal, {0.5f, 0.5f});
        for (int j = 0; j < kSegments; ++j) {
            const Vec3 p = Around(j) * 0.5f;
            b.Add(p + normal, normal, {0.5f + p.x, 0.5f + p.z});
        }
        for (int j = 0; j < kSegments; ++j) b.Triangle(centre, centre + 1 + j, centre + 1 + (j + 1) % kSegments, normal);
    }
    return b.Finish("Cylinder");
}

Mesh PrimitiveMeshes::Plane() {
    Builder b;
    constexpr float kSize = 10.0f;
    for (int i = 0; i <= kPlaneCells; ++i)
        for (int j = 0; j <= kPlaneCells; ++j) {
            const float u = static_cast<float>(j) / kPlaneCells, v = static_cast<float>(i) / kPlaneCells;
            b.Add({(u - 0.5f) * kSize, 0, (v - 0.5f) * kSize}, Vec3::up(), {u, v});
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

}  // namespace engine
