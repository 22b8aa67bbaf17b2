#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/math/Vec2.h"

namespace engine {

// Glyphs of one font face rasterised on first use into a one-channel GL texture, so the atlas
// holds exactly the characters the game's texts show, at the pixel sizes they show them. A
// font that cannot be opened logs one warning; every glyph then reads as not found and the
// drawer shows boxes where the text would be.
class FontAtlas {
public:
    struct Glyph {
        bool found = false;       // false: draw a box of width `advance`
        float advance = 0;        // pixels to the next pen position
        float left = 0, top = 0;  // bitmap's offset from the pen, y up from the baseline
        float width = 0, height = 0;
        Vec2 uv0, uv1;  // lower-left and upper-right corners in the texture
    };
    struct LineMetrics {
        float ascender = 0, lineHeight = 0;  // pixels
    };

    static constexpr int kAtlasSide = 2048;
    static constexpr int kMinPixels = 4, kMaxPixels = 256;

    // The default font: $RAGRAIL_FONT (face $RAGRAIL_FONT_FACE, default 0) when set, else face 2
    // (Simplified Chinese) of Debian's Noto Sans CJK, found by path.
    static std::string DefaultPath();
    static int DefaultFace();
    // The icon font: $RAGRAIL_ICON_FONT when set, else Debian's Material Icons.
    static std::string IconPath();

    // Needs a current GL context (it makes the texture).
    FontAtlas(const std::string& path, int faceIndex);
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    bool hasFont() const { return face_ != nullptr; }
    unsigned texture() const { return texture_; }
    Glyph Get(char32_t codepoint, int pixelSize);
    LineMetrics Metrics(int pixelSize);
    static int PixelSizeFor(float pixels);  // rounded and clamped to what the atlas keeps
    // Starts a frame: a full atlas is emptied here (never during a frame, so quads already
    // queued keep their texture coordinates).
    void BeginFrame();
    size_t glyphCount() const { return glyphs_.size(); }

private:
    bool SetSize(int pixelSize);
    Glyph Rasterise(char32_t codepoint, int pixelSize);
    bool Place(int width, int height, int& x, int& y);
    void ClearTexture();

    void* library_ = nullptr;  // FT_Library
    void* face_ = nullptr;     // FT_Face
    unsigned texture_ = 0;
    int currentSize_ = 0;
    int shelfX_ = 1, shelfY_ = 1, shelfHeight_ = 0;
    bool full_ = false;
    std::unordered_map<uint64_t, Glyph> glyphs_;
    std::unordered_map<int, LineMetrics> metrics_;
};

}  // namespace engine
