/*
 * Binds the UI components to the names and keys that templates use. RegisterUiContent is the way
 * in and splits the work into layout types and widgets. Every write goes through a setter of the
 * component, not straight into a member, so a value from a template takes the same path as one set
 * by code. Where a range matters, a check is passed as the last argument of the property; a check
 * returns an empty string to accept a value and a message to refuse it.
 */
#include "platform/bindings/UiContent.h"

#include "platform/bindings/FieldChecks.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectNode.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiParticles.h"

namespace engine {

namespace {

// Checks a pair of sizes, since FieldChecks::Above tests a single number. Each side is tested on
// its own and the message of the first bad side is appended: (1920, 0) reports y, while (0, 0)
// reports x only.
std::string CheckReference(Vec2 pixels) {
    const std::string x = FieldChecks::Above(0.0f)(pixels.x), y = FieldChecks::Above(0.0f)(pixels.y);
    return x.empty() && y.empty() ? "" : "both sides of the resolution must be above 0: " + (x.empty() ? y : x);
}

// Adds the keys common to everything drawn as a Graphic. The accessors belong to Graphic, so G has
// to derive from it. Returning the builder lets the caller go on chaining its own keys.
template <class G>
TypeBuilder<G>& GraphicFields(TypeBuilder<G>& builder) {
    return builder.Property("color", &Graphic::color, &Graphic::SetColor)
        .Property("raycastTarget", &Graphic::raycastTarget, &Graphic::SetRaycastTarget);
}

// Registers the types that place, scale and group widgets. Both Canvas and CanvasScaler have a
// "scaleFactor" key; they do not clash, because each key belongs to the type it is registered on.
void RegisterLayout(ComponentRegistry& registry) {
    registry.RegisterComponent<RectNode>("RectNode")
        .Property("anchorMin", &RectNode::anchorMin, &RectNode::SetAnchorMin)
        .Property("anchorMax", &RectNode::anchorMax, &RectNode::SetAnchorMax)
        .Property("pivot", &RectNode::pivot, &RectNode::SetPivot)
        .Property("anchoredPosition", &RectNode::anchoredPosition, &RectNode::SetAnchoredPosition)
        .Property("sizeDelta", &RectNode::sizeDelta, &RectNode::SetSizeDelta);
    registry.RegisterComponent<Canvas>("Canvas")
        .Property("sortingOrder", &Canvas::sortingOrder, &Canvas::SetSortingOrder)
        .Property("overrideSorting", &Canvas::overrideSorting, &Canvas::SetOverrideSorting)
        .Property("scaleFactor", &Canvas::scaleFactor, &Canvas::SetScaleFactor, FieldChecks::Above(0.0f));
    // The reference resolution needs both sides above 0, hence its own check, and the match value
    // runs from 0 to 1 with both ends allowed.
    registry.RegisterComponent<CanvasScaler>("CanvasScaler")
        .Property("uiScaleMode", &CanvasScaler::uiScaleMode, &CanvasScaler::SetUiScaleMode)
        .Property("scaleFactor", &CanvasScaler::scaleFactor, &CanvasScaler::SetScaleFactor, FieldChecks::Above(0.0f))
        .Property("referenceResolution", &CanvasScaler::referenceResolution, &CanvasScaler::SetReferenceResolution,
                  &CheckReference)
        .Property("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight, &CanvasScaler::SetMatchWidthOrHeight,
                  FieldChecks::Between(0.0f, 1.0f));
    registry.RegisterComponent<CanvasGroup>("CanvasGroup")
        .Property("alpha", &CanvasGroup::alpha, &CanvasGroup::SetAlpha, FieldChecks::Between(0.0f, 1.0f))
        .Property("interactable", &CanvasGroup::interactable, &CanvasGroup::SetInteractable)
        .Property("blocksRaycasts", &CanvasGroup::blocksRaycasts, &CanvasGroup::SetBlocksRaycasts)
        .Property("ignoreParentGroups", &CanvasGroup::ignoreParentGroups, &CanvasGroup::SetIgnoreParentGroups);
    // These two have no keys, but must still be registered for a template to name them. The
    // returned builder can be dropped, as the registry has stored the type by then.
    registry.RegisterComponent<GraphicRaycaster>("GraphicRaycaster");
    registry.RegisterComponent<EventSystem>("EventSystem");
}

// Registers the visible and interactive widgets. The three that go through GraphicFields are held
// in variables first, because it takes the builder by non-const reference.
void RegisterWidgets(ComponentRegistry& registry) {
    auto image = registry.RegisterComponent<Image>("Image");
    // "type" names the component in a template, so the image's own type is "imageType".
    GraphicFields(image)
        .Property("sprite", &Image::sprite, &Image::SetSprite)
        .Property("imageType", &Image::type, &Image::SetType)
        .Property("fillMethod", &Image::fillMethod, &Image::SetFillMethod)
        .Property("fillAmount", &Image::fillAmount, &Image::SetFillAmount, FieldChecks::Between(0.0f, 1.0f));
    auto text = registry.RegisterComponent<Text>("Text");
    GraphicFields(text)
        .Property("text", &Text::text, &Text::SetText)
        .Property("fontSize", &Text::fontSize, &Text::SetFontSize, FieldChecks::AtLeast(1))
        .Property("alignment", &Text::alignment, &Text::SetAlignment)
        .Property("font", &Text::font, &Text::SetFont);
    // The count is limited to 1 to 64 and the size to at least 1, whereas the spread is passed on
    // unchecked.
    auto particles = registry.RegisterComponent<UiParticles>("UiParticles");
    GraphicFields(particles)
        .Property("count", &UiParticles::count, &UiParticles::SetCount, FieldChecks::Between(1, 64))
        .Property("duration", &UiParticles::duration, &UiParticles::SetDuration, FieldChecks::Above(0.0f))
        .Property("spread", &UiParticles::spread, &UiParticles::SetSpread)
        .Property("size", &UiParticles::size, &UiParticles::SetSize, FieldChecks::AtLeast(1))
        .Property("glyph", &UiParticles::glyph, &UiParticles::SetGlyph);
    // Button and ScrollRect do not go through GraphicFields, so they offer no "color" or
    // "raycastTarget" key of their own.
    registry.RegisterComponent<Button>("Button").Property("interactable", &Button::interactable,
                                                          &Button::SetInteractable);
    // The component deals in plain RectNode pointers while content refers to nodes through
    // Ref<RectNode>, so these two lambdas convert in each direction.
    registry.RegisterComponent<ScrollRect>("ScrollRect")
        .Property(
            "content", [](const ScrollRect& s) { return Ref<RectNode>(s.content()); },
            [](ScrollRect& s, const Ref<RectNode>& node) { s.SetContent(node.get()); })
        .Property(
            "viewport", [](const ScrollRect& s) { return Ref<RectNode>(s.viewport()); },
            [](ScrollRect& s, const Ref<RectNode>& node) { s.SetViewport(node.get()); })
        .Property("horizontal", &ScrollRect::horizontal, &ScrollRect::SetHorizontal)
        .Property("vertical", &ScrollRect::vertical, &ScrollRect::SetVertical);
}

}  // namespace

void RegisterUiContent(ComponentRegistry& registry) {
    // The module name differs from the one the render types use, so either set can be registered
    // without the other, and each only once per registry.
    if (!registry.BeginModule("platform/ui")) return;
    RegisterLayout(registry);
    RegisterWidgets(registry);
}

}  // namespace engine
