/*
 * Break deals the triangles of the object's shared mesh at random into chunkCount groups, and
 * ChunkMesh turns each group into a compact mesh of its own. Each group becomes a new object at
 * the old pose, with the old material and a timed removal; those that drew triangles also get a
 * convex collider and a push from a blast. The broken object is destroyed last.
 */
#include "characters/MeshDestruction.h"

#include <unordered_map>

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

using engine::Mesh;
using engine::Vec2;
using engine::Vec3;

namespace {

// The group's vertices renumbered in order of first use.
std::shared_ptr<Mesh> ChunkMesh(const Mesh& source, const std::vector<int>& group) {
    std::unordered_map<int, int> renumbered;
    std::vector<Vec3> positions, normals;
    std::vector<Vec2> uv;
    std::vector<int> triangles;
    triangles.reserve(group.size());
    const bool hasNormals = !source.normals().empty(), hasUv = !source.uv().empty();
    for (int index : group) {
        // try_emplace offers the next free number, and only an index not seen before takes it and
        // copies its vertex data. The group {7, 3, 9, 9, 3, 5} maps 7, 3, 9, 5 to 0, 1, 2, 3 and
        // yields the triangles {0, 1, 2, 2, 1, 3} over four vertices.
        auto [it, added] = renumbered.try_emplace(index, static_cast<int>(positions.size()));
        if (added) {
            positions.push_back(source.vertices()[static_cast<size_t>(index)]);
            if (hasNormals) normals.push_back(source.normals()[static_cast<size_t>(index)]);
            if (hasUv) uv.push_back(source.uv()[static_cast<size_t>(index)]);
        }
        triangles.push_back(it->second);
    }
    auto mesh = std::make_shared<Mesh>("Chunk");
    mesh->SetVertices(std::move(positions));
    mesh->SetTriangles(std::move(triangles));
    if (hasNormals) mesh->SetNormals(std::move(normals));
    else mesh->RecalculateNormals();
    if (hasUv) mesh->SetUVs(std::move(uv));
    return mesh;
}

// Draws points in the cube from -1 to 1 until one lies within the unit sphere; about half do, so
// few tries are needed.
Vec3 InsideUnitSphere() {
    for (;;) {
        const Vec3 p{engine::Random::Range(-1.0f, 1.0f), engine::Random::Range(-1.0f, 1.0f),
                     engine::Random::Range(-1.0f, 1.0f)};
        if (p.SqrMagnitude() <= 1) return p;
    }
}

}  // namespace

std::vector<std::vector<int>> MeshDestruction::GroupTriangles(const std::vector<int>& tris, int chunkCount) {
    // A negative count is raised to 0 before the cast, which would otherwise turn it into a huge
    // size.
    std::vector<std::vector<int>> groups(static_cast<size_t>(std::max(0, chunkCount)));
    if (groups.empty()) return groups;
    // Leftover indices that make no whole triangle are dropped: of 8, the last two are ignored.
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        auto& group = groups[static_cast<size_t>(engine::Random::Range(0, chunkCount))];
        group.insert(group.end(), {tris[i], tris[i + 1], tris[i + 2]});
    }
    return groups;
}

std::vector<engine::GameObject*> MeshDestruction::Break() {
    std::vector<engine::GameObject*> chunks;
    auto* filter = GetComponent<engine::MeshFilter>();
    auto* renderer = GetComponent<engine::MeshRenderer>();
    if (!filter || !renderer || !filter->sharedMesh()) return chunks;
    const Mesh& source = *filter->sharedMesh();
    const engine::SceneNode& node = transform();
    for (const auto& group : GroupTriangles(source.triangles(), chunkCount)) {
        engine::GameObject* chunk = world().CreateGameObject("Chunk");
        engine::SceneNode& at = chunk->transform();
        at.SetPositionAndRotation(node.position(), node.rotation());
        at.SetLocalScale(node.localScale());
        auto mesh = ChunkMesh(source, group);
        chunk->AddComponent<engine::MeshFilter>()->SetSharedMesh(mesh);
        chunk->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(renderer->sharedMaterial());
        engine::Destroy(chunk, chunkLifetime);
        chunks.push_back(chunk);
        // A chunk that drew no triangle has nothing to collide with or fly.
        if (group.empty()) continue;
        auto* body = chunk->AddComponent<engine::Rigidbody>();
        auto* collider = chunk->AddComponent<engine::MeshCollider>();
        collider->SetMesh(mesh->vertices(), mesh->triangles());
        collider->SetConvex(true);
        body->AddExplosionForce(explosionForce, node.position() + InsideUnitSphere() * kCentreJitter, explosionRadius);
    }
    // Kept after the loop, which still reads this object's pose, mesh and material. A chunkCount
    // of 0 gets here too, leaving no pieces.
    engine::Destroy(&gameObject());
    return chunks;
}
