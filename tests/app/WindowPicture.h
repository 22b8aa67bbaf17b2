#pragma once
// Reading the window game's screenshots in tests: the PNG's pixels and what a pixel's colour says.
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/math/Color.h"

namespace {

namespace fs = std::filesystem;
using engine::Color;

struct Rgb {
    int r = 0, g = 0, b = 0;
    int operator[](int i) const { return i == 0 ? r : i == 1 ? g : b; }
};

struct Png {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;

    static Png Load(const fs::path& path) {
        Png png;
        int channels = 0;
        unsigned char* data = stbi_load(path.c_str(), &png.width, &png.height, &channels, 3);
        if (!data) return {};
        png.rgb.assign(data, data + static_cast<size_t>(png.width) * static_cast<size_t>(png.height) * 3);
        stbi_image_free(data);
        return png;
    }
    bool Inside(int x, int yFromTop) const { return x >= 0 && yFromTop >= 0 && x < width && yFromTop < height; }
    Rgb At(int x, int yFromTop) const {
        const unsigned char* p =
            rgb.data() + (static_cast<size_t>(yFromTop) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
        return {p[0], p[1], p[2]};
    }
};

inline int Channel(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
inline int Distance(Rgb p, Color c) {
    return std::max({std::abs(p.r - Channel(c.r)), std::abs(p.g - Channel(c.g)), std::abs(p.b - Channel(c.b))});
}

// The sky is its material's colour above and pales toward white lower down: a pixel on that
// ramp is sky, anything else is something drawn over it.
inline bool OnSkyRamp(Rgb p, Color sky) {
    for (int step = 0; step <= 20; ++step)
        if (Distance(p, Color::Lerp(sky, Color::white(), static_cast<float>(step) / 20.0f)) <= 6) return true;
    return false;
}

// A lit shade of a material colour: the light scales its channels alike (give or take the
// sun's warmth), so the pixel is the colour times one factor.
inline bool LitShadeOf(Rgb p, Color c) {
    const float channels[3] = {c.r * 255, c.g * 255, c.b * 255};
    const int brightest = static_cast<int>(std::max_element(channels, channels + 3) - channels);
    const float scale = static_cast<float>(p[brightest]) / channels[brightest];
    if (scale < 0.2f) return false;
    for (int i = 0; i < 3; ++i)
        if (std::abs(static_cast<float>(p[i]) - channels[i] * scale) > 32) return false;
    return true;
}

}  // namespace
