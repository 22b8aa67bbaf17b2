#pragma once
#include <memory>
#include <set>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

namespace engine {

class SceneNode;

// A mesh deformed by a skeleton and by blend shapes. Vertex i follows the bones its
// BoneWeight names (indices into bones()), each through that bone's bind pose in the shared
// mesh: world = bone.localToWorld * bindpose * vertex, blended by weight. Blend shapes add
// their offsets, scaled by weight / 100, before skinning.
class SkinnedMeshRenderer : public Renderer {
public:
    std::shared_ptr<Mesh> sharedMesh() const { return mesh_; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }

    // Bone nodes in the order the mesh's bone weights and bind poses use; a bone whose object
    // was destroyed reads as null.
    std::vector<SceneNode*> bones() const;
    void SetBones(const std::vector<SceneNode*>& bones);
    SceneNode* rootBone() const;
    void SetRootBone(SceneNode* bone);

    // Blend-shape weights by the shared mesh's shape index, 0 to 100 (values outside are
    // clamped). An index the mesh does not have reads 0 and is not written; the first such
    // use of an index logs one warning.
    float GetBlendShapeWeight(int index) const;
    void SetBlendShapeWeight(int index, float weight);

    // Sets the shared mesh's bind poses from where the bones and this renderer stand now, so
    // that the current pose shows the mesh as authored. For content that builds a body mesh
    // over a rig in its rest pose.
    void RecalculateBindPoses();

    // Writes the current pose (bones and blend shapes) into out: vertices and normals in the
    // frame of this renderer's world position and rotation (scale included in the vertices),
    // so an object placed there with unit scale shows the same shape. Triangles and uv are
    // copied; out has no bones or blend shapes. Weights that name a missing bone are skipped
    // (one warning per bake).
    void BakeMesh(Mesh& out) const;

private:
    bool CheckShapeIndex(int index) const;

    std::shared_ptr<Mesh> mesh_;
    std::vector<Ref<GameObject>> bones_;
    Ref<GameObject> rootBone_;
    mutable std::vector<float> weights_;
    mutable std::set<int> warnedIndices_;
};

}  // namespace engine
