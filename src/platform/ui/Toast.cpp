/*
 * Shows one shared message for a set time. The first Show builds the canvas, plate and label;
 * later calls refill them and restart the time. Update hides the toast by deactivating its object,
 * which stays ready for the next Show.
 */
#include "platform/ui/Toast.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiBuilder.h"

namespace engine {

Toast* Toast::Current() { return instance_.get(); }

void Toast::Show(const std::string& message, float seconds) {
    if (!instance_) {
        Canvas* canvas = UiBuilder::RootCanvas(Engine::Current().world(), "Toast", kSortingOrder, true);
        Toast* toast = canvas->gameObject().AddComponent<Toast>();
        Image* plate = UiBuilder::ImageIn(canvas->transform(), "Plate", UiBuilder::At({0.5f, 0.18f}, {520, 96}),
                                          Color{0.1f, 0.1f, 0.1f, 0.85f});
        // TextIn already does this for the label, so taps on the toast reach what lies under it.
        plate->SetRaycastTarget(false);
        toast->label_ = UiBuilder::TextIn(plate->transform(), "Message", RectLayout::Stretch(), "", 40, Color::white());
        instance_ = toast;
    }
    Toast* toast = instance_.get();
    toast->message_ = message;
    toast->label_->SetText(message);
    toast->remaining_ = seconds;
    toast->gameObject().SetActive(true);
}

// With seconds of 0 or less this is false at once, even before Update deactivates the object.
bool Toast::IsShowing() const { return gameObject().activeSelf() && remaining_ > 0; }

void Toast::Update() {
    remaining_ -= Time::unscaledDeltaTime();
    if (remaining_ <= 0) gameObject().SetActive(false);
}

void Toast::OnDestroy() {
    if (instance_.get() == this) instance_.reset();
}

}  // namespace engine
