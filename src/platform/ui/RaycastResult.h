#pragma once
#include "platform/math/Vec2.h"

namespace engine {

class GameObject;
class Graphic;

// One UI element under a screen point.
struct RaycastResult {
    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
    int sortingOrder = 0;  // of the canvas it sorts with
    int depth = 0;         // drawing order within the pass: higher is drawn later, on top
    Vec2 screenPosition;
};

}  // namespace engine
