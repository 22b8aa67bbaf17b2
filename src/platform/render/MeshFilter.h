#pragma once
#include <memory>
#include <utility>

#include "platform/core/Component.h"
#include "platform/render/Mesh.h"

namespace engine {

// Holds the mesh a MeshRenderer on the same object draws.
class MeshFilter : public Component {
public:
    std::shared_ptr<Mesh> sharedMesh() const { return mesh_; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh) {
        mesh_ = std::move(mesh);
        ownInstance_ = false;
    }
    // This filter's own copy: the first call copies the shared mesh (named "<name> Instance")
    // and keeps it; later calls return the same one. Null when no mesh is set.
    std::shared_ptr<Mesh> mesh();
    void SetMesh(std::shared_ptr<Mesh> mesh) { SetSharedMesh(std::move(mesh)); }

private:
    std::shared_ptr<Mesh> mesh_;
    bool ownInstance_ = false;
};

}  // namespace engine
