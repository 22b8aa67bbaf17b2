#pragma once
#include <string>

#include "platform/core/EnumNames.h"
#include "platform/ui/Graphic.h"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// Which face a label is drawn in: the CJK text face, or the icon font, whose glyphs sit at
// private-use code points (a button's gear or cart is a one-character label).
enum class TextFont { Text, Icons };

// A label: UTF-8 text in its node's rect, at a font size in canvas units, aligned in the rect.
class Text : public Graphic {
public:
    // The dark grey new labels start with, readable on the default white panels.
    static constexpr Color kDefaultColor{0.196f, 0.196f, 0.196f, 1};

    Text() : Graphic(kDefaultColor) {}

    const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    int fontSize() const { return fontSize_; }
    void SetFontSize(int size);  // at least 1; else one error and no change
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor alignment) { alignment_ = alignment; }
    TextFont font() const { return font_; }
    void SetFont(TextFont font) { font_ = font; }

private:
    std::string text_;
    int fontSize_ = 14;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    TextFont font_ = TextFont::Text;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::TextAnchor, {engine::TextAnchor::UpperLeft, "UpperLeft"},
                  {engine::TextAnchor::UpperCenter, "UpperCenter"}, {engine::TextAnchor::UpperRight, "UpperRight"},
                  {engine::TextAnchor::MiddleLeft, "MiddleLeft"}, {engine::TextAnchor::MiddleCenter, "MiddleCenter"},
                  {engine::TextAnchor::MiddleRight, "MiddleRight"}, {engine::TextAnchor::LowerLeft, "LowerLeft"},
                  {engine::TextAnchor::LowerCenter, "LowerCenter"}, {engine::TextAnchor::LowerRight, "LowerRight"});
ENGINE_ENUM_NAMES(engine::TextFont, {engine::TextFont::Text, "Text"}, {engine::TextFont::Icons, "Icons"});
