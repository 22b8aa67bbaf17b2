#pragma once
#include <string>
#include <string_view>

namespace engine {

// Linear RGBA, each channel nominally in [0,1] (arithmetic does not clamp). == is exact.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    static Color Lerp(Color from, Color to, float t);  // every channel, t clamped to [0,1]
    // Reads "#RRGGBB" or "#RRGGBBAA" (hex digits in either case; missing alpha means opaque).
    // Returns false and leaves out untouched on anything else; the caller knows where the text
    // came from, so it writes the error line.
    static bool FromHex(std::string_view text, Color& out);
    std::string ToString() const;  // "RGBA(r, g, b, a)" with three decimals, for log lines

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    // The warm yellow the art was tuned against, not pure (1,1,0).
    static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
};

constexpr Color operator+(Color p, Color q) { return {p.r + q.r, p.g + q.g, p.b + q.b, p.a + q.a}; }
constexpr Color operator-(Color p, Color q) { return {p.r - q.r, p.g - q.g, p.b - q.b, p.a - q.a}; }
constexpr Color operator*(Color p, Color q) { return {p.r * q.r, p.g * q.g, p.b * q.b, p.a * q.a}; }
constexpr Color operator*(Color p, float s) { return {p.r * s, p.g * s, p.b * s, p.a * s}; }
constexpr Color operator*(float s, Color p) { return p * s; }
constexpr Color operator/(Color p, float s) { return {p.r / s, p.g / s, p.b / s, p.a / s}; }
constexpr bool operator==(Color p, Color q) { return p.r == q.r && p.g == q.g && p.b == q.b && p.a == q.a; }
constexpr bool operator!=(Color p, Color q) { return !(p == q); }

}  // namespace engine
