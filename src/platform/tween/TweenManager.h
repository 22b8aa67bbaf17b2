#pragma once
#include <memory>
#include <vector>

#include "platform/core/Engine.h"

namespace engine {

class Object;
class TweenCore;

// Owns and plays every tween of an engine, in the Animate phase (after routines and delayed
// calls): game-time tweens by Time::deltaTime(), real-time ones by Time::unscaledDeltaTime().
// Reach it with Engine::Current().GetSystem<TweenManager>(); Tweens:: makes and kills tweens.
class TweenManager : public EngineSystem {
public:
    explicit TweenManager(Engine& engine);
    ~TweenManager() override;

    void Animate() override;
    // One pass with these deltas, as Animate does with the engine's clocks.
    void Advance(float gameDelta, float realDelta);

    // Takes a new tween; it plays from the next pass (this frame's, if it has not run yet).
    void Add(std::shared_ptr<TweenCore> tween);
    // Kills the running tweens and sequences aimed at target (not tweens inside sequences).
    // Returns how many.
    int Kill(const Object* target, bool complete);
    int KillAll(bool complete);
    bool IsTweening(const Object* target) const;  // a live tween or sequence aims at target
    int ActiveCount() const;                      // live tweens and sequences (not those inside sequences)

private:
    void DropFinished();

    std::vector<std::shared_ptr<TweenCore>> tweens_;
};

}  // namespace engine
