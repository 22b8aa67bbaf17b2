#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/MemberKey.h"

namespace engine {

class Component;

// Delayed calls by member, due in game time; they die with the component that made them.
class InvokeScheduler {
public:
    void Schedule(const Component* owner, MemberKey key, std::function<void()> call, float delay, float rate);
    // byMember false: every call of the key's instance.
    void Cancel(const MemberKey& key, bool byMember);
    bool IsPending(const MemberKey& key, bool byMember) const;
    void CancelAll(const Component* owner);
    void RunDue();
    size_t Count() const { return calls_.size(); }

private:
    struct Call {
        uint64_t id;
        MemberKey key;
        std::function<void()> call;
        std::shared_ptr<bool> ownerAlive;
        double due;
        float rate;  // < 0: once
        bool cancelled = false;
    };
    static bool Matches(const Call& c, const MemberKey& key, bool byMember);

    std::vector<Call> calls_;
    uint64_t nextId_ = 1;
};

}  // namespace engine
