#pragma once
#include <memory>
#include <vector>

#include "platform/desktop/GlProgram.h"
#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"

namespace engine {

// Unlit coloured triangles gathered on the CPU and drawn in as few calls as the textures
// allow: the sky, lines, particles, UI quads and glyphs. A texture is one-channel coverage
// (the glyph atlas) or a colour image (an emoji); untextured shapes use a white texel.
class GlBatch {
public:
    struct Vertex {
        float x, y, z, u, v, r, g, b, a;
    };

    // Null (after the program's error line) when its shaders fail.
    static std::unique_ptr<GlBatch> Create();
    ~GlBatch();
    GlBatch(const GlBatch&) = delete;
    GlBatch& operator=(const GlBatch&) = delete;

    // Starts a run of shapes in the space that `transform` maps to clip space.
    void Begin(const Matrix4x4& transform);
    // 0: untextured; flushes when it changes. A colour texture (an emoji) tints the vertex
    // colours with its RGBA; any other is one-channel coverage.
    void SetTexture(unsigned texture, bool color = false);
    void Triangle(const Vertex& a, const Vertex& b, const Vertex& c);
    // Corners in order around the quad; uv0/uv1 the texture's lower-left and upper-right.
    void Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color color, Vec2 uv0 = {0, 0}, Vec2 uv1 = {1, 1});
    void Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color ca, Color cb, Color cc, Color cd);
    void Flush();

    int drawCalls() const { return drawCalls_; }
    void ResetCounters() { drawCalls_ = 0; }

private:
    GlBatch() = default;

    std::unique_ptr<GlProgram> program_;
    std::vector<Vertex> vertices_;
    Matrix4x4 transform_ = Matrix4x4::Identity();
    unsigned vao_ = 0, vbo_ = 0, white_ = 0, texture_ = 0;
    bool color_ = false;
    int drawCalls_ = 0;
};

}  // namespace engine
