/*
 * Copies the GL back buffer into a tightly packed RGB image and saves such an image as a PNG. A
 * size without area gives a 0 x 0 image, which WritePng refuses, so a capture can be passed
 * straight on and one result tested.
 */
#include "platform/desktop/Screenshot.h"

#include <GL/glew.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstring>

#include "platform/core/Log.h"

namespace engine {

RgbImage Screenshot::CaptureBackBuffer(PixelSize size) {
    RgbImage image;
    if (size.width <= 0 || size.height <= 0) return image;
    image.width = size.width;
    image.height = size.height;
    const size_t row = static_cast<size_t>(size.width) * 3;
    std::vector<unsigned char> bottomUp(row * static_cast<size_t>(size.height));
    glReadBuffer(GL_BACK);
    // Rows here are exactly width * 3 bytes. GL's default alignment of 4 would pad a 5-pixel row
    // from 15 to 16 bytes, skewing the picture and writing past the end of the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.width, size.height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
    // GL counts rows from the bottom; image files from the top.
    image.pixels.resize(bottomUp.size());
    // With height 4, y = 0 copies source row 3 and y = 3 copies row 0.
    for (int y = 0; y < size.height; ++y)
        std::memcpy(image.pixels.data() + static_cast<size_t>(y) * row,
                    bottomUp.data() + static_cast<size_t>(size.height - 1 - y) * row, row);
    return image;
}

bool Screenshot::WritePng(const std::string& path, const RgbImage& image) {
    if (image.width <= 0 || image.height <= 0) {
        Log::Error("Screenshot: nothing to write to " + path + " (empty frame)");
        return false;
    }
    if (!stbi_write_png(path.c_str(), image.width, image.height, 3, image.pixels.data(), image.width * 3)) {
        Log::Error("Screenshot: cannot write " + path);
        return false;
    }
    Log::Info("Screenshot: wrote " + path + " (" + std::to_string(image.width) + " x " + std::to_string(image.height) +
              ")");
    return true;
}

}  // namespace engine
