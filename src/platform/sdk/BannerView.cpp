/*
 * Builds the banner as one canvas whose root object carries the view, with a full-width button
 * holding the edge, badge and text, so one click handler serves the strip and one Destroy ends it.
 */
#include "platform/sdk/BannerView.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiBuilder.h"

namespace engine {

BannerView* BannerView::Open(World& world, const std::string& network, Color background,
                             std::function<void()> onClick) {
    Canvas* canvas = UiBuilder::RootCanvas(world, "BannerView", kSortingOrder, true);
    BannerView* view = canvas->gameObject().AddComponent<BannerView>();
    // The anchors span the bottom edge, so the zero width means full canvas width and only the
    // height is fixed.
    RectLayout strip{{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, kHeight}};
    view->strip_ = UiBuilder::ButtonIn(canvas->transform(), "Strip", strip, background, "", 10, Color::white());
    UiBuilder::ImageIn(view->strip_->transform(), "Edge", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 4}},
                       Color{1, 0.82f, 0.25f, 1})
        ->SetRaycastTarget(false);
    // The badge and the line share the strip side by side, so a long network name never runs
    // under the badge.
    Image* badge = UiBuilder::ImageIn(view->strip_->transform(), "Ad", UiBuilder::At({0, 0.5f}, {84, 50}, {62, 0}),
                                      Color{1, 0.82f, 0.25f, 1});
    // Like the edge, the badge ignores raycasts, so clicks on it reach the strip's button.
    badge->SetRaycastTarget(false);
    UiBuilder::TextIn(badge->transform(), "Label", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, "AD", 32,
                      Color{0.1f, 0.1f, 0.12f, 1});
    // Stretched, narrowed by 144 and shifted by 62: on a 720-wide canvas the text runs from 134 to
    // 710.
    UiBuilder::TextIn(view->strip_->transform(), "Line", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {62, 0}, {-144, 0}},
                      "Banner ad · " + network, 32, Color::white());
    view->strip_->onClick.AddListener(std::move(onClick), view);
    return view;
}

// Destroys the canvas object, not just this component, so pointers from Open or strip() must not
// be used afterwards.
void BannerView::Close() { world().Destroy(&gameObject()); }

}  // namespace engine
