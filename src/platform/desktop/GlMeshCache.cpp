/*
 * Keeps GL buffers for shared meshes, keyed by address and checked by content hash, and for
 * streamed meshes, keyed by owner. Get uploads when needed, while Streamed hands out a buffer for
 * the caller to fill. Both stamp the entry with the current frame, and EndFrame, called once per
 * frame, drops stale entries and advances the count.
 */
#include "platform/desktop/GlMeshCache.h"

#include <cstring>
#include <vector>

#include "platform/render/Mesh.h"

namespace engine {

namespace {

template <class T>
uint64_t Mix(uint64_t h, const std::vector<T>& values) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(values.data());
    const size_t size = values.size() * sizeof(T);
    size_t i = 0;
    // Takes eight bytes at a time, then the rest singly: 12 bytes are one word and four bytes. The
    // memcpy avoids a misaligned read.
    for (; i + 8 <= size; i += 8) {
        uint64_t word;
        std::memcpy(&word, bytes + i, 8);
        h = (h ^ word) * 0x100000001B3ull;
        // Multiplying carries changes only towards higher bits; the shift brings them back down.
        h ^= h >> 29;
    }
    for (; i < size; ++i) h = (h ^ bytes[i]) * 0x100000001B3ull;
    // Mixing in the length ties the result to where each array ends, not just to the joined bytes.
    return (h ^ size) * 0x9E3779B97F4A7C15ull;
}

}  // namespace

uint64_t GlMeshCache::ContentHash(const Mesh& mesh) {
    uint64_t h = 0xCBF29CE484222325ull;
    h = Mix(h, mesh.vertices());
    h = Mix(h, mesh.normals());
    return Mix(h, mesh.triangles());
}

const GlMesh* GlMeshCache::Get(const std::shared_ptr<Mesh>& mesh) {
    if (!mesh) return nullptr;
    Entry& e = meshes_[mesh.get()];
    // A new mesh at the address of a freed one must not inherit its buffers' hash.
    if (e.source.lock() != mesh) {
        e.source = mesh;
        e.hash = 0;
    }
    const uint64_t hash = ContentHash(*mesh);
    if (!e.gl || e.hash != hash) {
        if (!e.gl) e.gl = std::make_unique<GlMesh>();
        e.gl->Upload(*mesh, false);
        e.hash = hash;
    }
    e.lastUsed = frame_;
    return e.gl.get();
}

// The entry is held through a pointer, so the reference survives map growth, but only until
// EndFrame drops the entry.
GlMesh& GlMeshCache::Streamed(const void* owner) {
    StreamedEntry& e = streamed_[owner];
    if (!e.gl) e.gl = std::make_unique<GlMesh>();
    e.lastUsed = frame_;
    return *e.gl;
}

void GlMeshCache::EndFrame(int keepFrames) {
    const uint64_t keep = static_cast<uint64_t>(keepFrames > 0 ? keepFrames : 0);
    // With 120, an entry last used in frame 10 stays through the end of frame 130 and goes at the
    // end of 131. Negative values count as 0, which keeps only what this frame used.
    std::erase_if(meshes_,
                  [&](const auto& kv) { return kv.second.source.expired() || frame_ - kv.second.lastUsed > keep; });
    std::erase_if(streamed_, [&](const auto& kv) { return frame_ - kv.second.lastUsed > keep; });
    ++frame_;
}

}  // namespace engine
