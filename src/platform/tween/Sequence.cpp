/*
 * Checks each building step before it reaches the SequenceCore. A step tests its time if it takes
 * one, then the sequence through Editable, then the added tween through Addable; a refusal at any
 * point leaves the timeline as it was. The handle is returned either way, so a chain carries on
 * after a refused step.
 */
#include "platform/tween/Sequence.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/tween/SequenceCore.h"

namespace engine {

// A dead handle gives null without a log line. A nested sequence is closed to changes because its
// parent read its length once, when adding it, and would not notice it growing.
std::shared_ptr<SequenceCore> Sequence::Editable(const char* operation) const {
    auto live = Live();
    if (!live || !live->IsSequence()) return nullptr;
    auto core = std::static_pointer_cast<SequenceCore>(live);
    if (core->started()) {
        Log::Error(std::string("Sequence: ") + operation + " refused, the sequence already started playing");
        return nullptr;
    }
    if (core->sequenced()) {
        Log::Error(std::string("Sequence: ") + operation + " refused, the sequence is inside another sequence");
        return nullptr;
    }
    return core;
}

// The order matters: the null test guards the calls after it, and only the first problem found is
// logged. A tween already in a sequence is refused since two timelines would drive it to different
// positions.
std::shared_ptr<TweenCore> Sequence::Addable(const Tween& tween, const char* operation) const {
    auto added = tween.core_.lock();
    const char* problem = nullptr;
    if (!added || added->killed()) problem = "the tween is no longer active";
    else if (added == core_.lock()) problem = "a sequence cannot hold itself";
    else if (added->sequenced()) problem = "the tween is already in a sequence";
    else if (added->started()) problem = "the tween already started playing";
    if (!problem) return added;
    Log::Error(std::string("Sequence: ") + operation + " refused, " + problem);
    return nullptr;
}

// NaN fails the comparison as well and is refused.
bool Sequence::ValidTime(float seconds, const char* operation) const {
    if (seconds >= 0) return true;
    Log::Error(std::string("Sequence: ") + operation + "(" + std::to_string(seconds) +
               ") refused, times are not negative");
    return false;
}

// The end is that of the longest item, not of the latest one: after a 1 s tween and Insert(0, a 3
// s tween), the next Append begins at 3.
Sequence& Sequence::Append(const Tween& tween) {
    if (auto core = Editable("Append"))
        if (auto added = Addable(tween, "Append")) core->AddTween(core->duration(), added);
    return *this;
}

// Counts from where the last tween itself begins, past its delay. If that is 0.5, a tween with a
// 0.2 delay starts at 0.7, and a further Join counts from 0.7.
Sequence& Sequence::Join(const Tween& tween) {
    if (auto core = Editable("Join"))
        if (auto added = Addable(tween, "Join")) core->AddTween(core->lastInsert(), added);
    return *this;
}

Sequence& Sequence::Insert(float atTime, const Tween& tween) {
    if (!ValidTime(atTime, "Insert")) return *this;
    if (auto core = Editable("Insert"))
        if (auto added = Addable(tween, "Insert")) core->AddTween(atTime, added);
    return *this;
}

Sequence& Sequence::Prepend(const Tween& tween) {
    if (auto core = Editable("Prepend"))
        if (auto added = Addable(tween, "Prepend")) core->PrependTween(added);
    return *this;
}

// Adds no item, only length, so a following Join still lines up with the last tween.
Sequence& Sequence::AppendInterval(float seconds) {
    if (!ValidTime(seconds, "AppendInterval")) return *this;
    if (auto core = Editable("AppendInterval")) core->AddInterval(seconds);
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (!ValidTime(seconds, "PrependInterval")) return *this;
    if (auto core = Editable("PrependInterval")) core->ShiftAll(seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> call) {
    if (auto core = Editable("AppendCallback")) core->AddCallback(core->duration(), std::move(call));
    return *this;
}

// Time 0 alone would not be enough: items due at the same time run in list order, so the callback
// also goes to the front of the list.
Sequence& Sequence::PrependCallback(std::function<void()> call) {
    if (auto core = Editable("PrependCallback")) core->AddCallback(0, std::move(call), true);
    return *this;
}

// A time past the end lengthens the timeline to reach it.
Sequence& Sequence::InsertCallback(float atTime, std::function<void()> call) {
    if (!ValidTime(atTime, "InsertCallback")) return *this;
    if (auto core = Editable("InsertCallback")) core->AddCallback(atTime, std::move(call));
    return *this;
}

}  // namespace engine
