#pragma once
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

// Colour emoji glyphs of the system's emoji font (Noto Color Emoji), each its own RGBA texture
// made on first use. A material asks for one by naming its texture "emoji:U+1F620". A font
// that cannot be opened logs one warning, and every emoji then reads as none (the drawer shows
// the plain round billboard).
class EmojiTextures {
public:
    static constexpr std::string_view kPrefix = "emoji:";

    EmojiTextures();
    ~EmojiTextures();
    EmojiTextures(const EmojiTextures&) = delete;
    EmojiTextures& operator=(const EmojiTextures&) = delete;

    static std::string DefaultPath();  // $RAGRAIL_EMOJI_FONT, else the Debian package's file

    // The texture for a material texture name such as "emoji:U+1F620"; 0 for a name that is not
    // an emoji, a code point the font lacks or no font. A bad name is logged once.
    unsigned Texture(const std::string& textureName);

    // The code point a texture name names, or 0 when it names none.
    static char32_t CodePoint(std::string_view textureName);

private:
    unsigned Rasterise(char32_t codepoint);

    void* library_ = nullptr;
    void* face_ = nullptr;
    std::unordered_map<std::string, unsigned> textures_;
};

}  // namespace engine
