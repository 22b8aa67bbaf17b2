#pragma once
#include "platform/core/Component.h"
#include "platform/ui/UiEvent.h"

namespace engine {

// A tappable control. The event system clicks it when the pointer is pressed and lifted over it
// (over its graphics or its children's): a press that slides off, or lands elsewhere and slides
// on, does not click. A button that is not interactable (its own flag or a CanvasGroup above)
// still takes the hit, so nothing under it clicks either, but it does not click.
class Button : public Behaviour {
public:
    UiEvent onClick;

    bool interactable() const { return interactable_; }
    void SetInteractable(bool value) { interactable_ = value; }
    bool IsInteractable() const;  // own flag and every canvas group above allow it

    // A completed tap: runs onClick when active, enabled and interactable; otherwise nothing.
    void Click();

private:
    bool interactable_ = true;
};

}  // namespace engine
