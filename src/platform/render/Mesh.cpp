/*
 * Keeps a mesh's lists consistent with each other while callers replace them one at a time. The
 * vertex count is the yardstick: each per-vertex list is either empty or that long, and triangle
 * indices stay below it, so vertices must be set before the lists that refer to them. Setters
 * check first and move the data in last, which is why a refusal leaves the old state whole.
 * Normals do not follow later vertex or triangle changes until RecalculateNormals is called.
 */
#include "platform/render/Mesh.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace engine {

namespace {

// Gives -1 for an empty list, so a mesh without triangles accepts any vertex count, zero included.
int HighestIndex(const std::vector<int>& triangles) {
    int highest = -1;
    for (int i : triangles) highest = std::max(highest, i);
    return highest;
}

}  // namespace

void Mesh::Refuse(std::string_view what) const {
    Log::Error("Mesh '" + name + "': " + std::string(what) + "; the mesh is left as it was");
}

void Mesh::SetVertices(std::vector<Vec3> vertices) {
    const size_t count = vertices.size();
    // Triangles {0, 1, 2} give 2, so two vertices are refused and three are accepted.
    if (HighestIndex(triangles_) >= static_cast<int>(count)) {
        Refuse("the triangles use vertex " + std::to_string(HighestIndex(triangles_)) + " but only " +
               std::to_string(count) + " vertices were given");
        return;
    }
    vertices_ = std::move(vertices);
    // Length is the whole test: moving the same number of vertices keeps the old normals and blend
    // shapes.
    if (normals_.size() != count) normals_.clear();
    if (uv_.size() != count) uv_.clear();
    if (boneWeights_.size() != count) boneWeights_.clear();
    std::erase_if(blendShapes_, [count](const BlendShape& s) { return s.deltaVertices.size() != count; });
    RecalculateBounds();
}

void Mesh::SetTriangles(std::vector<int> triangles) {
    if (triangles.size() % 3 != 0) {
        Refuse(std::to_string(triangles.size()) + " triangle indices is not a multiple of 3");
        return;
    }
    // Every index is tested before the move, so one bad index rejects the whole list.
    for (int i : triangles) {
        if (i < 0 || i >= vertexCount()) {
            Refuse("triangle index " + std::to_string(i) + " is outside the " + std::to_string(vertexCount()) +
                   " vertices");
            return;
        }
    }
    triangles_ = std::move(triangles);
}

void Mesh::SetNormals(std::vector<Vec3> normals) {
    if (!normals.empty() && normals.size() != vertices_.size()) {
        Refuse(std::to_string(normals.size()) + " normals for " + std::to_string(vertexCount()) + " vertices");
        return;
    }
    normals_ = std::move(normals);
}

void Mesh::SetUVs(std::vector<Vec2> uv) {
    if (!uv.empty() && uv.size() != vertices_.size()) {
        Refuse(std::to_string(uv.size()) + " texture coordinates for " + std::to_string(vertexCount()) + " vertices");
        return;
    }
    uv_ = std::move(uv);
}

void Mesh::SetBoneWeights(std::vector<BoneWeight> weights) {
    if (!weights.empty() && weights.size() != vertices_.size()) {
        Refuse(std::to_string(weights.size()) + " bone weights for " + std::to_string(vertexCount()) + " vertices");
        return;
    }
    boneWeights_ = std::move(weights);
}

void Mesh::Clear() {
    vertices_.clear();
    triangles_.clear();
    normals_.clear();
    uv_.clear();
    bounds_ = Bounds{};
    blendShapes_.clear();
    bindposes_.clear();
    boneWeights_.clear();
}

void Mesh::RecalculateNormals() {
    std::vector<Vec3> sums(vertices_.size());
    // Indices need no range check here, because SetTriangles and SetVertices both refuse a list
    // that would break them.
    for (size_t t = 0; t + 2 < triangles_.size(); t += 3) {
        const int a = triangles_[t], b = triangles_[t + 1], c = triangles_[t + 2];
        // Not normalised: the cross product's length is twice the area, which weights the sum.
        const Vec3 face = Vec3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
        // A vertex shared by triangles of areas 3 and 1 leans three to one towards the first.
        sums[a] += face;
        sums[b] += face;
        sums[c] += face;
    }
    for (Vec3& n : sums) n = n.Normalized();
    normals_ = std::move(sums);
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = Bounds{};
        return;
    }
    // Starting from the first vertex rather than zero keeps the origin out of the box when the
    // mesh lies away from it.
    Vec3 lo = vertices_.front(), hi = vertices_.front();
    for (const Vec3& v : vertices_) {
        lo = Vec3::Min(lo, v);
        hi = Vec3::Max(hi, v);
    }
    bounds_ = Bounds::FromMinMax(lo, hi);
}

int Mesh::AddBlendShape(std::string shapeName, std::vector<Vec3> deltaVertices, std::vector<Vec3> deltaNormals) {
    if (GetBlendShapeIndex(shapeName) >= 0) {
        Refuse("a blend shape named '" + shapeName + "' already exists");
        return -1;
    }
    if (deltaVertices.size() != vertices_.size() ||
        (!deltaNormals.empty() && deltaNormals.size() != vertices_.size())) {
        Refuse("blend shape '" + shapeName + "' has " + std::to_string(deltaVertices.size()) + " offsets for " +
               std::to_string(vertexCount()) + " vertices");
        return -1;
    }
    blendShapes_.push_back({std::move(shapeName), std::move(deltaVertices), std::move(deltaNormals)});
    return blendShapeCount() - 1;
}

int Mesh::GetBlendShapeIndex(std::string_view shapeName) const {
    for (size_t i = 0; i < blendShapes_.size(); ++i)
        if (blendShapes_[i].name == shapeName) return static_cast<int>(i);
    return -1;
}

// The pointer goes into the vector's storage, so adding or clearing shapes, or a SetVertices that
// drops some, can leave it dangling.
const Mesh::BlendShape* Mesh::GetBlendShape(int index) const {
    if (index < 0 || index >= blendShapeCount()) return nullptr;
    return &blendShapes_[index];
}

}  // namespace engine
