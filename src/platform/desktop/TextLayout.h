#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One laid-out line of a label: its code points and its width in pixels.
struct TextLine {
    std::u32string glyphs;
    float width = 0;
};

// Breaks a label into lines that fit a width: at newlines, after spaces, and around CJK
// characters (which may break anywhere); a word wider than the line breaks between characters.
// Pure: glyph advances come from the caller, so it needs no font.
class TextLayout {
public:
    using Advance = std::function<float(char32_t)>;

    // Malformed UTF-8 reads as U+FFFD, one per bad byte, so a bad label still shows where it is.
    static std::u32string DecodeUtf8(std::string_view text);
    // maxWidth <= 0: no wrapping, only newlines break.
    static std::vector<TextLine> Wrap(const std::u32string& text, float maxWidth, const Advance& advance);
    static bool BreaksAnywhere(char32_t c);  // CJK ideographs, kana, hangul, full-width forms
};

}  // namespace engine
