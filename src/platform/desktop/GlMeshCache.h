#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/desktop/GlMesh.h"

namespace engine {

class Mesh;

// GL copies of the meshes the scene draws. A mesh is uploaded when first drawn and again when
// its contents change (found by a hash of its vertices, normals and triangles, since meshes
// carry no version); copies of meshes that are gone or unused for a while are released.
class GlMeshCache {
public:
    const GlMesh* Get(const std::shared_ptr<Mesh>& mesh);
    // A buffer refilled every frame for one owner (a skinned renderer's baked pose).
    GlMesh& Streamed(const void* owner);
    // Releases copies not asked for during the last `keepFrames` frames.
    void EndFrame(int keepFrames = 120);

    size_t size() const { return meshes_.size() + streamed_.size(); }
    static uint64_t ContentHash(const Mesh& mesh);

private:
    struct Entry {
        std::weak_ptr<Mesh> source;
        std::unique_ptr<GlMesh> gl;
        uint64_t hash = 0;
        uint64_t lastUsed = 0;
    };
    struct StreamedEntry {
        std::unique_ptr<GlMesh> gl;
        uint64_t lastUsed = 0;
    };

    std::unordered_map<const Mesh*, Entry> meshes_;
    std::unordered_map<const void*, StreamedEntry> streamed_;
    uint64_t frame_ = 0;
};

}  // namespace engine
