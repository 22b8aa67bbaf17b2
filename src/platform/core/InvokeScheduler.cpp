/*
 * Keeps delayed and repeating calls in one list and runs those that are due on each pass.
 * Cancelling only marks an entry; marked entries and those whose owner is gone are removed at the
 * end of a pass, so a running call can cancel or schedule others without upsetting the walk.
 */
#include "platform/core/InvokeScheduler.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/Time.h"

namespace engine {

void InvokeScheduler::Schedule(const Component* owner, MemberKey key, std::function<void()> call, float delay,
                               float rate) {
    // The due time is absolute game time, and a negative delay counts as zero.
    calls_.push_back(Call{nextId_++, key, std::move(call), owner->AliveToken(),
                          static_cast<double>(Time::time()) + std::max(0.f, delay), rate});
}

bool InvokeScheduler::Matches(const Call& c, const MemberKey& key, bool byMember) {
    // Without `byMember`, every call on the instance matches.
    return c.key.instance == key.instance && (!byMember || c.key.SameMember(key));
}

void InvokeScheduler::Cancel(const MemberKey& key, bool byMember) {
    for (Call& c : calls_)
        if (Matches(c, key, byMember)) c.cancelled = true;
}

bool InvokeScheduler::IsPending(const MemberKey& key, bool byMember) const {
    return std::any_of(calls_.begin(), calls_.end(),
                       [&](const Call& c) { return !c.cancelled && *c.ownerAlive && Matches(c, key, byMember); });
}

void InvokeScheduler::CancelAll(const Component* owner) {
    for (Call& c : calls_)
        if (c.key.instance == owner) c.cancelled = true;
}

void InvokeScheduler::RunDue() {
    const double now = Time::time();
    // Calls scheduled by a call that runs now wait for a later pass; walk by id.
    const uint64_t lastId = nextId_;
    // Ids are gathered instead of pointers, because a running call may schedule another and move
    // the list.
    std::vector<uint64_t> due;
    for (const Call& c : calls_)
        if (c.id < lastId && !c.cancelled && c.due <= now) due.push_back(c.id);
    std::sort(due.begin(), due.end(), [&](uint64_t a, uint64_t b) {
        auto da = std::find_if(calls_.begin(), calls_.end(), [a](const Call& c) { return c.id == a; })->due;
        auto db = std::find_if(calls_.begin(), calls_.end(), [b](const Call& c) { return c.id == b; })->due;
        // Calls due at the same time run in the order they were scheduled.
        return da != db ? da < db : a < b;
    });
    for (uint64_t id : due) {
        auto it = std::find_if(calls_.begin(), calls_.end(), [id](const Call& c) { return c.id == id; });
        // Checked again here, as an earlier call in this pass may have cancelled this one or
        // destroyed its owner.
        if (it == calls_.end() || it->cancelled || !*it->ownerAlive) continue;
        // Copied out, since the entry may move while the call runs.
        std::function<void()> fn = it->call;
        // Updated before the call, so a single call no longer counts as pending while it runs. A
        // repeat counts from its due time, not from now: due at 1.0 with rate 0.5 and run at 1.2,
        // it is next due at 1.5.
        if (it->rate < 0) it->cancelled = true;
        else it->due += std::max(it->rate, 1e-4f);
        fn();
    }
    std::erase_if(calls_, [](const Call& c) { return c.cancelled || !*c.ownerAlive; });
}

}  // namespace engine
