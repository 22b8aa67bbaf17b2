#pragma once
#include "platform/render/Renderer.h"

namespace engine {

class MeshFilter;

// Draws the mesh of the MeshFilter on the same object with its materials (one per sub-mesh;
// ours have one).
class MeshRenderer : public Renderer {
public:
    MeshFilter* filter() const;  // the MeshFilter on this object, or null
};

}  // namespace engine
