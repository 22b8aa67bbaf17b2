#pragma once
#include "platform/core/Component.h"

namespace engine {

// Lets pointer hits reach the graphics of the canvas on the same object (not those of canvases
// nested under it, which need their own). A canvas without one is drawn but cannot be touched.
class GraphicRaycaster : public Behaviour {};

}  // namespace engine
