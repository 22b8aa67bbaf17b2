/*
 * Decodes UTF-8 labels into code points and breaks them into lines greedily against a width limit,
 * measuring with the caller's advance function. Wrap cuts the text at newlines and gives each
 * piece to WrapParagraph. That fills a line until the next character would overflow, then ends it
 * at the last break opportunity or, lacking one, right there. Widths are measured again after
 * trimming, so spaces dropped at a break do not count.
 */
#include "platform/desktop/TextLayout.h"

namespace engine {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

float Width(const std::u32string& s, const TextLayout::Advance& advance) {
    float w = 0;
    for (char32_t c : s) w += advance(c);
    return w;
}

// A string of spaces alone finds npos and is emptied from either side.
void TrimSpaces(std::u32string& s, bool front) {
    if (front) {
        const size_t first = s.find_first_not_of(U' ');
        s.erase(0, first == std::u32string::npos ? s.size() : first);
    } else {
        const size_t last = s.find_last_not_of(U' ');
        s.erase(last == std::u32string::npos ? 0 : last + 1);
    }
}

// Lines of one paragraph (no newlines inside).
void WrapParagraph(const std::u32string& text, float maxWidth, const TextLayout::Advance& advance,
                   std::vector<TextLine>& out) {
    std::u32string line;
    float width = 0;
    size_t breakAt = 0;  // line[0, breakAt) may end a line; 0: no opportunity yet
    for (char32_t c : text) {
        const float w = advance(c);
        // A space never forces a break: it may hang past the edge, since trimming removes it if
        // the line ends there. The empty-line check keeps a character wider than maxWidth from
        // pushing out an empty line first.
        if (maxWidth > 0 && !line.empty() && width + w > maxWidth && c != U' ') {
            std::u32string rest;
            // With every advance 1 and maxWidth 5, "ab cdef" overflows at 'e' with breakAt 3: "ab"
            // goes out and "cd" moves down to be joined by "ef". If c itself may start a line,
            // rest stays empty and the cut falls right before c.
            if (breakAt > 0 && !TextLayout::BreaksAnywhere(c)) {
                rest = line.substr(breakAt);
                line.erase(breakAt);
            }
            TrimSpaces(line, false);
            out.push_back({line, Width(line, advance)});
            TrimSpaces(rest, true);
            line = rest;
            width = Width(line, advance);
            breakAt = 0;
        }
        // Such a character offers a break on both sides, before it here and after it below; a
        // space offers one only after itself.
        if (TextLayout::BreaksAnywhere(c) && !line.empty()) breakAt = line.size();
        line.push_back(c);
        width += w;
        if (c == U' ' || TextLayout::BreaksAnywhere(c)) breakAt = line.size();
    }
    TrimSpaces(line, false);
    out.push_back({line, Width(line, advance)});
}

}  // namespace

std::u32string TextLayout::DecodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        // Continuation bytes expected after this lead byte: 0xC3 gives 1, 0xE2 gives 2, 0xF0 gives
        // 3, and a stray 0x80 gives -1.
        const int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
        if (extra == 0) {
            out.push_back(b);
            ++i;
            continue;
        }
        // i + extra is the index of the sequence's last byte, so a label cut in mid-character is
        // caught before reading past its end.
        if (extra < 0 || i + static_cast<size_t>(extra) >= text.size()) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        // The mask is 0x1F, 0x0F or 0x07 for 1, 2 or 3 extra bytes. 0xC3 0xA9 starts as 3 and
        // becomes 3 * 64 + 0x29 = 0xE9.
        char32_t c = b & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((next & 0xC0) != 0x80) ok = false;
            c = (c << 6) | (next & 0x3F);
        }
        if (!ok) {
            out.push_back(kReplacement);
            // Steps one byte, not the whole sequence, so a valid character right after a broken
            // lead byte is still decoded.
            ++i;
            continue;
        }
        out.push_back(c);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

bool TextLayout::BreaksAnywhere(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

std::vector<TextLine> TextLayout::Wrap(const std::u32string& text, float maxWidth, const Advance& advance) {
    std::vector<TextLine> lines;
    size_t start = 0;
    while (true) {
        const size_t newline = text.find(U'\n', start);
        // Empty pieces count too: "a\n" gives two lines, the second empty, and empty text gives
        // one.
        WrapParagraph(text.substr(start, newline == std::u32string::npos ? std::u32string::npos : newline - start),
                      maxWidth, advance, lines);
        if (newline == std::u32string::npos) break;
        start = newline + 1;
    }
    return lines;
}

}  // namespace engine
