#pragma once
#include <vector>

#include "platform/core/Component.h"

// Breaks the mesh on its object into random chunks that fly apart as rigid bodies and vanish
// after a while; the object itself goes at once. Designers run it on a plain prop; the ice
// statue breaks through it too.
class MeshDestruction : public engine::Behaviour {
public:
    int chunkCount = 12;
    float explosionForce = 250;
    float explosionRadius = 3;
    float chunkLifetime = 5;                      // seconds
    static constexpr float kCentreJitter = 0.3f;  // radius of the random blast centre around the object

    // Needs a mesh filter and a mesh renderer on the object; without either it does nothing.
    // Returns the chunks made (their objects, all named "Chunk").
    std::vector<engine::GameObject*> Break();

    // Each triangle (three indices) goes to one of chunkCount lists, each as likely, in order.
    static std::vector<std::vector<int>> GroupTriangles(const std::vector<int>& tris, int chunkCount);
};
