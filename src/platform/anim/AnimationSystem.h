#pragma once
#include <vector>

#include "platform/core/Engine.h"

namespace engine {

class Animator;
class LookAtConstraint;

// Runs in the frame's Animate phase: every enabled Animator evaluates (in the order they were
// enabled), then every enabled LookAtConstraint turns its node, so constraints see this
// frame's pose.
class AnimationSystem : public EngineSystem {
public:
    explicit AnimationSystem(Engine&) {}

    void Add(Animator& animator);
    void Remove(Animator& animator);
    void Add(LookAtConstraint& constraint);
    void Remove(LookAtConstraint& constraint);
    int animatorCount() const;

    void Animate() override;

private:
    // Removal during a pass (an event that disables an animator) leaves a null slot that the
    // end of the pass compacts.
    std::vector<Animator*> animators_;
    std::vector<LookAtConstraint*> constraints_;
    bool running_ = false;
};

}  // namespace engine
