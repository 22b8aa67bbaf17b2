#pragma once
#include <functional>
#include <memory>
#include <utility>

#include "platform/tween/Tween.h"

namespace engine {

class SequenceCore;

// A handle on a timeline of tweens, intervals and callbacks, made by Tweens::Sequence().
// A tween added here is owned by the sequence: it no longer runs on its own, its delay becomes
// an offset on the timeline, and its start values are read when the timeline reaches it.
// Build it before it starts playing (in practice: the frame it was made); it plays like any
// tween and takes the same settings, its ease spanning the whole timeline.
class Sequence : public Tween {
public:
    Sequence() = default;  // a dead handle
    explicit Sequence(const std::shared_ptr<TweenCore>& core) : Tween(core) {}

    Sequence& Append(const Tween& tween);                // at the current end
    Sequence& Join(const Tween& tween);                  // with the last tween appended or inserted
    Sequence& Insert(float atTime, const Tween& tween);  // at a time (seconds) on the timeline
    Sequence& Prepend(const Tween& tween);               // at the start, moving everything later
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> call);
    Sequence& PrependCallback(std::function<void()> call);
    Sequence& InsertCallback(float atTime, std::function<void()> call);

    // The Tween settings, returning the sequence so building can go on after them.
    Sequence& SetEase(Ease ease) {
        Tween::SetEase(ease);
        return *this;
    }
    Sequence& SetDelay(float seconds) {
        Tween::SetDelay(seconds);
        return *this;
    }
    Sequence& SetLoops(int count, LoopType type = LoopType::Restart) {
        Tween::SetLoops(count, type);
        return *this;
    }
    Sequence& SetUpdate(bool realTime) {
        Tween::SetUpdate(realTime);
        return *this;
    }
    Sequence& SetTarget(Object* target) {
        Tween::SetTarget(target);
        return *this;
    }
    Sequence& SetAutoKill(bool autoKill = true) {
        Tween::SetAutoKill(autoKill);
        return *this;
    }
    Sequence& OnStart(std::function<void()> call) {
        Tween::OnStart(std::move(call));
        return *this;
    }
    Sequence& OnUpdate(std::function<void()> call) {
        Tween::OnUpdate(std::move(call));
        return *this;
    }
    Sequence& OnStepComplete(std::function<void()> call) {
        Tween::OnStepComplete(std::move(call));
        return *this;
    }
    Sequence& OnComplete(std::function<void()> call) {
        Tween::OnComplete(std::move(call));
        return *this;
    }
    Sequence& OnKill(std::function<void()> call) {
        Tween::OnKill(std::move(call));
        return *this;
    }

private:
    std::shared_ptr<SequenceCore> Editable(const char* operation) const;
    std::shared_ptr<TweenCore> Addable(const Tween& tween, const char* operation) const;
    bool ValidTime(float seconds, const char* operation) const;
};

}  // namespace engine
