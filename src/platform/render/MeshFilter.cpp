/*
 * Makes a private mesh copy on first request, with a flag so that later requests reuse it.
 */
#include "platform/render/MeshFilter.h"

namespace engine {

std::shared_ptr<Mesh> MeshFilter::mesh() {
    if (mesh_ && !ownInstance_) {
        auto copy = std::make_shared<Mesh>(*mesh_);
        copy->name = mesh_->name + " Instance";
        mesh_ = std::move(copy);
        ownInstance_ = true;
    }
    return mesh_;
}

}  // namespace engine
