/*
 * Rasterises the glyphs of one font face on demand and packs them into a single one-channel GL
 * texture. Get answers from a cache keyed by code point and pixel size; on a miss Rasterise
 * renders the glyph, Place finds room on a shelf and the bitmap is uploaded there. When Place runs
 * out of room it sets full_, and the next BeginFrame empties texture and cache together.
 * BeginFrame therefore has to run before a frame's first Get, and GL calls need the context to be
 * current.
 */
#include "platform/desktop/FontAtlas.h"

#include <GL/glew.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/core/Log.h"

namespace engine {

namespace {

FT_Library Lib(void* p) { return static_cast<FT_Library>(p); }
FT_Face Face(void* p) { return static_cast<FT_Face>(p); }
// FreeType gives these distances in 1/64 pixel, so 640 is 10 pixels.
float Pixels26(FT_Pos v) { return static_cast<float>(v) / 64.0f; }

}  // namespace

std::string FontAtlas::DefaultPath() {
    if (const char* env = std::getenv("RAGRAIL_FONT"); env && *env) return env;
    for (const char* p :
         {"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", "/usr/share/fonts/noto-cjk/NotoSansCJK-Regular.ttc",
          "/usr/share/fonts/google-noto-cjk/NotoSansCJK-Regular.ttc"}) {
        // With an error_code, exists() reports a failed lookup as false instead of throwing.
        std::error_code ec;
        if (std::filesystem::exists(p, ec)) return p;
    }
    // Returned although it was not found, so that the constructor's warning has a path to name.
    return "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
}

std::string FontAtlas::IconPath() {
    if (const char* env = std::getenv("RAGRAIL_ICON_FONT"); env && *env) return env;
    return "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf";
}

// The face variable counts only together with RAGRAIL_FONT, since an index belongs to a particular
// file. Text that is no number reads as face 0.
int FontAtlas::DefaultFace() {
    if (const char* env = std::getenv("RAGRAIL_FONT"); env && *env) {
        const char* face = std::getenv("RAGRAIL_FONT_FACE");
        return face ? std::atoi(face) : 0;
    }
    return 2;  // Noto Sans CJK SC: the face whose shapes fit the game's Chinese labels
}

FontAtlas::FontAtlas(const std::string& path, int faceIndex) {
    FT_Library lib = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&lib) != 0) {
        Log::Warning("Font: FreeType did not start; texts show as boxes");
    } else if (FT_New_Face(lib, path.c_str(), faceIndex, &face) != 0) {
        Log::Warning("Font: cannot open face " + std::to_string(faceIndex) + " of " + path +
                     " (install fonts-noto-cjk, or set RAGRAIL_FONT); texts show as boxes");
        face = nullptr;
    }
    library_ = lib;
    face_ = face;
    // Made even without a font, so texture() names a real texture in either case.
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    ClearTexture();
}

FontAtlas::~FontAtlas() {
    glDeleteTextures(1, &texture_);
    if (face_) FT_Done_Face(Face(face_));
    if (library_) FT_Done_FreeType(Lib(library_));
}

// Allocates the storage again under the same texture id. Zeroed texels keep the gaps between
// glyphs blank when filtering reads them, and the shelves start at 1 to leave a blank edge.
void FontAtlas::ClearTexture() {
    const std::vector<unsigned char> zeros(static_cast<size_t>(kAtlasSide) * kAtlasSide, 0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlasSide, kAtlasSide, 0, GL_RED, GL_UNSIGNED_BYTE, zeros.data());
    shelfX_ = shelfY_ = 1;
    shelfHeight_ = 0;
    full_ = false;
}

void FontAtlas::BeginFrame() {
    if (!full_) return;
    Log::Info("Font: glyph atlas full; starting it again with the glyphs of this frame");
    // The cached glyphs hold texture coordinates into the old contents, so they must go with them.
    // The line metrics do not depend on the atlas and stay.
    glyphs_.clear();
    ClearTexture();
}

int FontAtlas::PixelSizeFor(float pixels) {
    // Written as a negation so that NaN also takes this path. Otherwise 17.6 gives 18, 2 gives 4
    // and 1000 gives 256.
    if (!(pixels > 0)) return kMinPixels;
    return std::clamp(static_cast<int>(std::lround(pixels)), kMinPixels, kMaxPixels);
}

bool FontAtlas::SetSize(int pixelSize) {
    if (!face_) return false;
    // The face holds one size at a time, so currentSize_ saves a FreeType call when glyphs of the
    // same size follow each other.
    if (currentSize_ == pixelSize) return true;
    if (FT_Set_Pixel_Sizes(Face(face_), 0, static_cast<FT_UInt>(pixelSize)) != 0) return false;
    currentSize_ = pixelSize;
    return true;
}

FontAtlas::LineMetrics FontAtlas::Metrics(int pixelSize) {
    if (auto it = metrics_.find(pixelSize); it != metrics_.end()) return it->second;
    LineMetrics m{0.8f * static_cast<float>(pixelSize), 1.2f * static_cast<float>(pixelSize)};
    if (SetSize(pixelSize)) {
        const FT_Size_Metrics& sm = Face(face_)->size->metrics;
        m = {Pixels26(sm.ascender), Pixels26(sm.height)};
    }
    metrics_[pixelSize] = m;
    return m;
}

FontAtlas::Glyph FontAtlas::Get(char32_t codepoint, int pixelSize) {
    // The size fills the low 16 bits and the code point the bits above, so 'A' (65) at 20 pixels
    // gives 65 * 65536 + 20 = 4259860. Sizes from PixelSizeFor end at 256 and cannot reach the
    // code point's bits.
    const uint64_t key = (static_cast<uint64_t>(codepoint) << 16) | static_cast<uint64_t>(pixelSize);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    Glyph g = Rasterise(codepoint, pixelSize);
    // A glyph that did not fit this frame is not kept, so it is drawn once the atlas restarts.
    if (!g.found && full_ && hasFont()) return g;
    glyphs_.emplace(key, g);
    return g;
}

FontAtlas::Glyph FontAtlas::Rasterise(char32_t codepoint, int pixelSize) {
    Glyph g;
    // Box measures for a glyph that cannot be drawn: at 20 pixels, an advance of 12, a width of
    // 9.6 and a height of 14. The early returns below hand these back with found still false.
    g.advance = 0.6f * static_cast<float>(pixelSize);
    g.width = g.advance * 0.8f;
    g.height = 0.7f * static_cast<float>(pixelSize);
    if (!SetSize(pixelSize)) return g;
    FT_Face face = Face(face_);
    const FT_UInt index = FT_Get_Char_Index(face, codepoint);
    if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0 ||
        FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0)
        return g;
    const FT_Bitmap& bm = face->glyph->bitmap;
    // Set before room is sought, so a glyph that does not fit still moves the pen by its true
    // advance.
    g.advance = Pixels26(face->glyph->advance.x);
    const int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
    int x = 0, y = 0;
    // A space has an empty bitmap: it takes no room in the atlas and counts as found, with zero
    // size and a real advance.
    if (w > 0 && h > 0) {
        if (!Place(w, h, x, y)) return g;
        std::vector<unsigned char> rows(static_cast<size_t>(w) * static_cast<size_t>(h));
        // Copies row by row because the bitmap's pitch may differ from w, while the upload expects
        // tightly packed rows.
        for (int r = 0; r < h; ++r)
            std::copy_n(bm.buffer + static_cast<std::ptrdiff_t>(r) * bm.pitch, w,
                        rows.begin() + static_cast<std::ptrdiff_t>(r) * w);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, GL_RED, GL_UNSIGNED_BYTE, rows.data());
    }
    constexpr float side = static_cast<float>(kAtlasSide);
    g.found = true;
    g.left = static_cast<float>(face->glyph->bitmap_left);
    g.top = static_cast<float>(face->glyph->bitmap_top);
    g.width = static_cast<float>(w);
    g.height = static_cast<float>(h);
    // Row 0 of the bitmap is the glyph's top: the lower-left corner samples its last row.
    g.uv0 = {static_cast<float>(x) / side, static_cast<float>(y + h) / side};
    // A 10 x 12 bitmap placed at (1, 1) gets uv0 = (1, 13) / 2048 and uv1 = (11, 1) / 2048.
    g.uv1 = {static_cast<float>(x + w) / side, static_cast<float>(y) / side};
    return g;
}

// Fills the texture in shelves: glyphs go left to right, and a new shelf starts below the tallest
// glyph of the last one. x and y are written only on success.
bool FontAtlas::Place(int width, int height, int& x, int& y) {
    // Too big even for an empty atlas, so full_ is left alone: starting again would not help.
    if (width + 2 > kAtlasSide || height + 2 > kAtlasSide) return false;
    // At shelfX_ 1950 a glyph 100 wide would need 2051 texels, so it opens the next shelf.
    if (shelfX_ + width + 1 > kAtlasSide) {
        shelfY_ += shelfHeight_ + 1;
        shelfX_ = 1;
        shelfHeight_ = 0;
    }
    if (shelfY_ + height + 1 > kAtlasSide) {
        // Stays set until BeginFrame. Until then a lower glyph may still find room on this shelf.
        full_ = true;
        return false;
    }
    x = shelfX_;
    y = shelfY_;
    // The extra texel keeps linear filtering from mixing in the neighbouring glyph.
    shelfX_ += width + 1;
    shelfHeight_ = std::max(shelfHeight_, height);
    return true;
}

}  // namespace engine
