#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Routine.h"

namespace engine {

class Component;

// Runs the routines of every component: resumes those whose wait is over, once per frame.
class RoutineScheduler {
public:
    ~RoutineScheduler();

    // Runs the routine up to its first wait; returns an empty handle if it finished at once.
    RoutineHandle Start(Component* owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(const Component* owner);
    void ResumeDue();
    bool IsRunning(RoutineHandle handle) const;
    size_t Count() const { return entries_.size(); }

private:
    struct Entry {
        uint64_t id;
        Component* owner;
        std::shared_ptr<bool> ownerAlive;
        Routine::Handle handle;
        uint64_t suspendedFrame;
        bool running = false;
        bool stopped = false;
    };
    bool IsDue(const Entry& e) const;
    // Resumes one routine; false when it has finished or was stopped meanwhile.
    bool Resume(Entry& e);
    void Compact();

    std::vector<std::unique_ptr<Entry>> entries_;
    uint64_t nextId_ = 1;
    bool resuming_ = false;
};

}  // namespace engine
