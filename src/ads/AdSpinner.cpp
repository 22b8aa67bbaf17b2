/*
 * Builds a full-screen canvas with a dim layer, an hourglass glyph and a text line, then swaps the
 * glyph as unscaled time adds up. Make stores the glyph's text in the component and Update uses it
 * without a null check, so the component must be created through Make.
 */
#include "ads/AdSpinner.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiBuilder.h"

namespace {

// Hourglass frames: full at the top, running, full at the bottom.
constexpr const char* kFrames[] = {"\xE2\x8F\xB3", "\xE2\x8C\x9B"};
constexpr float kFrameSeconds = 0.5f;

}  // namespace

engine::GameObject* AdSpinner::Make(engine::World& world) {
    engine::Canvas* canvas = engine::UiBuilder::RootCanvas(world, "AdSpinner", kSortingOrder, true);
    AdSpinner* spinner = canvas->gameObject().AddComponent<AdSpinner>();
    engine::UiBuilder::ImageIn(canvas->transform(), "Dim", engine::RectLayout::Stretch(),
                               engine::Color{0, 0, 0, 0.55f});
    spinner->glyph_ =
        engine::UiBuilder::TextIn(canvas->transform(), "Hourglass", engine::UiBuilder::At({0.5f, 0.52f}, {200, 200}),
                                  kFrames[0], 120, engine::Color::white());
    engine::UiBuilder::TextIn(canvas->transform(), "Line", engine::UiBuilder::At({0.5f, 0.42f}, {600, 80}),
                              "Loading ad…", 44, engine::Color::white());
    // Hidden last, once the children exist; the caller gets the root object and shows or hides
    // everything through it.
    canvas->gameObject().SetActive(false);
    return &canvas->gameObject();
}

void AdSpinner::Update() {
    turn_ += engine::Time::unscaledDeltaTime();
    // Whole half seconds pick the frame: 0.7 s gives 1, the second glyph, and 1.3 s gives 2, which
    // wraps to the first.
    glyph_->SetText(kFrames[static_cast<int>(turn_ / kFrameSeconds) % 2]);
}
