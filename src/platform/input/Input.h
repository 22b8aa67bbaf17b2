#pragma once
#include <string_view>

#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"

namespace engine {

// What game code asks of the pointer this frame, from the current engine's InputSystem. Only
// button 0 (the primary pointer: left mouse button or first finger) exists; other buttons read
// false. Without an input system (nobody installed a backend) every query reads "no pointer".
class Input {
public:
    static bool GetMouseButtonDown(int button);  // pressed this frame
    static bool GetMouseButton(int button);      // held now
    static bool GetMouseButtonUp(int button);    // lifted this frame
    static Vec3 mousePosition();                 // screen pixels, origin bottom-left, z = 0
    static Vec2 pointerPosition();               // the same as a Vec2, for UI hit tests
    // "Mouse X"/"Mouse Y": pixels moved this frame × InputSystem::kAxisPerPixel (0.1).
    static float GetAxis(std::string_view axisName);
    static int touchCount();  // 0 or 1, see InputSystem::touchCount
};

}  // namespace engine
