/*
 * Turns a Mesh into one interleaved vertex buffer and one index buffer, then draws them as indexed
 * triangles. The constructor fixes the vertex layout once in a vertex array; Upload replaces the
 * contents and the index count, and Draw relies on both. Program and uniforms are the caller's to
 * set before Draw.
 */
#include "platform/desktop/GlMesh.h"

#include <GL/glew.h>

#include <vector>

#include "platform/render/Mesh.h"

namespace engine {

GlMesh::GlMesh() {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The vertex array records this index buffer binding, so Upload and Draw only need to bind
    // vao_ to reach it. The GL_ARRAY_BUFFER binding is not recorded that way.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    // Eight floats make 32 bytes per vertex: position at byte 0, normal at 12, texture coordinate
    // at 24. Upload must write them in this order.
    constexpr GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(6 * sizeof(float)));
    glBindVertexArray(0);
}

GlMesh::~GlMesh() {
    glDeleteBuffers(1, &ibo_);
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
}

void GlMesh::Upload(const Mesh& mesh, bool dynamic) {
    const Mesh* source = &mesh;
    Mesh withNormals;
    // The mesh is const, so missing or mismatched normals are computed on a copy; source then
    // points at whichever mesh is to be read.
    if (mesh.normals().size() != mesh.vertices().size()) {
        withNormals = mesh;
        withNormals.RecalculateNormals();
        source = &withNormals;
    }
    const auto& v = source->vertices();
    const auto& n = source->normals();
    const auto& uv = source->uv();
    // Coordinates that do not match the vertices one to one are ignored, and each vertex gets zero
    // instead.
    const bool haveUv = uv.size() == v.size();
    std::vector<float> data;
    data.reserve(v.size() * 8);
    for (size_t i = 0; i < v.size(); ++i) {
        const Vec2 t = haveUv ? uv[i] : Vec2::zero();
        data.insert(data.end(), {v[i].x, v[i].y, v[i].z, n[i].x, n[i].y, n[i].z, t.x, t.y});
    }
    const auto& triangles = source->triangles();
    // Copied to unsigned to match the GL_UNSIGNED_INT that Draw passes.
    std::vector<unsigned> indices(triangles.begin(), triangles.end());
    const GLenum usage = dynamic ? GL_STREAM_DRAW : GL_STATIC_DRAW;
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), usage);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(unsigned)), indices.data(),
                 usage);
    glBindVertexArray(0);
    indexCount_ = static_cast<int>(indices.size());
}

void GlMesh::Draw() const {
    // Covers both a mesh never uploaded and one without triangles.
    if (indexCount_ == 0) return;
    glBindVertexArray(vao_);
    glDrawElements(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr);
}

}  // namespace engine
