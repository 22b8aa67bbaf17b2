/*
 * Assembles UI objects in code, each call adding one widget under a given parent. Box is the
 * common step that makes the child with its rect; ImageIn and TextIn add a graphic to it, and
 * ButtonIn combines the two. RootCanvas makes the top object such widgets can hang from.
 */
#include "platform/ui/UiBuilder.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectNode.h"

namespace engine {

Canvas* UiBuilder::RootCanvas(World& world, const std::string& name, int sortingOrder, bool persistent) {
    GameObject* object = world.CreateGameObject(name);
    object->SetLayer(5);  // UI
    Canvas* canvas = object->AddComponent<Canvas>();
    canvas->SetSortingOrder(sortingOrder);
    CanvasScaler* scaler = object->AddComponent<CanvasScaler>();
    scaler->SetUiScaleMode(CanvasScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({720, 1280});
    scaler->SetMatchWidthOrHeight(0.5f);
    object->AddComponent<GraphicRaycaster>();
    if (persistent) world.DontDestroyOnLoad(object);
    return canvas;
}

GameObject* UiBuilder::Box(SceneNode& parent, const std::string& name, const RectLayout& layout) {
    GameObject* object = parent.gameObject().world().CreateGameObject(name, &parent);
    // The same layer as the root canvas, set on each child explicitly.
    object->SetLayer(5);
    object->AddComponent<RectNode>()->SetLayout(layout);
    return object;
}

Image* UiBuilder::ImageIn(SceneNode& parent, const std::string& name, const RectLayout& layout, Color color) {
    Image* image = Box(parent, name, layout)->AddComponent<Image>();
    image->SetColor(color);
    return image;
}

Text* UiBuilder::TextIn(SceneNode& parent, const std::string& name, const RectLayout& layout, const std::string& text,
                        int fontSize, Color color, TextAnchor alignment) {
    Text* label = Box(parent, name, layout)->AddComponent<Text>();
    label->SetText(text);
    // A size below 1 is refused with an error, leaving the label at its initial 14.
    label->SetFontSize(fontSize);
    label->SetColor(color);
    label->SetAlignment(alignment);
    // A tap on a button's text must land on the image behind it, not on the label.
    label->SetRaycastTarget(false);
    return label;
}

Button* UiBuilder::ButtonIn(SceneNode& parent, const std::string& name, const RectLayout& layout, Color color,
                            const std::string& label, int fontSize, Color labelColor) {
    // The Button sits on the image's own object, while the label is a child stretched over it.
    Image* image = ImageIn(parent, name, layout, color);
    Button* button = image->gameObject().AddComponent<Button>();
    TextIn(image->transform(), "Label", RectLayout::Stretch(), label, fontSize, labelColor);
    return button;
}

// One value serves as both anchors and the pivot. At({0.5, 0.18}, {520, 96}) centres the rect
// across the parent and puts the point 18% up its height on the parent's 18% line.
RectLayout UiBuilder::At(Vec2 anchor, Vec2 size, Vec2 offset) { return {anchor, anchor, anchor, offset, size}; }

}  // namespace engine
