#pragma once
#include <functional>
#include <memory>

#include "platform/core/Object.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenOptions.h"

namespace engine {

// The clock, loops, state and callbacks shared by value tweens and sequences. It is owned by the
// TweenManager (or by the sequence it was added to); game code holds Tween handles instead.
// Times are doubles so long endless loops keep their resolution.
class TweenCore {
public:
    // Update plays the timeline with every callback; Jump only moves values (complete, rewind).
    enum class Mode { Update, Jump };
    struct Callbacks {
        std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;
    };

    TweenCore(double duration, Ease ease) : duration_(duration), ease_(ease) {}
    virtual ~TweenCore() = default;
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;

    virtual bool IsSequence() const { return false; }
    // Turns a value tween into one from its end value to the current one; false when not a value tween.
    virtual bool MakeFrom(bool /*relative*/) { return false; }

    // One frame of the tween's own clock (game or real seconds), delay first.
    void Advance(double dt);
    // Places a tween owned by a sequence at `localTime` of its own timeline.
    void GotoNested(double localTime, Mode mode);
    // Taken over by a sequence: returns the delay, which becomes an offset in the sequence.
    double AdoptIntoSequence();

    void Kill(bool complete);
    void KillSilently() {
        killed_ = true;
        playing_ = false;
    }
    void Complete();
    void Rewind();
    void Restart() {
        Rewind();
        if (!killed_) playing_ = true;
    }
    void Play() {
        if (!killed_ && !complete_) playing_ = true;
    }
    void Pause() { playing_ = false; }

    bool killed() const { return killed_; }
    bool started() const { return started_; }
    bool complete() const { return complete_; }
    bool playing() const { return playing_ && !complete_ && !killed_; }
    bool sequenced() const { return sequenced_; }
    bool realTime() const { return realTime_; }
    bool speedBased() const { return speedBased_; }
    int loops() const { return loops_; }
    int completedLoops() const { return completedLoops_; }
    double delay() const { return delay_; }
    double elapsed() const { return elapsed_; }
    double duration() const { return duration_; }
    double FullDuration() const;  // every loop; infinity when endless
    Object* target() const { return TargetAlive() ? target_ : nullptr; }
    bool TargetAlive() const { return !targetAlive_ || *targetAlive_; }

    void SetEase(Ease ease) { ease_ = ease; }
    void SetDelay(double seconds) { delay_ = seconds; }
    void SetLoops(int count, LoopType type) {
        loops_ = count;
        loopType_ = type;
    }
    void SetSpeedBased(bool value) { speedBased_ = value; }
    void SetRealTime(bool value) { realTime_ = value; }
    void SetTarget(Object* target);
    void SetRelative(bool value) { relative_ = value; }
    void SetAutoKill(bool value) { autoKill_ = value; }
    Callbacks& callbacks();

protected:
    // Captures start values as the tween begins to play; false (and killed) when the target is gone.
    virtual bool Startup() = 0;
    // Shows the tween in `loop` at eased progress `eased`; false (and killed) when the target is gone.
    virtual bool Apply(int loop, float eased, Mode mode) = 0;
    // Puts every value back where the tween started.
    virtual void ApplyRewind() { Apply(0, 0.0f, Mode::Jump); }

    double SpeedToDuration(double distance) const;

    double duration_;
    Ease ease_;
    LoopType loopType_ = LoopType::Restart;
    int loops_ = 1;  // -1: endless
    bool relative_ = false;
    bool speedBased_ = false;

private:
    bool EnsureStarted(Mode mode);
    void Goto(double total, Mode mode);
    void Fire(std::function<void()> Callbacks::*which);

    double delay_ = 0, delayElapsed_ = 0, elapsed_ = 0;
    int completedLoops_ = 0;
    Object* target_ = nullptr;
    std::shared_ptr<bool> targetAlive_;
    std::unique_ptr<Callbacks> callbacks_;  // most tweens set none, so they cost one pointer
    bool realTime_ = false, autoKill_ = true;
    bool playing_ = true, started_ = false, onStartFired_ = false, complete_ = false, killed_ = false;
    bool sequenced_ = false, placed_ = false;
};

}  // namespace engine
