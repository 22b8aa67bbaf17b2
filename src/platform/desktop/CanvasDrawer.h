#pragma once
#include <memory>
#include <vector>

#include "platform/desktop/DrawStats.h"
#include "platform/desktop/FontAtlas.h"
#include "platform/desktop/GlBatch.h"
#include "platform/desktop/PixelSize.h"
#include "platform/ui/UiRect.h"

namespace engine {

class Graphic;
class Image;
class Text;
class UiParticles;
class World;

// The UI over the 3D view: every enabled canvas's images and texts, in the order the event
// system hits them reversed (lower sortingOrder first; within one, parents before children and
// earlier siblings before later), each with its colour's alpha times its canvas groups' alpha.
// Images are coloured quads (a Filled image shows only its fillAmount); texts use the font atlas
// of their face (the icon font for icon labels and particles, the text face when there is none).
class CanvasDrawer {
public:
    CanvasDrawer(GlBatch& batch, FontAtlas& font, FontAtlas* icons = nullptr)
        : batch_(batch), font_(font), icons_(icons) {}

    void Draw(World& world, PixelSize screen, DrawStats& stats);

    struct Item {
        Graphic* graphic;
        UiRect rect;  // screen pixels
        float scale;  // screen pixels per canvas unit (vertical)
        int sortingOrder;
        int depth;
    };
    // The graphics to draw, in drawing order.
    static std::vector<Item> Collect(World& world);

private:
    void DrawImage(const Image& image, const UiRect& rect, float alpha);
    void DrawText(const Text& text, const UiRect& rect, float scale, float alpha, DrawStats& stats);
    void DrawParticles(const UiParticles& particles, float alpha, DrawStats& stats);
    void DrawGlyph(FontAtlas& atlas, char32_t c, int size, float fit, float pen, float baseline, Color color,
                   DrawStats& stats);
    FontAtlas& AtlasFor(const Text& text);
    void DrawBox(float x, float y, float width, float height, Color color);

    GlBatch& batch_;
    FontAtlas& font_;
    FontAtlas* icons_;
};

}  // namespace engine
