/*
 * Turns a screen size into pixels per canvas unit, either a fixed factor or one derived from the
 * reference resolution. The setters keep the factor and both reference sides above zero, because
 * ScaleFactorFor divides by those sides.
 */
#include "platform/ui/CanvasScaler.h"

#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/math/Mathf.h"

namespace engine {

void CanvasScaler::SetScaleFactor(float factor) {
    if (!(factor > 0)) {
        Log::Error("CanvasScaler \"" + gameObject().name + "\": scale factor " + std::to_string(factor) +
                   " is not positive; keeping " + std::to_string(scaleFactor_));
        return;
    }
    scaleFactor_ = factor;
}

void CanvasScaler::SetReferenceResolution(Vec2 pixels) {
    if (!(pixels.x > 0 && pixels.y > 0)) {
        Log::Error("CanvasScaler \"" + gameObject().name + "\": reference resolution " + pixels.ToString() +
                   " is not positive; keeping " + reference_.ToString());
        return;
    }
    reference_ = pixels;
}

void CanvasScaler::SetMatchWidthOrHeight(float match) { match_ = Mathf::Clamp01(match); }

float CanvasScaler::ScaleFactorFor(Vec2 screenPixels) const {
    if (mode_ == CanvasScaleMode::ConstantPixelSize) return scaleFactor_;
    // Blending logarithms gives a weighted geometric mean. A 1600x600 screen against 800x600 gives
    // logs 1 and 0, so match 0.5 yields 2^0.5, about 1.41, where blending the plain ratios would
    // give 1.5.
    const float logWidth = std::log2(screenPixels.x / reference_.x);
    const float logHeight = std::log2(screenPixels.y / reference_.y);
    return std::exp2(Mathf::LerpUnclamped(logWidth, logHeight, match_));
}

}  // namespace engine
