/*
 * Blends colors, parses them from hex text and formats them for logs. FromHex gathers channels in
 * a local array and assigns out only after every digit pair has parsed.
 */
#include "platform/math/Color.h"

#include <cstdio>

#include "platform/math/Mathf.h"

namespace engine {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Channel from two hex digits at text[i], or -1.
int HexByte(std::string_view text, size_t i) {
    int hi = HexDigit(text[i]);
    int lo = HexDigit(text[i + 1]);
    return hi < 0 || lo < 0 ? -1 : hi * 16 + lo;
}

}  // namespace

Color Color::Lerp(Color from, Color to, float t) {
    t = Mathf::Clamp01(t);
    return from + (to - from) * t;
}

bool Color::FromHex(std::string_view text, Color& out) {
    if (text.empty() || text[0] != '#' || (text.size() != 7 && text.size() != 9)) return false;
    float channels[4] = {1, 1, 1, 1};
    // Pair c starts at c * 2 + 1, so 7 characters give three channels and leave alpha at 1, while
    // 9 give four. The length check above rules out a half pair.
    for (size_t c = 0; c * 2 + 1 < text.size(); ++c) {
        int v = HexByte(text, 1 + c * 2);
        if (v < 0) return false;
        channels[c] = static_cast<float>(v) / 255.0f;
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

std::string Color::ToString() const {
    // Huge channel values are cut to fit the buffer, still terminated.
    char buf[112];
    std::snprintf(buf, sizeof buf, "RGBA(%.3f, %.3f, %.3f, %.3f)", r, g, b, a);
    return buf;
}

}  // namespace engine
