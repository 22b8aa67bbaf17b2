/*
 * Looks the mesh filter up on each call, caching nothing.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/render/MeshFilter.h"

namespace engine {

MeshFilter* MeshRenderer::filter() const { return GetComponent<MeshFilter>(); }

}  // namespace engine
