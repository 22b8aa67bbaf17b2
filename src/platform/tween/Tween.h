#pragma once
#include <functional>
#include <memory>
#include <string_view>

#include "platform/core/Object.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenOptions.h"

namespace engine {

class TweenCore;

// A handle on a running tween or sequence: cheap to copy, safe to keep after the tween ended.
// Once the tween is killed (by Kill, by finishing with auto-kill on, or because its target was
// destroyed) every operation is a no-op and every query reads false or 0.
// Settings chain: Tweens::Move(node, to, 1).SetEase(Ease::Linear).SetDelay(0.5f).OnComplete(f);
class Tween {
public:
    Tween() = default;  // a dead handle
    explicit Tween(const std::shared_ptr<TweenCore>& core) : core_(core) {}

    // --- settings ---
    Tween& SetEase(Ease ease);                                      // default OutQuad (sequences: Linear)
    Tween& SetDelay(float seconds);                                 // before it starts; start values are read after it
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);  // -1: endless; 0 counts as 1
    Tween& SetSpeedBased(bool speedBased = true);                   // duration given in units (degrees) per second
    Tween& SetUpdate(bool realTime);                                // true: real seconds, runs at time scale 0
    Tween& SetTarget(Object* target);                               // for Tweens::Kill(target); killed when it dies
    Tween& SetRelative(bool relative = true);                       // end value is an offset from the start
    Tween& From(bool relative = false);                             // jumps to the end value now, plays back to here
    Tween& SetAutoKill(bool autoKill = true);                       // default true: killed once complete
    Tween& OnStart(std::function<void()> call);                     // first play, after the delay
    Tween& OnUpdate(std::function<void()> call);                    // every frame it moves
    Tween& OnStepComplete(std::function<void()> call);              // each finished loop
    Tween& OnComplete(std::function<void()> call);                  // all loops done (or Complete / Kill(true))
    Tween& OnKill(std::function<void()> call);                      // killed, for any reason but a lost target

    // --- control ---
    void Kill(bool complete = false);  // false: values stay, OnComplete does not run
    void Complete();                   // jumps to the end and runs OnComplete (not for endless loops)
    void Rewind();                     // back to the start values, paused
    void Restart();                    // rewinds and plays, delay included
    void Pause();
    void Play();

    // --- queries ---
    bool IsActive() const;
    bool IsPlaying() const;   // active, not paused, not complete (true while waiting out its delay)
    bool IsComplete() const;  // only an auto-kill(false) tween stays readable as complete
    float Elapsed(bool includeLoops = true) const;   // seconds played, delay excluded
    float Duration(bool includeLoops = true) const;  // infinity when endless; a speed-based tween knows it once started
    int CompletedLoops() const;
    Object* Target() const;

    friend bool operator==(const Tween& a, const Tween& b) {
        return !a.core_.owner_before(b.core_) && !b.core_.owner_before(a.core_);
    }

protected:
    friend class Sequence;
    std::shared_ptr<TweenCore> Live() const;
    // The live core when it may still be controlled on its own; logs when it sits in a sequence.
    std::shared_ptr<TweenCore> Controllable(std::string_view operation) const;
    // As Controllable, and only before it starts playing.
    std::shared_ptr<TweenCore> Unstarted(std::string_view setting) const;

    std::weak_ptr<TweenCore> core_;
};

}  // namespace engine
