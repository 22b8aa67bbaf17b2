#pragma once
#include <string>
#include <vector>

#include "platform/desktop/PixelSize.h"

namespace engine {

// A frame read back from the GL, rows from the top as image files keep them, 3 bytes a pixel.
struct RgbImage {
    int width = 0, height = 0;
    std::vector<unsigned char> pixels;

    const unsigned char* At(int x, int y) const {  // y from the top
        return pixels.data() + (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
    }
};

class Screenshot {
public:
    // Reads the back buffer of the current context (call before the swap: after it the back
    // buffer's contents are undefined).
    static RgbImage CaptureBackBuffer(PixelSize size);
    // False, after one error line naming the file, when it cannot be written.
    static bool WritePng(const std::string& path, const RgbImage& image);
};

}  // namespace engine
