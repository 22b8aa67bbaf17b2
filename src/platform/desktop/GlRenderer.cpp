/*
 * Builds the drawers and runs them in a fixed order each frame. The scene and canvas drawers share
 * one batch, which the border flash uses as well, and both font atlases are readied before
 * anything draws. Later layers cover earlier ones, so the order of calls in Draw is the stacking
 * order.
 */
#include "platform/desktop/GlRenderer.h"

#include <GL/glew.h>

#include <algorithm>

#include "platform/desktop/CanvasDrawer.h"
#include "platform/desktop/FontAtlas.h"
#include "platform/desktop/GlBatch.h"
#include "platform/desktop/SceneDrawer.h"

namespace engine {

std::unique_ptr<GlRenderer> GlRenderer::Create(const RendererOptions& options) {
    std::unique_ptr<GlRenderer> r(new GlRenderer());
    // The batch comes first because the scene and canvas drawers are built on it. An early return
    // frees whatever was already made.
    r->batch_ = GlBatch::Create();
    if (!r->batch_) return nullptr;
    r->scene_ = SceneDrawer::Create(*r->batch_);
    if (!r->scene_) return nullptr;
    r->font_ = std::make_unique<FontAtlas>(options.fontPath.empty() ? FontAtlas::DefaultPath() : options.fontPath,
                                           options.fontFace < 0 ? FontAtlas::DefaultFace() : options.fontFace);
    r->icons_ =
        std::make_unique<FontAtlas>(options.iconFontPath.empty() ? FontAtlas::IconPath() : options.iconFontPath, 0);
    r->canvas_ = std::make_unique<CanvasDrawer>(*r->batch_, *r->font_, r->icons_.get());
    return r;
}

// Defined here, where the drawer types are complete; the header only declares them, and unique_ptr
// needs the full type to delete.
GlRenderer::~GlRenderer() = default;

void GlRenderer::Draw(World& world, PixelSize drawable, double now) {
    stats_ = {};
    font_->BeginFrame();
    icons_->BeginFrame();
    glViewport(0, 0, drawable.width, drawable.height);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    scene_->Draw(world, stats_);
    canvas_->Draw(world, drawable, stats_);
    DrawFlash(drawable, now);
}

void GlRenderer::DrawFlash(PixelSize drawable, double now) {
    const float strength = flash_.StrengthAt(now);
    if (strength <= 0) return;
    const float w = static_cast<float>(drawable.width), h = static_cast<float>(drawable.height);
    // The band shrinks as the flash fades: 4% of the shorter side at full strength, 28.8 pixels
    // for 1280 by 720, but at least 4.
    const float band = std::max(4.0f, std::min(w, h) * 0.04f * strength);
    Color inner = flash_.color, outer = flash_.color;
    outer.a = 0.9f * strength;
    inner.a = 0;
    Matrix4x4 pixels = Matrix4x4::Identity();
    // Maps pixels to clip space with the origin at the lower left: x = 0 gives -1 and x = w gives
    // 2 - 1 = 1.
    pixels(0, 0) = 2.0f / w;
    pixels(1, 1) = 2.0f / h;
    pixels(0, 3) = pixels(1, 3) = -1;
    // The flash must cover the whole picture whatever depth was drawn before, and its fade needs
    // alpha blending.
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    batch_->Begin(pixels);
    batch_->SetTexture(0);
    // Four bands, opaque at the edge and fading inward.
    batch_->Quad({0, 0, 0}, {w, 0, 0}, {w - band, band, 0}, {band, band, 0}, outer, outer, inner, inner);
    batch_->Quad({w, h, 0}, {0, h, 0}, {band, h - band, 0}, {w - band, h - band, 0}, outer, outer, inner, inner);
    batch_->Quad({0, h, 0}, {0, 0, 0}, {band, band, 0}, {band, h - band, 0}, outer, outer, inner, inner);
    batch_->Quad({w, 0, 0}, {w, h, 0}, {w - band, h - band, 0}, {w - band, band, 0}, outer, outer, inner, inner);
    batch_->Flush();
}

}  // namespace engine
