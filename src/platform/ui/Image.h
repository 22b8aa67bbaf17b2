#pragma once
#include <string>

#include "platform/core/EnumNames.h"
#include "platform/ui/Graphic.h"

namespace engine {

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

// A sprite (by name) tinted by a colour. A Filled image draws only fillAmount of itself, the
// way progress bars and count-downs do; its whole rect still takes pointer hits.
class Image : public Graphic {
public:
    Image() : Graphic(Color::white()) {}

    const std::string& sprite() const { return sprite_; }
    void SetSprite(std::string name) { sprite_ = std::move(name); }
    ImageType type() const { return type_; }
    void SetType(ImageType type) { type_ = type; }
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod method) { fillMethod_ = method; }
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);  // clamped to [0,1]; NaN logs one error and is ignored

    // Sizes the rect to the sprite's pixel size (SpriteSizes), with the anchors drawn together at
    // anchorMin so the size holds whatever the parent. Without a RectNode, a sprite or a known
    // size it logs one warning and changes nothing.
    void SetNativeSize();

private:
    std::string sprite_;
    ImageType type_ = ImageType::Simple;
    FillMethod fillMethod_ = FillMethod::Radial360;
    float fillAmount_ = 1;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::ImageType, {engine::ImageType::Simple, "Simple"}, {engine::ImageType::Sliced, "Sliced"},
                  {engine::ImageType::Tiled, "Tiled"}, {engine::ImageType::Filled, "Filled"});
ENGINE_ENUM_NAMES(engine::FillMethod, {engine::FillMethod::Horizontal, "Horizontal"},
                  {engine::FillMethod::Vertical, "Vertical"}, {engine::FillMethod::Radial90, "Radial90"},
                  {engine::FillMethod::Radial180, "Radial180"}, {engine::FillMethod::Radial360, "Radial360"});
