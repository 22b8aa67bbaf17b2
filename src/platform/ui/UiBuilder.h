#pragma once
#include <string>

#include "platform/math/Color.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/Text.h"

namespace engine {

class Button;
class Canvas;
class GameObject;
class Image;
class SceneNode;
class World;

// Screens built in code rather than from a template (the views an SDK draws, small overlays):
// the same widgets a template would give, with their rects in one call each.
class UiBuilder {
public:
    // A touchable root canvas, scaled from a 720 × 1280 layout to the screen, kept across scene
    // loads when `persistent`.
    static Canvas* RootCanvas(World& world, const std::string& name, int sortingOrder, bool persistent);
    // A child node with this rect.
    static GameObject* Box(SceneNode& parent, const std::string& name, const RectLayout& layout);
    static Image* ImageIn(SceneNode& parent, const std::string& name, const RectLayout& layout, Color color);
    static Text* TextIn(SceneNode& parent, const std::string& name, const RectLayout& layout, const std::string& text,
                        int fontSize, Color color, TextAnchor alignment = TextAnchor::MiddleCenter);
    // An image that clicks, with a centred label.
    static Button* ButtonIn(SceneNode& parent, const std::string& name, const RectLayout& layout, Color color,
                            const std::string& label, int fontSize, Color labelColor);

    // A rect of `size` whose pivot sits at `anchor` of the parent, moved by `offset`.
    static RectLayout At(Vec2 anchor, Vec2 size, Vec2 offset = {});
};

}  // namespace engine
