#pragma once
#include <memory>
#include <string>

#include "platform/desktop/BorderFlash.h"
#include "platform/desktop/DrawStats.h"
#include "platform/desktop/PixelSize.h"

namespace engine {

class World;
class GlBatch;
class FontAtlas;
class SceneDrawer;
class CanvasDrawer;

struct RendererOptions {
    std::string fontPath;      // empty: FontAtlas::DefaultPath()
    int fontFace = -1;         // negative: FontAtlas::DefaultFace()
    std::string iconFontPath;  // empty: FontAtlas::IconPath()
};

// Draws one frame of a world into the current GL context's back buffer: the 3D scene through
// its camera (SceneDrawer), the canvases over it (CanvasDrawer), then the haptic border flash.
class GlRenderer {
public:
    // Needs a current GL 3.3 context; null (after one error line) when a shader fails.
    static std::unique_ptr<GlRenderer> Create(const RendererOptions& options = {});
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // `now`: real seconds, for the border flash.
    void Draw(World& world, PixelSize drawable, double now);
    const DrawStats& stats() const { return stats_; }
    BorderFlash& flash() { return flash_; }
    FontAtlas& font() { return *font_; }

private:
    GlRenderer() = default;
    void DrawFlash(PixelSize drawable, double now);

    std::unique_ptr<GlBatch> batch_;
    std::unique_ptr<FontAtlas> font_;
    std::unique_ptr<FontAtlas> icons_;
    std::unique_ptr<SceneDrawer> scene_;
    std::unique_ptr<CanvasDrawer> canvas_;
    BorderFlash flash_;
    DrawStats stats_;
};

}  // namespace engine
