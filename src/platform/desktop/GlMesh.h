#pragma once

namespace engine {

class Mesh;

// A mesh in GL buffers: interleaved positions and normals, and triangle indices. A mesh with
// no normals gets smooth ones computed on upload.
class GlMesh {
public:
    GlMesh();
    ~GlMesh();
    GlMesh(const GlMesh&) = delete;
    GlMesh& operator=(const GlMesh&) = delete;

    // dynamic: the data changes every frame (a baked skinned mesh).
    void Upload(const Mesh& mesh, bool dynamic);
    void Draw() const;
    int indexCount() const { return indexCount_; }

private:
    unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
    int indexCount_ = 0;
};

}  // namespace engine
