#include "platform/input/Input.h"

#include "platform/input/InputSystem.h"

namespace engine {
namespace {

// Reading input never creates the system: a system made in the middle of another system's
// phase would change the list the engine is walking.
InputSystem* System() {
    Engine* engine = Engine::TryCurrent();
    return engine ? engine->FindSystem<InputSystem>() : nullptr;
}

}  // namespace

bool Input::GetMouseButtonDown(int button) {
    InputSystem* s = System();
    return button == 0 && s && s->pointerDown();
}

bool Input::GetMouseButton(int button) {
    InputSystem* s = System();
    return button == 0 && s && s->pointerHeld();
}

bool Input::GetMouseButtonUp(int button) {
    InputSystem* s = System();
    return button == 0 && s && s->pointerUp();
}

Vec3 Input::mousePosition() {
    const Vec2 p = pointerPosition();
    return {p.x, p.y, 0};
}

Vec2 Input::pointerPosition() {
    InputSystem* s = System();
    return s ? s->position() : Vec2::zero();
}

float Input::GetAxis(std::string_view axisName) {
    InputSystem* s = System();
    return s ? s->Axis(axisName) : 0.f;
}

int Input::touchCount() {
    InputSystem* s = System();
    return s ? s->touchCount() : 0;
}

}  // namespace engine
