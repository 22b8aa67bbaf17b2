#include "platform/ragdoll/HumanoidBodyMesh.h"

#include <array>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/math/Matrix4x4.h"

namespace engine {
namespace {

struct Frame {
    Vec3 position;
    Quat rotation;
};

// Half sizes of the bone's shape along its own axes.
Vec3 HalfExtents(const RigBone& b) {
    switch (b.shape) {
        case RigShape::Box: return b.size * 0.5f;
        case RigShape::Sphere: return Vec3::one() * b.radius;
        case RigShape::Capsule: break;
    }
    Vec3 half = Vec3::one() * b.radius;
    half[b.direction] = b.height * 0.5f;
    return half;
}

// The six faces of a box as (normal, u, v) with Cross(u, v) = normal, so each face's corners
// run counter-clockwise in (u, v) and clockwise as seen from outside in this left-handed frame.
constexpr std::array<std::array<Vec3, 3>, 6> kFaces{{
    {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
    {{{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}},
    {{{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}},
    {{{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}},
    {{{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}},
    {{{0, 0, -1}, {0, 1, 0}, {1, 0, 0}}},
}};

}  // namespace

std::shared_ptr<Mesh> HumanoidBodyMesh::Shared(const std::shared_ptr<const HumanoidRig>& rig) {
    // The rig is held weakly beside its mesh, so a rig made later at the same address is not
    // taken for one already gone.
    struct Entry {
        std::weak_ptr<const HumanoidRig> rig;
        std::weak_ptr<Mesh> mesh;
    };
    static std::mutex mutex;
    static std::map<const HumanoidRig*, Entry> shared;
    const std::lock_guard lock(mutex);
    Entry& entry = shared[rig.get()];
    if (auto mesh = entry.mesh.lock(); mesh && entry.rig.lock() == rig) return mesh;
    std::erase_if(shared, [&](const auto& e) { return e.first != rig.get() && e.second.mesh.expired(); });
    auto mesh = Build(*rig);
    entry = {rig, mesh};
    return mesh;
}

std::shared_ptr<Mesh> HumanoidBodyMesh::Build(const HumanoidRig& rig) {
    std::map<BoneId, Frame> rest;
    std::vector<Vec3> vertices, normals;
    std::vector<int> triangles;
    std::vector<BoneWeight> weights;
    std::vector<Matrix4x4> bindposes;
    for (size_t index = 0; index < rig.bones.size(); ++index) {
        const RigBone& b = rig.bones[index];
        Frame parent{Vec3::zero(), Quat::Identity()};
        if (auto it = rest.find(b.parent); it != rest.end()) parent = it->second;
        const Frame frame{parent.position + parent.rotation * b.localPosition, parent.rotation * b.localRotation};
        rest[b.id] = frame;
        bindposes.push_back(Matrix4x4::TRS(frame.position, frame.rotation, Vec3::one()).Inverse());
        const Vec3 half = HalfExtents(b);
        for (const auto& [n, u, v] : kFaces) {
            const int first = static_cast<int>(vertices.size());
            const float corners[4][2] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
            for (const auto& c : corners) {
                const Vec3 local = b.center + Vec3::Scale(n + u * c[0] + v * c[1], half);
                vertices.push_back(frame.position + frame.rotation * local);
                normals.push_back(frame.rotation * n);
                weights.push_back(BoneWeight::Single(static_cast<int>(index)));
            }
            for (int k : {0, 1, 2, 0, 2, 3}) triangles.push_back(first + k);
        }
    }
    auto mesh = std::make_shared<Mesh>(rig.name + "Body");
    mesh->SetVertices(std::move(vertices));
    mesh->SetTriangles(std::move(triangles));
    mesh->SetNormals(std::move(normals));
    mesh->SetBoneWeights(std::move(weights));
    mesh->SetBindPoses(std::move(bindposes));
    return mesh;
}

}  // namespace engine
