/*
 * Owns the coroutine frames of started routines and steps each from wait to wait. Start runs a
 * routine up to its first wait, and ResumeDue later resumes those whose wait is over. Stopping
 * just sets a flag; Compact then destroys the frame and drops the entry, though not while that
 * routine is running or ResumeDue is walking the list.
 */
#include "platform/core/RoutineScheduler.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/Time.h"

namespace engine {

RoutineScheduler::~RoutineScheduler() {
    for (auto& e : entries_)
        if (e->handle) e->handle.destroy();
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    auto entry =
        std::make_unique<Entry>(Entry{nextId_++, owner, owner ? owner->AliveToken() : nullptr, h, Time::frameCount()});
    // Entries live on the heap, so this reference survives the vector growing when the routine
    // starts another one.
    Entry& e = *entry;
    entries_.push_back(std::move(entry));
    if (!Resume(e)) return {};
    return RoutineHandle{e.id};
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    for (auto& e : entries_)
        if (e->id == handle.id) e->stopped = true;
    Compact();
}

void RoutineScheduler::StopAll(const Component* owner) {
    for (auto& e : entries_)
        if (e->owner == owner) e->stopped = true;
    Compact();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    for (const auto& e : entries_)
        if (e->id == handle.id) return !e->stopped && e->handle && !e->handle.done();
    return false;
}

bool RoutineScheduler::IsDue(const Entry& e) const {
    const auto& p = e.handle.promise();
    switch (p.wait) {
        case Routine::WaitKind::None:
        // A routine suspended in frame 7 is due from frame 8 on.
        case Routine::WaitKind::NextFrame: return Time::frameCount() > e.suspendedFrame;
        case Routine::WaitKind::GameTime: return Time::time() >= p.until;
        case Routine::WaitKind::RealTime: return Time::unscaledTime() >= p.until;
        case Routine::WaitKind::Condition: return !p.condition || p.condition();
    }
    return true;
}

bool RoutineScheduler::Resume(Entry& e) {
    e.running = true;
    e.handle.promise().wait = Routine::WaitKind::None;
    e.handle.resume();
    e.running = false;
    e.suspendedFrame = Time::frameCount();
    // Worked out before Compact, which may free e.
    const bool alive = !e.stopped && !e.handle.done();
    if (!alive) e.stopped = true;
    Compact();
    return alive;
}

void RoutineScheduler::ResumeDue() {
    resuming_ = true;
    // Routines started while resuming wait for the next frame: walk by index over what was there.
    const size_t count = entries_.size();
    std::vector<Entry*> due;
    for (size_t i = 0; i < count; ++i) {
        Entry* e = entries_[i].get();
        if (e->stopped || (e->ownerAlive && !*e->ownerAlive)) {
            e->stopped = true;
            continue;
        }
        due.push_back(e);
    }
    for (Entry* e : due) {
        // Checked here again, since a routine resumed earlier in this walk may have stopped this
        // one.
        if (e->stopped || !IsDue(*e)) continue;
        Resume(*e);
    }
    resuming_ = false;
    Compact();
}

void RoutineScheduler::Compact() {
    if (resuming_) return;  // entries may be referenced by the walk in progress
    std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) {
        // A coroutine frame must not be destroyed while it executes, so a routine that stops
        // itself stays until its resume has returned.
        if (!e->stopped || e->running) return false;
        e->handle.destroy();
        return true;
    });
}

}  // namespace engine
