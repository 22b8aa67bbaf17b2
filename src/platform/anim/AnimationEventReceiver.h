#pragma once
#include "platform/anim/AnimationEvent.h"

namespace engine {

// Implemented by components that expose operations to animation events. The animator offers
// each event to every enabled receiver on its object, in component order; a receiver returns
// true when `event.functionName` is one of its operations (and it ran it).
class AnimationEventReceiver {
public:
    virtual ~AnimationEventReceiver() = default;
    virtual bool OnAnimationEvent(const AnimationEvent& event) = 0;
};

}  // namespace engine
