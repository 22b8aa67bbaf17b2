/*
 * Shows a privacy card with Accept and Decline and hands the choice to the caller as true or
 * false. Both buttons lead to Answer, which removes the dialog and then reports; Destroy removes
 * it without reporting. The two share answered_, so no answer is given after either has run.
 */
#include "platform/sdk/ConsentDialog.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiBuilder.h"

namespace engine {

ConsentDialog* ConsentDialog::Open(World& world, std::function<void(bool)> onAnswer) {
    Canvas* canvas = UiBuilder::RootCanvas(world, "ConsentDialog", kSortingOrder, true);
    ConsentDialog* dialog = canvas->gameObject().AddComponent<ConsentDialog>();
    dialog->onAnswer_ = std::move(onAnswer);
    SceneNode& root = canvas->transform();
    // Covers the whole canvas; an alpha of 0.6 leaves 40% of the game's picture visible.
    UiBuilder::ImageIn(root, "Dim", RectLayout::Stretch(), Color{0, 0, 0, 0.6f});
    Image* card = UiBuilder::ImageIn(root, "Card", UiBuilder::At({0.5f, 0.5f}, {640, 680}), Color::white());
    SceneNode& c = card->transform();
    UiBuilder::TextIn(c, "Title", UiBuilder::At({0.5f, 1}, {580, 90}, {0, -70}), "Your privacy", 52,
                      Color{0.1f, 0.1f, 0.1f, 1});
    UiBuilder::TextIn(c, "Body", UiBuilder::At({0.5f, 0.62f}, {560, 180}),
                      "We and our ad partners use data from this device to show ads that suit you and to "
                      "measure them. You can change your choice later in the settings.",
                      28, Color{0.25f, 0.25f, 0.25f, 1}, TextAnchor::UpperLeft);
    // Offsets of 190 and 70 for buttons 100 high leave a gap of 20 between them.
    dialog->accept_ = UiBuilder::ButtonIn(c, "Accept", UiBuilder::At({0.5f, 0}, {520, 100}, {0, 190}),
                                          Color{0.13f, 0.55f, 0.25f, 1}, "Accept", 42, Color::white());
    dialog->decline_ = UiBuilder::ButtonIn(c, "Decline", UiBuilder::At({0.5f, 0}, {520, 100}, {0, 70}),
                                           Color{0.85f, 0.85f, 0.87f, 1}, "Decline", 42, Color{0.15f, 0.15f, 0.15f, 1});
    dialog->accept_->onClick.AddListener([dialog] { dialog->Answer(true); }, dialog);
    dialog->decline_->onClick.AddListener([dialog] { dialog->Answer(false); }, dialog);
    return dialog;
}

// Marking the dialog answered makes a later click do nothing, and clearing the callback releases
// what it captured.
void ConsentDialog::Destroy() {
    answered_ = true;
    onAnswer_ = nullptr;
    world().Destroy(&gameObject());
}

// The callback is moved out before the object is given up and runs last, so it can open another
// dialog without relying on this one.
void ConsentDialog::Answer(bool accepted) {
    if (answered_) return;
    answered_ = true;
    auto onAnswer = std::move(onAnswer_);
    world().Destroy(&gameObject());
    if (onAnswer) onAnswer(accepted);
}

}  // namespace engine
