/*
 * Queues triangles in a CPU vector and sends them to the GL in one draw call when the transform or
 * texture changes, or when the caller flushes. A run goes Begin, SetTexture, shapes, Flush; state
 * changes flush first, so queued shapes keep the state they were added under. Shapes still queued
 * when other code draws will land after it, so the caller must Flush before handing over.
 */
#include "platform/desktop/GlBatch.h"

#include <GL/glew.h>

#include <cstddef>

namespace engine {

namespace {

const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uTransform;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uTransform * vec4(aPos, 1.0);
}
)";

// A one-channel texture holds its value in red alone, so it scales only the vertex alpha. The
// white texel reads as 1 there and leaves the vertex colour unchanged, which lets untextured
// shapes share this shader.
const char* kFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uCoverage;
uniform int uColorTexture;
out vec4 fragColor;
void main() {
    vec4 t = texture(uCoverage, vUv);
    fragColor = uColorTexture == 1 ? vColor * t : vec4(vColor.rgb, vColor.a * t.r);
}
)";

}  // namespace

std::unique_ptr<GlBatch> GlBatch::Create() {
    auto program = GlProgram::Build("batch", kVertex, kFragment);
    if (!program) return nullptr;
    std::unique_ptr<GlBatch> b(new GlBatch());
    b->program_ = std::move(program);
    glGenVertexArrays(1, &b->vao_);
    glGenBuffers(1, &b->vbo_);
    glBindVertexArray(b->vao_);
    glBindBuffer(GL_ARRAY_BUFFER, b->vbo_);
    // The attribute numbers match the layout locations in the vertex shader, and the offsets
    // follow Vertex, so a change to its fields must be made in all three places.
    constexpr GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, r)));
    glBindVertexArray(0);
    const unsigned char texel = 255;
    glGenTextures(1, &b->white_);
    glBindTexture(GL_TEXTURE_2D, b->white_);
    // Rows of one byte are not padded to the default four. This is context state and stays set
    // after Create returns.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &texel);
    // The default minifying filter expects mipmaps; with this single level the texture would be
    // incomplete and not sample as white.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return b;
}

// Deletes GL objects, so the context that made them must still be current.
GlBatch::~GlBatch() {
    glDeleteTextures(1, &white_);
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
}

void GlBatch::Begin(const Matrix4x4& transform) {
    // Vertices already queued belong to the old transform and must be drawn before it is replaced.
    Flush();
    transform_ = transform;
}

void GlBatch::SetTexture(unsigned texture, bool color) {
    // Setting the same texture again keeps the batch growing; the flag counts too, since it
    // selects the shader's branch.
    if (texture == texture_ && color == color_) return;
    Flush();
    texture_ = texture;
    color_ = color;
}

void GlBatch::Triangle(const Vertex& a, const Vertex& b, const Vertex& c) {
    vertices_.insert(vertices_.end(), {a, b, c});
}

// Splits along the a-c diagonal into a-b-c and a-c-d, which keep the same winding. Corner a gets
// uv0 and c gets uv1; b and d mix the two.
void GlBatch::Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color color, Vec2 uv0, Vec2 uv1) {
    const Vertex va{a.x, a.y, a.z, uv0.x, uv0.y, color.r, color.g, color.b, color.a};
    const Vertex vb{b.x, b.y, b.z, uv1.x, uv0.y, color.r, color.g, color.b, color.a};
    const Vertex vc{c.x, c.y, c.z, uv1.x, uv1.y, color.r, color.g, color.b, color.a};
    const Vertex vd{d.x, d.y, d.z, uv0.x, uv1.y, color.r, color.g, color.b, color.a};
    Triangle(va, vb, vc);
    Triangle(va, vc, vd);
}

// One colour per corner for gradients. All texture coordinates are 0, so this is meant for use
// after SetTexture(0).
void GlBatch::Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color ca, Color cb, Color cc, Color cd) {
    const Vertex va{a.x, a.y, a.z, 0, 0, ca.r, ca.g, ca.b, ca.a};
    const Vertex vb{b.x, b.y, b.z, 0, 0, cb.r, cb.g, cb.b, cb.a};
    const Vertex vc{c.x, c.y, c.z, 0, 0, cc.r, cc.g, cc.b, cc.a};
    const Vertex vd{d.x, d.y, d.z, 0, 0, cd.r, cd.g, cd.b, cd.a};
    Triangle(va, vb, vc);
    Triangle(va, vc, vd);
}

void GlBatch::Flush() {
    if (vertices_.empty()) return;
    // Meshes draw with their own program between runs, so each flush binds this one again.
    program_->Use();
    program_->Set("uTransform", transform_);
    program_->Set("uCoverage", 0);
    // Texture 0 selects the coverage branch even if the colour flag is set, because the white
    // texel bound below has only a red channel.
    program_->Set("uColorTexture", texture_ && color_ ? 1 : 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_ ? texture_ : white_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Respecifying the whole store lets the GL hand out fresh memory instead of waiting for an
    // earlier draw that still reads the old one.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    // Keeps the vector's capacity, so later batches seldom allocate.
    vertices_.clear();
    ++drawCalls_;
}

}  // namespace engine
