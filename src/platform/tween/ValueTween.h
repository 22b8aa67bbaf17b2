#pragma once
#include <functional>
#include <utility>

#include "platform/tween/TweenCore.h"
#include "platform/tween/TweenPlugins.h"

namespace engine {

// A tween of one value reached through a getter and a setter. The getter is read once, when the
// tween starts playing (or at From()); the setter runs every frame the tween moves, and never
// once the target is gone.
template <class T, class Plugin>
class ValueTween final : public TweenCore {
public:
    ValueTween(std::function<T()> getter, std::function<void(T)> setter, T endValue, double duration)
        : TweenCore(duration, Ease::OutQuad),
          getter_(std::move(getter)),
          setter_(std::move(setter)),
          given_(endValue) {}

    bool MakeFrom(bool relative) override {
        if (!TargetAlive()) {
            KillSilently();
            return true;
        }
        const T current = getter_();
        values_.end = current;
        values_.start = relative ? Plugin::Offset(current, given_) : given_;
        fromRelative_ = relative;
        isFrom_ = true;
        setter_(values_.start);
        return true;
    }

protected:
    bool Startup() override {
        if (!TargetAlive()) {
            KillSilently();
            return false;
        }
        bool relative = fromRelative_;
        if (!isFrom_) {
            values_.start = getter_();
            values_.end = relative_ ? Plugin::Offset(values_.start, given_) : given_;
            relative = relative_;
        }
        Plugin::Prepare(values_, relative);
        if (speedBased_) duration_ = SpeedToDuration(Plugin::Distance(values_));
        return true;
    }

    bool Apply(int loop, float eased, Mode) override {
        if (!TargetAlive()) {
            KillSilently();
            return false;
        }
        setter_(Plugin::At(values_, loopType_ == LoopType::Incremental ? loop : 0, eased));
        return !killed();
    }

private:
    std::function<T()> getter_;
    std::function<void(T)> setter_;
    T given_;
    TweenValues<T> values_;
    bool isFrom_ = false, fromRelative_ = false;
};

}  // namespace engine
