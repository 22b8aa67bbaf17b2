#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/math/Bounds.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"
#include "platform/render/BoneWeight.h"

namespace engine {

// Geometry in the mesh's own space: vertices, triangles (three indices each, clockwise as seen
// from the front in this left-handed frame), per-vertex normals and first texture coordinates,
// blend shapes and skinning data. A plain value: copy it to make an instance; renderers share
// one through std::shared_ptr. Setters that get inconsistent lists log one error and change
// nothing.
class Mesh {
public:
    // One named shape: a position (and optionally normal) offset per vertex at full weight (100).
    struct BlendShape {
        std::string name;
        std::vector<Vec3> deltaVertices;
        std::vector<Vec3> deltaNormals;  // empty, or one per vertex
    };

    Mesh() = default;
    explicit Mesh(std::string meshName) : name(std::move(meshName)) {}

    std::string name;

    int vertexCount() const { return static_cast<int>(vertices_.size()); }
    const std::vector<Vec3>& vertices() const { return vertices_; }
    const std::vector<int>& triangles() const { return triangles_; }
    const std::vector<Vec3>& normals() const { return normals_; }
    const std::vector<Vec2>& uv() const { return uv_; }
    const Bounds& bounds() const { return bounds_; }

    // New vertices; recomputes bounds. A count that differs from before drops normals, uv,
    // bone weights and blend shapes whose length no longer fits. Refused if triangles point
    // beyond the new count.
    void SetVertices(std::vector<Vec3> vertices);
    void SetTriangles(std::vector<int> triangles);  // count a multiple of 3, every index < vertexCount
    void SetNormals(std::vector<Vec3> normals);     // empty, or one per vertex
    void SetUVs(std::vector<Vec2> uv);              // empty, or one per vertex
    void Clear();                                   // everything but the name

    // Area-weighted average of the normals of the triangles that use each vertex; a vertex no
    // triangle uses gets (0, 0, 0).
    void RecalculateNormals();
    void RecalculateBounds();

    // Blend shapes, by index in the order added.
    int blendShapeCount() const { return static_cast<int>(blendShapes_.size()); }
    // Returns the new shape's index, or -1 (with an error line) for a duplicate name or lists
    // that do not match the vertex count.
    int AddBlendShape(std::string shapeName, std::vector<Vec3> deltaVertices, std::vector<Vec3> deltaNormals = {});
    int GetBlendShapeIndex(std::string_view shapeName) const;  // -1 when absent
    const BlendShape* GetBlendShape(int index) const;          // null when out of range
    void ClearBlendShapes() { blendShapes_.clear(); }

    // Skinning: one bind pose per bone (the inverse of the bone's pose relative to the mesh at
    // bind time) and one weight record per vertex (or none).
    const std::vector<Matrix4x4>& bindposes() const { return bindposes_; }
    void SetBindPoses(std::vector<Matrix4x4> bindposes) { bindposes_ = std::move(bindposes); }
    const std::vector<BoneWeight>& boneWeights() const { return boneWeights_; }
    void SetBoneWeights(std::vector<BoneWeight> weights);  // empty, or one per vertex

private:
    void Refuse(std::string_view what) const;

    std::vector<Vec3> vertices_;
    std::vector<int> triangles_;
    std::vector<Vec3> normals_;
    std::vector<Vec2> uv_;
    Bounds bounds_;
    std::vector<BlendShape> blendShapes_;
    std::vector<Matrix4x4> bindposes_;
    std::vector<BoneWeight> boneWeights_;
};

}  // namespace engine
