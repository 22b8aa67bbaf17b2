#pragma once
#include "platform/core/Component.h"
#include "platform/core/EnumNames.h"
#include "platform/math/Vec2.h"

namespace engine {

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

// Sits on a root canvas and decides how many screen pixels a canvas unit is. ConstantPixelSize
// uses scaleFactor; ScaleWithScreenSize scales a layout authored at referenceResolution to the
// screen, matching its width (0), its height (1) or a blend between, in log space so that a
// screen twice as wide and half as tall at 0.5 keeps scale 1.
class CanvasScaler : public Behaviour {
public:
    CanvasScaleMode uiScaleMode() const { return mode_; }
    void SetUiScaleMode(CanvasScaleMode mode) { mode_ = mode; }
    float scaleFactor() const { return scaleFactor_; }
    void SetScaleFactor(float factor);  // must be positive
    Vec2 referenceResolution() const { return reference_; }
    void SetReferenceResolution(Vec2 pixels);  // both sides positive
    float matchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float match);  // clamped to [0,1]

    float ScaleFactorFor(Vec2 screenPixels) const;

private:
    CanvasScaleMode mode_ = CanvasScaleMode::ConstantPixelSize;
    float scaleFactor_ = 1;
    Vec2 reference_{800, 600};
    float match_ = 0;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::CanvasScaleMode, {engine::CanvasScaleMode::ConstantPixelSize, "ConstantPixelSize"},
                  {engine::CanvasScaleMode::ScaleWithScreenSize, "ScaleWithScreenSize"});
