/*
 * Turns the world's enabled canvases into a sorted list of graphics and sends them to the shared
 * batch as flat triangles in screen pixels, with y pointing up. Collect walks each root canvas,
 * giving every visited object a running depth, then sorts by sorting order and depth. Draw sets
 * the GL state once, picks a drawing path by the graphic's type and flushes at the end. Text and
 * particles meet in the same glyph routine, which falls back to an outlined box when the atlas has
 * no glyph.
 */
#include "platform/desktop/CanvasDrawer.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/SceneNode.h"
#include "platform/core/World.h"
#include "platform/desktop/TextLayout.h"
#include "platform/math/Mathf.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectNode.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiParticles.h"

namespace engine {

namespace {

// The same walk as the event system's hit test, so what is drawn on top is what takes the tap.
class DrawWalk {
public:
    explicit DrawWalk(std::vector<CanvasDrawer::Item>& out) : out_(out) {}

    void Root(const Canvas& canvas) { Visit(canvas.gameObject(), canvas.RootFrame(), canvas.sortingOrder(), true); }

private:
    // Visits parents before children and carries the layout frame and sorting order down. An
    // inactive object, or one waiting to be destroyed, hides its whole subtree.
    void Visit(GameObject& object, const RectFrame& frame, int order, bool isRoot) {
        if (!object.activeInHierarchy() || object.IsDestroyPending()) return;
        if (!isRoot)
            if (const Canvas* nested = object.GetComponent<Canvas>()) {
                // A disabled nested canvas cuts off everything below it, not only its own
                // graphics. An enabled one changes the order for its subtree only if it overrides
                // sorting, because order is a by-value copy.
                if (!nested->isActiveAndEnabled()) return;
                if (nested->overrideSorting()) order = nested->sortingOrder();
            }
        // One number per object, so several graphics on the same object share a depth. The scale
        // stored with them is made positive, since a mirrored node would otherwise give text a
        // negative size.
        const int depth = depth_++;
        for (Graphic* g : object.GetComponents<Graphic>())
            if (g->isActiveAndEnabled()) out_.push_back({g, frame.Screen(), std::abs(frame.scale.y), order, depth});
        for (SceneNode* child : object.transform().children()) {
            GameObject& c = child->gameObject();
            Visit(c, frame.Child(RectNode::LayoutOf(c), RectNode::NodeScale(c)), order, false);
        }
    }

    std::vector<CanvasDrawer::Item>& out_;
    int depth_ = 0;
};

// Maps pixels to clip space with the origin at the lower left: on an 800 wide screen x = 0 gives
// -1, 400 gives 0 and 800 gives 1. The lower limit of 1 avoids dividing by zero when the drawable
// has no size.
Matrix4x4 PixelProjection(PixelSize screen) {
    Matrix4x4 m = Matrix4x4::Identity();
    m(0, 0) = 2.0f / static_cast<float>(std::max(1, screen.width));
    m(1, 1) = 2.0f / static_cast<float>(std::max(1, screen.height));
    m(0, 3) = -1;
    m(1, 3) = -1;
    return m;
}

// Where a ray from `from` along `direction` leaves the rect (from inside it).
Vec2 ExitPoint(const UiRect& r, Vec2 from, Vec2 direction) {
    // The nearest edge wins: from the centre of a 100 by 100 rect, direction (1, 0) gives t = 50.
    // Near-zero components are skipped because the start may lie on an edge. At 180 degrees the
    // float sine is a tiny negative number, and dividing a zero distance by it would pull the
    // point back to the start.
    float t = 1e9f;
    if (direction.x > 1e-6f) t = std::min(t, (r.max.x - from.x) / direction.x);
    if (direction.x < -1e-6f) t = std::min(t, (r.min.x - from.x) / direction.x);
    if (direction.y > 1e-6f) t = std::min(t, (r.max.y - from.y) / direction.y);
    if (direction.y < -1e-6f) t = std::min(t, (r.min.y - from.y) / direction.y);
    return from + direction * t;
}

}  // namespace

std::vector<CanvasDrawer::Item> CanvasDrawer::Collect(World& world) {
    std::vector<Item> items;
    DrawWalk walk(items);
    // Nested canvases are skipped here because the walk from their root reaches them; starting
    // from them too would draw them twice.
    for (const Canvas* canvas : Canvas::EnabledIn(world))
        if (canvas->isRootCanvas()) walk.Root(*canvas);
    // Depth keeps counting from one root canvas to the next, so canvases of equal order stay in
    // the order they were visited. The sort must be stable to keep graphics that share an object
    // in component order. Items of (order, depth) (1, 0), (0, 5), (1, 3) come out as (0, 5), (1,
    // 0), (1, 3).
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        return a.depth < b.depth;
    });
    return items;
}

void CanvasDrawer::Draw(World& world, PixelSize screen, DrawStats& stats) {
    const std::vector<Item> items = Collect(world);
    if (items.empty()) return;
    // Sorting alone decides what covers what, so depth is neither tested nor written. On return
    // depth testing is still off and blending still on.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    batch_.Begin(PixelProjection(screen));
    for (const Item& item : items) {
        const float alpha = item.graphic->RenderedAlpha();
        if (alpha <= 0) continue;
        if (const auto* image = dynamic_cast<const Image*>(item.graphic)) DrawImage(*image, item.rect, alpha);
        else if (const auto* text = dynamic_cast<const Text*>(item.graphic))
            DrawText(*text, item.rect, item.scale, alpha, stats);
        else if (const auto* burst = dynamic_cast<const UiParticles*>(item.graphic))
            DrawParticles(*burst, alpha, stats);
        // Counts graphics with a positive alpha, including an image whose fill of 0 puts nothing
        // in the batch.
        ++stats.uiGraphics;
    }
    batch_.Flush();
    // Depth writes come back on because glClear obeys the mask and would otherwise leave the old
    // depth values for the next frame.
    glDepthMask(GL_TRUE);
}

void CanvasDrawer::DrawImage(const Image& image, const UiRect& rect, float alpha) {
    Color color = image.color();
    // Replaces the alpha instead of multiplying, as the value passed in already includes the
    // colour's own.
    color.a = alpha;
    batch_.SetTexture(0);
    const float fill = image.type() == ImageType::Filled ? image.fillAmount() : 1.0f;
    if (fill <= 0) return;
    UiRect r = rect;
    const FillMethod method = image.fillMethod();
    // A full radial image also takes this path as a single quad. Images that are not Filled have
    // fill 1, so their fill method leaves the rect as it is.
    if (fill >= 1 || method == FillMethod::Horizontal || method == FillMethod::Vertical) {
        if (method == FillMethod::Horizontal) r.max.x = r.min.x + r.width() * fill;
        if (method == FillMethod::Vertical) r.max.y = r.min.y + r.height() * fill;
        batch_.Quad({r.min.x, r.min.y, 0}, {r.max.x, r.min.y, 0}, {r.max.x, r.max.y, 0}, {r.min.x, r.max.y, 0}, color);
        return;
    }
    // Radial fills sweep clockwise from the bottom (360, 180) or from the left edge about the
    // lower-left corner (90), as count-down rings and gauges are drawn.
    Vec2 centre = r.center();
    // Angles run anticlockwise from the right, so subtracting from the start turns clockwise. A
    // full circle starts at the bottom, the half at the left and the quarter at the top, the last
    // two both ending at 0 degrees on the right.
    float start = -90, sweep = 360;
    if (method == FillMethod::Radial180) {
        centre = {r.center().x, r.min.y};
        start = sweep = 180;
    } else if (method == FillMethod::Radial90) {
        centre = r.min;
        start = sweep = 90;
    }
    // At most 6 degrees per triangle: a 360 sweep at fill 0.25 covers 90 degrees in 15 steps. Each
    // triangle joins the centre to two neighbouring points on the rect's edge.
    const int steps = std::max(2, static_cast<int>(std::ceil(sweep * fill / 6.0f)));
    const auto point = [&](float degrees) {
        const float a = degrees * Mathf::Deg2Rad;
        return ExitPoint(r, centre, {std::cos(a), std::sin(a)});
    };
    Vec2 previous = point(start);
    for (int i = 1; i <= steps; ++i) {
        const Vec2 next = point(start - sweep * fill * static_cast<float>(i) / static_cast<float>(steps));
        const GlBatch::Vertex c{centre.x, centre.y, 0, 0, 0, color.r, color.g, color.b, color.a};
        const GlBatch::Vertex a{previous.x, previous.y, 0, 0, 0, color.r, color.g, color.b, color.a};
        const GlBatch::Vertex b{next.x, next.y, 0, 0, 0, color.r, color.g, color.b, color.a};
        batch_.Triangle(c, a, b);
        previous = next;
    }
}

void CanvasDrawer::DrawBox(float x, float y, float width, float height, Color color) {
    // The outline is 6% of the height and at least one pixel, so a box 50 high gets bars of 3.
    const float t = std::max(1.0f, std::round(height * 0.06f));
    batch_.SetTexture(0);
    auto bar = [&](float x0, float y0, float x1, float y1) {
        batch_.Quad({x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}, color);
    };
    bar(x, y, x + width, y + t);
    bar(x, y + height - t, x + width, y + height);
    bar(x, y, x + t, y + height);
    bar(x + width - t, y, x + width, y + height);
}

FontAtlas& CanvasDrawer::AtlasFor(const Text& text) {
    return text.font() == TextFont::Icons && icons_ && icons_->hasFont() ? *icons_ : font_;
}

void CanvasDrawer::DrawGlyph(FontAtlas& atlas, char32_t c, int size, float fit, float pen, float baseline, Color color,
                             DrawStats& stats) {
    const FontAtlas::Glyph g = atlas.Get(c, size);
    // A missing space draws no box, as it is meant to be blank.
    if (!g.found && c != U' ') {
        DrawBox(pen + g.advance * fit * 0.1f, baseline, g.width * fit, g.height * fit, color);
        ++stats.glyphBoxes;
    } else if (g.width > 0) {
        // Left and top are offsets from the pen and the baseline. With fit 1, baseline 100, top 12
        // and height 15, the quad runs from y = 97 to 112, leaving 3 pixels below the baseline.
        const float x0 = std::round(pen) + g.left * fit, y1 = baseline + g.top * fit;
        const float x1 = x0 + g.width * fit, y0 = y1 - g.height * fit;
        batch_.SetTexture(atlas.texture());
        batch_.Quad({x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}, color, g.uv0, g.uv1);
    }
}

void CanvasDrawer::DrawText(const Text& text, const UiRect& rect, float scale, float alpha, DrawStats& stats) {
    const std::u32string glyphs = TextLayout::DecodeUtf8(text.text());
    if (glyphs.empty()) return;
    FontAtlas& atlas = AtlasFor(text);
    const int size = FontAtlas::PixelSizeFor(static_cast<float>(text.fontSize()) * scale);
    // Glyphs come from the atlas at a whole pixel size; the small rounding is scaled back out.
    const float fit = static_cast<float>(text.fontSize()) * scale / static_cast<float>(size);
    // Wrapping measures with the same scaled advance that moves the pen below, so line widths used
    // for alignment match what is drawn.
    const auto advance = [&](char32_t c) { return atlas.Get(c, size).advance * fit; };
    const std::vector<TextLine> lines = TextLayout::Wrap(glyphs, rect.width(), advance);
    const FontAtlas::LineMetrics metrics = atlas.Metrics(size);
    const float lineHeight = metrics.lineHeight * fit, ascender = metrics.ascender * fit;
    const float block = lineHeight * static_cast<float>(lines.size());
    // Relies on the alignment values running row by row from the upper left: 5 gives column 2 and
    // row 1, the middle right.
    const int anchor = static_cast<int>(text.alignment());
    const int column = anchor % 3, row = anchor / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
    float top = rect.max.y;
    if (row == 1) top = rect.center().y + block * 0.5f;
    if (row == 2) top = rect.min.y + block;
    Color color = text.color();
    color.a = alpha;
    for (size_t i = 0; i < lines.size(); ++i) {
        const TextLine& line = lines[i];
        float pen = rect.min.x;
        if (column == 1) pen = rect.center().x - line.width * 0.5f;
        if (column == 2) pen = rect.max.x - line.width;
        // Lines go downwards from the top: with top 200, ascender 20 and line height 30 the
        // baselines are 180 and 150. Rounding puts each on a whole pixel.
        const float baseline = std::round(top - ascender - lineHeight * static_cast<float>(i));
        for (char32_t c : line.glyphs) {
            DrawGlyph(atlas, c, size, fit, pen, baseline, color, stats);
            pen += atlas.Get(c, size).advance * fit;
        }
    }
}

void CanvasDrawer::DrawParticles(const UiParticles& particles, float alpha, DrawStats& stats) {
    const std::vector<Vec2> points = particles.Positions();
    const std::u32string glyph = TextLayout::DecodeUtf8(particles.glyph());
    if (points.empty() || glyph.empty()) return;
    // Particles prefer the icon face without asking for it, and only the first code point of their
    // glyph string is used.
    FontAtlas& atlas = icons_ && icons_->hasFont() ? *icons_ : font_;
    const int size = FontAtlas::PixelSizeFor(particles.PixelSize());
    const FontAtlas::Glyph g = atlas.Get(glyph[0], size);
    Color color = particles.color();
    color.a = alpha;
    // Each point is the glyph's centre.
    for (const Vec2 p : points)
        DrawGlyph(atlas, glyph[0], size, 1, p.x - g.advance * 0.5f,
                  std::round(p.y - g.height * 0.5f + (g.height - g.top)), color, stats);
}

}  // namespace engine
