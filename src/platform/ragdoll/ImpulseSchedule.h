#pragma once
#include <functional>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/math/Vec3.h"
#include "platform/physics/ForceMode.h"

namespace engine {

class Rigidbody;

// Pushes waiting for, or spread over, the coming physics steps. A push is handed out step by
// step: an impulse or velocity change in shares that add up to its amount exactly (a share per
// step in proportion to the time of the step that falls within the push); a force or
// acceleration at its full strength in every step it covers (less in a step it only partly
// covers), so that over its duration it adds up to amount × duration.
class ImpulseSchedule {
public:
    struct Push {
        Ref<Rigidbody> body;  // one body, or none for the whole ragdoll
        bool wholeBody = false;
        Vec3 amount;
        ForceMode mode = ForceMode::Impulse;
        float delay = 0;
        float duration = 0;
    };
    // `share`: what to apply this step, as a multiple of the push's amount in its own mode.
    using Apply = std::function<void(const Push& push, float share)>;

    void Add(Push push);
    void Step(float dt, const Apply& apply);
    void Clear() { pending_.clear(); }
    bool empty() const { return pending_.empty(); }
    int count() const { return static_cast<int>(pending_.size()); }

private:
    struct Running {
        Push push;
        float waited = 0;   // of the delay
        float elapsed = 0;  // of the duration
        float given = 0;    // fraction of an instant push handed out so far
    };
    // False once the push is used up.
    static bool Advance(Running& r, float dt, const Apply& apply);

    std::vector<Running> pending_;
};

}  // namespace engine
