#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RaycastResult.h"

namespace engine {

class Button;

// The scene's UI event system: answers which UI elements are under a point and turns the
// primary pointer's taps into button clicks. One per scene; current() is the first enabled one
// of the running engine. Each Update it reads the pointer latched by the InputSystem this frame:
// a press remembers the button under the pointer, and the release clicks it when the pointer is
// over that same button again. Without an InputSystem it dispatches nothing.
class EventSystem : public Behaviour {
public:
    static EventSystem* current();

    // Elements that take pointer hits at the point, top-most first: higher canvas sortingOrder
    // first, then later in drawing order (children over parents, later siblings over earlier;
    // between root canvases of equal order, the one enabled later).
    std::vector<RaycastResult> RaycastAll(Vec2 screenPoint) const;
    void RaycastAll(const PointerEventData& pointer,
                    std::vector<RaycastResult>& results) const;  // clears results first
    // Whether the primary pointer, where it is now, is over any element that takes hits.
    bool IsPointerOverGameObject() const;

    // The button the current press landed on, until its release.
    Button* pressedButton() const { return pressed_.get(); }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    Button* ButtonAt(Vec2 screenPoint) const;

    Ref<Button> pressed_;
    static inline std::vector<EventSystem*> enabled_;
};

}  // namespace engine
