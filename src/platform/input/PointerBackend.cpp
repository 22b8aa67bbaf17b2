#include "platform/input/PointerBackend.h"

namespace engine {

// Out of line so every backend shares one vtable home.
PointerBackend::~PointerBackend() = default;

}  // namespace engine
