/*
 * Turns frame time into a loop number and an eased progress, hands both to the virtual Apply and
 * runs the callbacks around it. Advance drives a free tween and GotoNested one placed by a
 * sequence; both pass through EnsureStarted, which captures start values once, and then Goto.
 * Callbacks may kill or restart the tween, so its state is read again after they run.
 */
#include "platform/tween/TweenCore.h"

#include <cmath>
#include <limits>
#include <string>

#include "platform/core/Log.h"

namespace engine {
namespace {

// Frame deltas are floats; sixty of them need not add up to exactly one second, and a tween should
// not wait a whole extra frame for the last microsecond.
constexpr double kTimeEpsilon = 1e-6;

}  // namespace

double TweenCore::FullDuration() const {
    if (loops_ < 0) return std::numeric_limits<double>::infinity();
    return duration_ * loops_;
}

// The token lets TargetAlive judge the target without dereferencing target_; a null target counts
// as alive.
void TweenCore::SetTarget(Object* target) {
    target_ = target;
    targetAlive_ = target ? target->AliveToken() : nullptr;
}

TweenCore::Callbacks& TweenCore::callbacks() {
    if (!callbacks_) callbacks_ = std::make_unique<Callbacks>();
    return *callbacks_;
}

void TweenCore::Fire(std::function<void()> Callbacks::*which) {
    if (!callbacks_ || !((*callbacks_).*which)) return;
    // A copy: the callback may replace itself while it runs.
    std::function<void()> call = (*callbacks_).*which;
    call();
}

// Until Startup replaces it, duration_ holds the speed here: a distance of 10 at speed 5 gives 2
// seconds.
double TweenCore::SpeedToDuration(double distance) const {
    const double speed = duration_;
    if (speed > 0) return distance / speed;
    Log::Warning("Tween: speed " + std::to_string(speed) + " is not positive; the speed-based tween ends at once");
    return 0;
}

double TweenCore::AdoptIntoSequence() {
    if (loops_ < 0) {
        Log::Warning("Tween: endless loops inside a sequence play once");
        loops_ = 1;
    }
    if (speedBased_) {
        Log::Warning("Tween: a speed-based tween inside a sequence takes its speed as a duration");
        speedBased_ = false;
    }
    // The sequence now drives the clock, so the delay moves out as an offset, and auto-kill goes
    // off so Complete leaves the tween alive.
    const double offset = delay_;
    sequenced_ = true;
    autoKill_ = false;
    realTime_ = false;
    delay_ = delayElapsed_ = 0;
    return offset;
}

bool TweenCore::EnsureStarted(Mode mode) {
    if (!started_) {
        if (!Startup()) return false;
        started_ = true;
    }
    if (mode == Mode::Update && !onStartFired_) {
        onStartFired_ = true;
        Fire(&Callbacks::onStart);
    }
    return !killed_;
}

void TweenCore::Advance(double dt) {
    if (killed_ || !playing_ || complete_ || dt <= 0) return;
    if (!TargetAlive()) return KillSilently();
    // With a delay of 0.5, 0.48 already waited and a frame of 0.05, the tween plays 0.03 in this
    // frame.
    if (delayElapsed_ < delay_) {
        delayElapsed_ += dt;
        if (delayElapsed_ + kTimeEpsilon < delay_) return;
        dt = delayElapsed_ - delay_;  // the rest of this frame already plays
        delayElapsed_ = delay_;
    }
    if (!EnsureStarted(Mode::Update)) return;
    Goto(elapsed_ + dt, Mode::Update);
    // An onComplete that called Restart has cleared complete_, so such a tween lives on.
    if (complete_ && !killed_) {
        playing_ = false;
        if (autoKill_) Kill(false);
    }
}

void TweenCore::GotoNested(double localTime, Mode mode) {
    if (killed_) return;
    if (placed_ && localTime == elapsed_) return;  // unchanged: no second OnUpdate or OnComplete
    if (!EnsureStarted(mode)) return;
    Goto(localTime, mode);
}

void TweenCore::Goto(double total, Mode mode) {
    const double full = FullDuration();
    const bool finished = loops_ >= 0 && total + kTimeEpsilon >= full;
    int loop = 0;
    double position = 0;
    if (finished) {
        total = full;
        loop = loops_ - 1;
        position = duration_;
    } else if (total < duration_) {
        position = total;  // the first loop, most tweens' only one
    } else if (duration_ > 0) {
        // A duration of 2 and a total of 5 give loop 2 at position 1.
        loop = static_cast<int>(std::floor(total / duration_));
        position = total - loop * duration_;
    }
    const int loopsBefore = completedLoops_;
    elapsed_ = total;
    completedLoops_ = finished ? loops_ : loop;
    placed_ = true;
    const double progress = duration_ > 0 ? position / duration_ : 1.0;
    // Odd loops run back: a finished two-loop yoyo has loop 1 and progress 1, which turns into 0.
    const bool backwards = loopType_ == LoopType::Yoyo && loop % 2 == 1;
    const float eased = EaseValue(ease_, static_cast<float>(backwards ? 1 - progress : progress));
    if (!Apply(loop, eased, mode)) return;
    complete_ = finished;
    if (mode != Mode::Update) return;
    Fire(&Callbacks::onUpdate);
    if (killed_) return;
    // Fires once per call, even when a long frame passes several loops.
    if (completedLoops_ > loopsBefore) Fire(&Callbacks::onStepComplete);
    if (killed_) return;
    if (finished) Fire(&Callbacks::onComplete);
}

void TweenCore::Kill(bool complete) {
    if (killed_) return;
    // With auto-kill on, Complete itself ends in Kill(false); the check after it keeps onKill from
    // running twice.
    if (complete) Complete();
    if (killed_) return;
    KillSilently();
    Fire(&Callbacks::onKill);
}

// Jump mode keeps Goto silent, so onComplete is fired here while onUpdate and onStepComplete are
// skipped. Endless tweens have no end to jump to and are left as they are.
void TweenCore::Complete() {
    if (killed_ || complete_ || loops_ < 0) return;
    delayElapsed_ = delay_;
    if (!EnsureStarted(Mode::Jump)) return;
    Goto(FullDuration(), Mode::Jump);
    if (killed_) return;
    playing_ = false;
    Fire(&Callbacks::onComplete);
    if (autoKill_ && complete_ && !killed_) Kill(false);
}

// started_ stays set, so a replay uses the start values captured first.
void TweenCore::Rewind() {
    if (killed_) return;
    if (started_) ApplyRewind();
    if (killed_) return;
    elapsed_ = delayElapsed_ = 0;
    completedLoops_ = 0;
    complete_ = playing_ = placed_ = false;
}

}  // namespace engine
