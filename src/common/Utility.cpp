/*
 * Asks the current event system what lies under the pointer and reports true if it finds anything
 * at all.
 */
#include "common/Utility.h"

#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"

namespace Game::Scripts::Utilities {

bool Utility::IsPointerOverUI() {
    const engine::EventSystem* events = engine::EventSystem::current();
    if (!events) return false;
    return !events->RaycastAll(engine::Input::pointerPosition()).empty();
}

}  // namespace Game::Scripts::Utilities
