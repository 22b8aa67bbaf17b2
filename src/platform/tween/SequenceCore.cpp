/*
 * Plays a list of timed items by moving a cursor over them. Building fills items_ and keeps
 * duration_ and lastInsert_ in step; playing goes through Apply, which finishes the loops passed
 * since the last call and then moves to the eased position. cursor_ and cursorLoop_ record what
 * was last shown, so a move only touches items between the old and new positions.
 */
#include "platform/tween/SequenceCore.h"

#include <algorithm>
#include <utility>

namespace engine {

// With at = 1, a delay of 0.5 and a length of 2, the item spans 1.5 to 3.5. Items stay in the
// order added, not sorted by time.
double SequenceCore::AddTween(double at, std::shared_ptr<TweenCore> tween) {
    Item item;
    item.start = at + tween->AdoptIntoSequence();
    item.end = item.start + tween->FullDuration();
    item.tween = std::move(tween);
    duration_ = std::max(duration_, item.end);
    lastInsert_ = item.start;
    items_.push_back(std::move(item));
    return lastInsert_;
}

// Shifting comes first, as ShiftAll would otherwise move the new item and lastInsert_ too.
void SequenceCore::PrependTween(std::shared_ptr<TweenCore> tween) {
    Item item;
    item.start = tween->AdoptIntoSequence();
    item.end = item.start + tween->FullDuration();
    item.tween = std::move(tween);
    ShiftAll(item.end);
    lastInsert_ = item.start;
    items_.insert(items_.begin(), std::move(item));
}

void SequenceCore::AddCallback(double at, std::function<void()> call, bool atFront) {
    Item item;
    item.start = item.end = at;
    item.call = std::move(call);
    duration_ = std::max(duration_, at);
    items_.insert(atFront ? items_.begin() : items_.end(), std::move(item));
}

void SequenceCore::ShiftAll(double seconds) {
    for (Item& item : items_) {
        item.start += seconds;
        item.end += seconds;
    }
    duration_ += seconds;
    lastInsert_ += seconds;
}

bool SequenceCore::Startup() {
    if (TargetAlive()) return true;
    KillSilently();
    return false;
}

bool SequenceCore::Apply(int loop, float eased, Mode mode) {
    if (!TargetAlive()) {
        KillSilently();
        return false;
    }
    // Going back to an earlier loop starts over from loop 0 and replays up to the wanted one.
    if (loop < cursorLoop_) ApplyRewind();
    // A frame that skips many short loops replays only the last ones, keeping the direction.
    if (loop - cursorLoop_ > 2) cursorLoop_ = loop - 2 + (loop - cursorLoop_) % 2;
    // Going from loop 0 to 7, the skip above leaves cursorLoop_ at 5 + 7 % 2 = 6, even like 0, so
    // Yoyo directions still match.
    while (cursorLoop_ < loop) {
        const bool wasBackwards = loopType_ == LoopType::Yoyo && cursorLoop_ % 2 == 1;
        MoveTimeline(wasBackwards ? 0 : duration_, mode);
        if (killed()) return false;
        ++cursorLoop_;
        // A Yoyo loop begins where the last one ended; other types start again from the beginning.
        if (loopType_ != LoopType::Yoyo) RewindItems();
    }
    // Overshooting eases are cut off here, since the timeline has nothing beyond its ends.
    MoveTimeline(std::clamp(static_cast<double>(eased), 0.0, 1.0) * duration_, mode);
    return !killed();
}

// cursor_ is stored before any item runs, so a reset by RewindItems during the move is not
// overwritten.
void SequenceCore::MoveTimeline(double to, Mode mode) {
    const double from = cursor_;
    cursor_ = to;
    if (to >= from) MoveForward(from, to, mode);
    else MoveBackward(from, to, mode);
}

void SequenceCore::MoveForward(double from, double to, Mode mode) {
    // By index: a callback may not add items (the sequence has started), but it may kill us.
    for (size_t i = 0; i < items_.size() && !killed(); ++i) {
        const Item& item = items_[i];
        if (item.start > to || item.end < from) continue;
        if (!item.tween) {
            // A callback at 1 fires on the move from 0.5 to 1 but not again from 1 to 1.5.
            if (from < item.start) FireCallback(item, mode);
            continue;
        }
        item.tween->GotoNested(std::clamp(to - item.start, 0.0, item.end - item.start), mode);
    }
}

void SequenceCore::MoveBackward(double from, double to, Mode mode) {
    for (size_t i = items_.size(); i-- > 0 && !killed();) {
        const Item& item = items_[i];
        if (item.start > from || item.end < to) continue;
        if (!item.tween) {
            if (item.start < from) FireCallback(item, mode);
            continue;
        }
        // A tween that has not started has nothing to play back.
        if (item.tween->started())
            item.tween->GotoNested(std::clamp(to - item.start, 0.0, item.end - item.start), mode);
    }
}

void SequenceCore::FireCallback(const Item& item, Mode mode) {
    if (mode != Mode::Update || !item.call) return;
    // The copy keeps the function alive while it runs, even if the call leads to the item being
    // destroyed.
    std::function<void()> call = item.call;
    call();
}

// Last to first, so that when tweens share a value the earliest start wins: after 0 to 5 and 5 to
// 9, undoing restores 5, then 0. The cursor goes below 0 so that callbacks at 0 can fire again.
void SequenceCore::RewindItems() {
    for (size_t i = items_.size(); i-- > 0;)
        if (items_[i].tween) items_[i].tween->Rewind();
    cursor_ = -1;
}

}  // namespace engine
