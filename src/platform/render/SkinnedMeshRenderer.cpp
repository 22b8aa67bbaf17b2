/*
 * Turns a mesh, blend shape weights and bone poses into a plain mesh for the current pose. Bones
 * are kept as Refs to game objects and converted to nodes on demand, so an empty Ref shows up as
 * null while its place in the list remains. RecalculateBindPoses records mesh-to-bone matrices in
 * the mesh; BakeMesh applies blend shapes first and bones second, using those matrices. The bone
 * list, the bind poses and the indices in the weight records must therefore share one order.
 */
#include "platform/render/SkinnedMeshRenderer.h"

#include <algorithm>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneNode.h"

namespace engine {

namespace {

SceneNode* NodeOf(const Ref<GameObject>& object) { return object ? &object->transform() : nullptr; }
Ref<GameObject> RefOf(SceneNode* node) { return node ? Ref<GameObject>(&node->gameObject()) : Ref<GameObject>(); }

// The frame a baked mesh is written in: the renderer's world position and rotation.
Matrix4x4 BakeFrameInverse(const SceneNode& node) {
    // Scale is left out of the frame, so the node's scale ends up in the baked vertices and must
    // not be applied again when drawing them.
    return Matrix4x4::TRS(node.position(), node.rotation(), Vec3::one()).Inverse();
}

}  // namespace

std::vector<SceneNode*> SkinnedMeshRenderer::bones() const {
    std::vector<SceneNode*> out;
    out.reserve(bones_.size());
    for (const auto& b : bones_) out.push_back(NodeOf(b));
    return out;
}

void SkinnedMeshRenderer::SetBones(const std::vector<SceneNode*>& bones) {
    bones_.clear();
    for (SceneNode* b : bones) bones_.push_back(RefOf(b));
}

SceneNode* SkinnedMeshRenderer::rootBone() const { return NodeOf(rootBone_); }
void SkinnedMeshRenderer::SetRootBone(SceneNode* bone) { rootBone_ = RefOf(bone); }

bool SkinnedMeshRenderer::CheckShapeIndex(int index) const {
    const int count = mesh_ ? mesh_->blendShapeCount() : 0;
    if (index >= 0 && index < count) {
        // Growing the list here means that after a true result weights_[index] can be used
        // directly.
        if (static_cast<int>(weights_.size()) < count) weights_.resize(count, 0.0f);
        return true;
    }
    if (warnedIndices_.insert(index).second)
        Log::Warning("SkinnedMeshRenderer on '" + gameObject().name + "': blend shape " + std::to_string(index) +
                     " does not exist (the mesh has " + std::to_string(count) + ")");
    return false;
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
    return CheckShapeIndex(index) ? weights_[index] : 0.0f;
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
    if (CheckShapeIndex(index)) weights_[index] = std::clamp(weight, 0.0f, 100.0f);
}

void SkinnedMeshRenderer::RecalculateBindPoses() {
    if (!mesh_) {
        Log::Warning("SkinnedMeshRenderer on '" + gameObject().name + "': no mesh to bind");
        return;
    }
    // Bones are taken as they stand, so call this in the bind pose. Without rotation or scale, a
    // mesh node at x 0 and a bone at x 2 put vertex x 3 at 1 in bone space; when the bone moves to
    // 5, the vertex goes to 6.
    const Matrix4x4 meshToWorld = transform().localToWorldMatrix();
    std::vector<Matrix4x4> poses;
    // A missing bone gets an identity entry so later poses keep their indices.
    for (const auto& b : bones_)
        poses.push_back(b ? b->transform().worldToLocalMatrix() * meshToWorld : Matrix4x4::Identity());
    mesh_->SetBindPoses(std::move(poses));
}

void SkinnedMeshRenderer::BakeMesh(Mesh& out) const {
    out.Clear();
    if (!mesh_) return;
    const Mesh& src = *mesh_;
    std::vector<Vec3> positions = src.vertices();
    std::vector<Vec3> normals = src.normals();
    // Weights grow on demand and may cover fewer shapes than the mesh has; the rest count as zero.
    for (int s = 0; s < src.blendShapeCount() && s < static_cast<int>(weights_.size()); ++s) {
        const float w = weights_[s] / 100.0f;
        if (w == 0.0f) continue;
        const Mesh::BlendShape& shape = *src.GetBlendShape(s);
        for (size_t i = 0; i < positions.size(); ++i) positions[i] += shape.deltaVertices[i] * w;
        if (!shape.deltaNormals.empty() && !normals.empty())
            for (size_t i = 0; i < normals.size(); ++i) normals[i] += shape.deltaNormals[i] * w;
    }

    const Matrix4x4 toFrame = BakeFrameInverse(transform());
    const Matrix4x4 unskinned = toFrame * transform().localToWorldMatrix();
    std::vector<Matrix4x4> skin;
    std::vector<bool> valid;
    for (size_t b = 0; b < bones_.size(); ++b) {
        const bool ok = bones_[b] && b < src.bindposes().size();
        valid.push_back(ok);
        // Read right to left: mesh space to bone space at bind time, to world by the bone's
        // present pose, to the bake frame. An unusable bone keeps a filler entry so indices match.
        skin.push_back(ok ? toFrame * bones_[b]->transform().localToWorldMatrix() * src.bindposes()[b] : Matrix4x4{});
    }

    const auto& weights = src.boneWeights();
    int skipped = 0;
    for (size_t i = 0; i < positions.size(); ++i) {
        Vec3 p, n;
        float total = 0;
        if (!weights.empty()) {
            for (int k = 0; k < 4; ++k) {
                const int bone = weights[i].boneIndex[k];
                const float w = weights[i].weight[k];
                if (w <= 0.0f) continue;
                if (bone < 0 || bone >= static_cast<int>(skin.size()) || !valid[bone]) {
                    ++skipped;
                    continue;
                }
                p += skin[bone].MultiplyPoint3x4(positions[i]) * w;
                if (!normals.empty()) n += skin[bone].MultiplyVector(normals[i]) * w;
                total += w;
            }
        }
        if (total > 0.0f) {
            // Dividing by the weight used makes up for skipped bones: if a 0.2 bone is missing,
            // weights 0.5 and 0.3 count as 0.625 and 0.375.
            positions[i] = p / total;
            if (!normals.empty()) normals[i] = n.Normalized();
        } else {
            positions[i] = unskinned.MultiplyPoint3x4(positions[i]);
            if (!normals.empty()) normals[i] = unskinned.MultiplyVector(normals[i]).Normalized();
        }
    }
    if (skipped > 0)
        Log::Warning("SkinnedMeshRenderer on '" + gameObject().name + "': " + std::to_string(skipped) +
                     " bone weights name bones that are missing or have no bind pose; they were left out of the bake");

    out.name = src.name + " (Baked)";
    // Vertices go first, because the other setters check against the vertex count of out.
    out.SetVertices(std::move(positions));
    out.SetTriangles(src.triangles());
    out.SetNormals(std::move(normals));
    out.SetUVs(src.uv());
}

}  // namespace engine
