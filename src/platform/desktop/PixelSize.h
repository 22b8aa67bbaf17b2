#pragma once

namespace engine {

// A width and height in pixels (or in window points, where the window says so).
struct PixelSize {
    int width = 0;
    int height = 0;

    bool operator==(const PixelSize&) const = default;
};

}  // namespace engine
