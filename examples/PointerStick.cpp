/*
 * Per frame, a press decides whether the line shows, letting go hides it, and while held its ends
 * are rewritten.
 */
#include "examples/PointerStick.h"

#include "platform/core/GameObject.h"
#include "platform/core/SceneNode.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/ui/EventSystem.h"

namespace demo {

using namespace engine;

void PointerStick::Update() {
    if (!stick) return;
    LineRenderer* line = stick->GetComponent<LineRenderer>();
    Camera* camera = Camera::main();
    if (!line || !camera) return;
    if (Input::GetMouseButtonDown(0)) {
        const EventSystem* events = EventSystem::current();
        // Decided only on the press, so a drag that starts on the UI stays hidden after leaving
        // it.
        line->SetEnabled(!(events && events->IsPointerOverGameObject()));
    }
    if (!Input::GetMouseButton(0)) {
        line->SetEnabled(false);
        return;
    }
    const Vec3 from = transform().position();
    // The object's own screen depth keeps both ends equally deep in the camera's view.
    const float depth = camera->WorldToScreenPoint(from).z;
    const Vec3 pointer = Input::mousePosition();
    line->SetPositions({from, camera->ScreenToWorldPoint({pointer.x, pointer.y, depth})});
}

}  // namespace demo
