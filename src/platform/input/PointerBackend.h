#pragma once
#include <vector>

#include "platform/input/PointerEvent.h"

namespace engine {

// Where the primary pointer's events come from: the desktop front end (mouse or first finger),
// or a script in tests and autoplay. The input system drains it once per frame.
class PointerBackend {
public:
    virtual ~PointerBackend();
    // Appends the events that arrived since the last call, oldest first.
    virtual void Collect(std::vector<PointerEvent>& out) = 0;
};

}  // namespace engine
