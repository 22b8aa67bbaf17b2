/*
 * Turns texture names such as "emoji:U+1F620" into GL textures holding one colour glyph each.
 * Texture looks in its cache first; on a miss CodePoint reads the name and Rasterise loads the
 * glyph through FreeType, converts its pixels and uploads them. Id 0 stands for no picture and is
 * cached like a real id. Making and deleting textures needs a current GL context, so the object
 * has to be destroyed while that context still exists.
 */
#include "platform/desktop/EmojiTextures.h"

#include <GL/glew.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdlib>
#include <vector>

#include "platform/core/Log.h"

namespace engine {

namespace {

// The header stores FreeType's handles as void*, which spares its users the FreeType headers;
// these two cast them back.
FT_Library Lib(void* p) { return static_cast<FT_Library>(p); }
FT_Face Face(void* p) { return static_cast<FT_Face>(p); }

}  // namespace

std::string EmojiTextures::DefaultPath() {
    // A variable that is set but empty counts as not set.
    if (const char* env = std::getenv("RAGRAIL_EMOJI_FONT"); env && *env) return env;
    return "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
}

// Does not fail outright: when FreeType or the font is not available, face_ stays null and Texture
// answers 0. The library handle is kept even without a face, for the destructor to release.
EmojiTextures::EmojiTextures() {
    const std::string path = DefaultPath();
    FT_Library lib = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&lib) != 0) {
        Log::Warning("Emoji: FreeType did not start; emojis show as plain discs");
    } else if (FT_New_Face(lib, path.c_str(), 0, &face) != 0) {
        Log::Warning("Emoji: cannot open " + path +
                     " (install fonts-noto-color-emoji, or set RAGRAIL_EMOJI_FONT); "
                     "emojis show as plain discs");
        face = nullptr;
    } else if (face->num_fixed_sizes > 0) {
        FT_Select_Size(face, 0);  // a bitmap colour font: its strikes are its only sizes
    } else {
        // Width 0 means the same as the height, so this asks for 128 x 128 pixels.
        FT_Set_Pixel_Sizes(face, 0, 128);
    }
    library_ = lib;
    face_ = face;
}

EmojiTextures::~EmojiTextures() {
    // Cached misses have id 0 and own no texture. Further down the face goes before the library,
    // because closing the library also destroys its faces.
    for (const auto& [name, id] : textures_)
        if (id) glDeleteTextures(1, &id);
    if (face_) FT_Done_Face(Face(face_));
    if (library_) FT_Done_FreeType(Lib(library_));
}

// "emoji:U+1F620" loses the prefix and the "U+", and "1F620" read as hex gives 128544. The "U+"
// may be left out. Trailing text, as in a sequence of several code points, gives 0, as does a
// value above 0x10FFFF.
char32_t EmojiTextures::CodePoint(std::string_view name) {
    if (!name.starts_with(kPrefix)) return 0;
    name.remove_prefix(kPrefix.size());
    if (name.starts_with("U+") || name.starts_with("u+")) name.remove_prefix(2);
    uint32_t value = 0;
    const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), value, 16);
    if (ec != std::errc() || end != name.data() + name.size() || value == 0 || value > 0x10FFFF) return 0;
    return static_cast<char32_t>(value);
}

unsigned EmojiTextures::Texture(const std::string& name) {
    if (auto it = textures_.find(name); it != textures_.end()) return it->second;
    const char32_t code = CodePoint(name);
    if (!code) Log::Warning("Emoji: the texture name \"" + name + "\" names no code point (write emoji:U+1F620)");
    const unsigned id = code && face_ ? Rasterise(code) : 0;
    // Zero is stored too, so a bad name or missing glyph is neither looked up in the font nor
    // logged a second time.
    textures_.emplace(name, id);
    return id;
}

// The glyph's BGRA bitmap, premultiplied as FreeType gives it, turned to straight RGBA rows
// bottom-up for GL.
unsigned EmojiTextures::Rasterise(char32_t codepoint) {
    FT_Face face = Face(face_);
    const FT_UInt index = FT_Get_Char_Index(face, codepoint);
    if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_COLOR) != 0) {
        Log::Warning("Emoji: the font has no glyph for U+" + std::to_string(static_cast<uint32_t>(codepoint)));
        return 0;
    }
    // A glyph from a bitmap strike is ready to read; an outline has to be rendered first.
    if (face->glyph->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0)
        return 0;
    const FT_Bitmap& bm = face->glyph->bitmap;
    const int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
    // Rendering a plain outline gives grey coverage rather than BGRA, so such a glyph ends here
    // without a texture.
    if (w <= 0 || h <= 0 || bm.pixel_mode != FT_PIXEL_MODE_BGRA) return 0;
    std::vector<unsigned char> rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    for (int y = 0; y < h; ++y) {
        // Rows are pitch bytes apart, which may be more than w * 4.
        const unsigned char* row = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
        // Flips the rows: in a bitmap 128 high, row 0 is written to row 127.
        unsigned char* out = rgba.data() + static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) * 4;
        for (int x = 0; x < w; ++x) {
            const ptrdiff_t at = static_cast<ptrdiff_t>(x) * 4;
            const unsigned char b = row[at], g = row[at + 1], r = row[at + 2], a = row[at + 3];
            // Undoes the premultiplication: colour 64 at alpha 128 becomes 64 * 255 / 128 = 127.
            // The min holds a colour larger than its alpha at 255, and alpha 0 skips the division.
            auto straight = [a](unsigned char c) {
                return a ? static_cast<unsigned char>(std::min(255, c * 255 / a)) : c;
            };
            out[at] = straight(r);
            out[at + 1] = straight(g);
            out[at + 2] = straight(b);
            out[at + 3] = a;
        }
    }
    unsigned id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // No mipmaps are uploaded, and GL's default minifying filter would need them for the texture
    // to be complete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return id;
}

}  // namespace engine
