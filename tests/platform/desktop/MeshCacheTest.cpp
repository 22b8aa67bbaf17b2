// The mesh cache finds changed meshes by content, since meshes carry no version.
#include <gtest/gtest.h>

#include "platform/desktop/GlMeshCache.h"
#include "platform/render/Mesh.h"

namespace engine {
namespace {

// Builds a new mesh on each call, so equal hashes must come from equal content, not from a shared
// object.
Mesh Triangle() {
    Mesh m("tri");
    m.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    m.SetTriangles({0, 1, 2});
    return m;
}

TEST(MeshCacheHash, SameContentSameHashAnyEditChangesIt) {
    const Mesh a = Triangle();
    EXPECT_EQ(GlMeshCache::ContentHash(a), GlMeshCache::ContentHash(Triangle()));
    Mesh moved = Triangle();
    // Moves one coordinate by a thousandth.
    moved.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0.001f}});
    Mesh lit = Triangle();
    lit.RecalculateNormals();
    Mesh flipped = Triangle();
    // Uses the same three vertices with the winding reversed, so index order has to count in the
    // hash.
    flipped.SetTriangles({0, 2, 1});
    for (const Mesh* changed : {&moved, &lit, &flipped})
        EXPECT_NE(GlMeshCache::ContentHash(a), GlMeshCache::ContentHash(*changed));
}

}  // namespace
}  // namespace engine
