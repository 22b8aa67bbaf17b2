#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/tween/TweenCore.h"

namespace engine {

// A timeline of tweens and callbacks played as one tween. Tweens inside it start (and capture
// their start values) only when the timeline reaches them; callbacks fire as it passes them, in
// either direction; ease and loops apply to the whole timeline.
class SequenceCore final : public TweenCore {
public:
    SequenceCore() : TweenCore(0, Ease::Linear) {}

    bool IsSequence() const override { return true; }

    // `at` is where the tween's own delay begins; returns where the tween itself begins.
    double AddTween(double at, std::shared_ptr<TweenCore> tween);
    // At the start, moving everything else later by the tween's delay and length.
    void PrependTween(std::shared_ptr<TweenCore> tween);
    void AddCallback(double at, std::function<void()> call, bool atFront = false);
    void AddInterval(double seconds) { duration_ += seconds; }
    // Moves everything later by `seconds`, making room at the start.
    void ShiftAll(double seconds);
    double lastInsert() const { return lastInsert_; }

protected:
    bool Startup() override;
    bool Apply(int loop, float eased, Mode mode) override;
    void ApplyRewind() override {
        RewindItems();
        cursorLoop_ = 0;
    }

private:
    struct Item {
        double start = 0, end = 0;
        std::shared_ptr<TweenCore> tween;  // null for a callback
        std::function<void()> call;
    };

    void MoveTimeline(double to, Mode mode);
    void MoveForward(double from, double to, Mode mode);
    void MoveBackward(double from, double to, Mode mode);
    void RewindItems();
    void FireCallback(const Item& item, Mode mode);

    std::vector<Item> items_;
    double lastInsert_ = 0;
    double cursor_ = -1;  // timeline position shown in the current loop; -1 before the start
    int cursorLoop_ = 0;
};

}  // namespace engine
