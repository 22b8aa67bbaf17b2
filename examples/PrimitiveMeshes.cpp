/*
 * Builds meshes by growing parallel lists of vertices and normals plus a list of triangle indices.
 * Flat-sided shapes add one quad at a time, while the capsule lays out a grid of rows and columns
 * and joins neighbouring rows. Either way the triangles pass through one winding check, so callers
 * may give corners in any order as long as the outward direction is right.
 */
#include "examples/PrimitiveMeshes.h"

#include <cmath>
#include <vector>

#include "platform/math/Mathf.h"

namespace demo {

using engine::Mesh;
using engine::Vec3;

namespace {

// Adds triangle (a, b, c), flipped if needed so it faces `outward` the engine's way.
void AddFacing(std::vector<int>& tris, const std::vector<Vec3>& v, int a, int b, int c, Vec3 outward) {
    // With a = (0,0,0), b = (1,0,0), c = (0,0,1) the cross product is (0,-1,0); against an outward
    // of up the dot is -1, so the order becomes a, c, b.
    const Vec3 face = Vec3::Cross(v[b] - v[a], v[c] - v[a]);
    if (Vec3::Dot(face, outward) < 0) std::swap(b, c);
    tris.insert(tris.end(), {a, b, c});
}

std::shared_ptr<Mesh> Make(const char* name, std::vector<Vec3> v, std::vector<Vec3> n, std::vector<int> t) {
    auto mesh = std::make_shared<Mesh>(name);
    mesh->SetVertices(std::move(v));
    mesh->SetTriangles(std::move(t));
    mesh->SetNormals(std::move(n));
    return mesh;
}

// A quad face of a box: four corners around centre ± u ± w, all with normal n.
void AddFace(std::vector<Vec3>& v, std::vector<Vec3>& n, std::vector<int>& t, Vec3 centre, Vec3 u, Vec3 w, Vec3 normal) {
    // Taken before the corners are added, so it is the index of the first one. Faces share no
    // vertices, which keeps the normals flat: a box has 24 vertices, not 8.
    const int base = static_cast<int>(v.size());
    for (Vec3 c : {centre - u - w, centre + u - w, centre + u + w, centre - u + w}) {
        v.push_back(c);
        n.push_back(normal);
    }
    AddFacing(t, v, base, base + 1, base + 2, normal);
    AddFacing(t, v, base, base + 2, base + 3, normal);
}

}  // namespace

std::shared_ptr<Mesh> PrimitiveMeshes::Box(Vec3 size) {
    std::vector<Vec3> v, n;
    std::vector<int> t;
    const Vec3 h = size * 0.5f;
    const Vec3 x{h.x, 0, 0}, y{0, h.y, 0}, z{0, 0, h.z};
    // Only the centre and the normal change sign, not the two side vectors, so opposite faces
    // arrive with opposite winding and rely on AddFacing.
    for (float s : {1.0f, -1.0f}) {
        AddFace(v, n, t, x * s, y, z, Vec3::right() * s);
        AddFace(v, n, t, y * s, x, z, Vec3::up() * s);
        AddFace(v, n, t, z * s, x, y, Vec3::forward() * s);
    }
    return Make("Box", std::move(v), std::move(n), std::move(t));
}

std::shared_ptr<Mesh> PrimitiveMeshes::Plane(float width, float depth) {
    std::vector<Vec3> v, n;
    std::vector<int> t;
    AddFace(v, n, t, Vec3::zero(), {width * 0.5f, 0, 0}, {0, 0, depth * 0.5f}, Vec3::up());
    return Make("Plane", std::move(v), std::move(n), std::move(t));
}

std::shared_ptr<Mesh> PrimitiveMeshes::Capsule(float height, float radius, int segments, int rings) {
    std::vector<Vec3> v, n;
    std::vector<int> t;
    // Half the straight part: height 2 and radius 0.5 give 0.5, and the cap adds 0.5 to reach y =
    // 1. A height below twice the radius gives a plain sphere of that radius.
    const float half = std::max(0.0f, height * 0.5f - radius);
    // Rings from the top pole to the bottom one; the equator appears twice, once per cap, so the
    // straight middle joins them.
    std::vector<std::pair<float, float>> rows;  // polar angle, y offset
    // Both rings and segments are divisors and must be at least 1.
    for (int r = 0; r <= rings; ++r) rows.push_back({engine::Mathf::kPi * 0.5f * r / rings, half});
    for (int r = 0; r <= rings; ++r) rows.push_back({engine::Mathf::kPi * 0.5f * (1.0f + static_cast<float>(r) / rings), -half});
    // The extra column repeats the first one's direction at a full turn, so the last quad closes
    // the side without wrapping its indices.
    const int columns = segments + 1;
    for (const auto& [theta, offset] : rows)
        for (int s = 0; s < columns; ++s) {
            const float phi = 2.0f * engine::Mathf::kPi * static_cast<float>(s) / static_cast<float>(segments);
            const Vec3 dir{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
            v.push_back(dir * radius + Vec3{0, offset, 0});
            // The direction has length 1 and the y offset does not tilt the surface, so it serves
            // as the normal unchanged.
            n.push_back(dir);
        }
    for (size_t r = 0; r + 1 < rows.size(); ++r)
        for (int s = 0; s < segments; ++s) {
            // a and b lie on the upper row, c and d below them. With 24 segments, r = 1 and s = 2
            // give 27, 28, 52 and 53.
            const int a = static_cast<int>(r) * columns + s, b = a + 1, c = a + columns, d = c + 1;
            const Vec3 outward = (n[a] + n[b] + n[c] + n[d]).Normalized();
            if (v[a] != v[b]) AddFacing(t, v, a, b, d, outward);  // poles collapse one triangle
            if (v[c] != v[d]) AddFacing(t, v, a, d, c, outward);
        }
    return Make("Capsule", std::move(v), std::move(n), std::move(t));
}

std::shared_ptr<Mesh> PrimitiveMeshes::Column(Vec3 size, int slices) {
    std::vector<Vec3> v, n;
    std::vector<int> t;
    const Vec3 h = size * 0.5f;
    const float step = size.y / static_cast<float>(slices);
    for (int i = 0; i < slices; ++i) {
        // Slices stack up from y = 0: a height of 2 in 4 slices has centres at 0.25, 0.75, 1.25
        // and 1.75. Neighbouring slices repeat the vertices at their cut, so skin weights must
        // agree there or the wall splits when bent.
        const Vec3 centre{0, step * (static_cast<float>(i) + 0.5f), 0};
        const Vec3 y{0, step * 0.5f, 0};
        for (float s : {1.0f, -1.0f}) {
            AddFace(v, n, t, centre + Vec3{h.x * s, 0, 0}, y, {0, 0, h.z}, Vec3::right() * s);
            AddFace(v, n, t, centre + Vec3{0, 0, h.z * s}, {h.x, 0, 0}, y, Vec3::forward() * s);
        }
    }
    // Only the top is closed; the bottom stays open.
    AddFace(v, n, t, {0, size.y, 0}, {h.x, 0, 0}, {0, 0, h.z}, Vec3::up());
    return Make("Column", std::move(v), std::move(n), std::move(t));
}

}  // namespace demo
