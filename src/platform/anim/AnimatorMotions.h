#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/anim/PoseLibrary.h"
#include "platform/anim/PoseSpan.h"
#include "platform/anim/SampledPose.h"

namespace engine {

// The motion of every state of a controller, resolved against a pose library into poses ready to
// blend. Every animator that runs the same pair resolves them alike, so they share one: a stage
// of characters holds one copy instead of one each.
class AnimatorMotions {
public:
    struct Motion {
        std::vector<std::pair<float, SampledPose>> keys;
        std::vector<PoseSpan> spans;  // keys[i] → keys[i + 1]
        bool loop = false;
        float length() const { return keys.empty() ? 0.0f : keys.back().first; }
        SampledPose Sample(float time) const;
    };

    // The shared resolution of the pair, made on first use while any animator holds it. A state
    // whose motion the library lacks holds the rest pose, logged once naming `who`.
    static std::shared_ptr<const AnimatorMotions> For(std::shared_ptr<const AnimatorController> controller,
                                                      std::shared_ptr<const PoseLibrary> library,
                                                      const std::string& who);

    const Motion& Get(int layer, int state) const { return motions_[layer][state]; }

    AnimatorMotions(std::shared_ptr<const AnimatorController> controller, std::shared_ptr<const PoseLibrary> library,
                    const std::string& who);

private:
    Motion Resolve(const AnimatorState& state, bool fullBody, const std::string& who) const;

    // Held so the pair outlives every animator sharing this: the cache's key stays theirs.
    std::shared_ptr<const AnimatorController> controller_;
    std::shared_ptr<const PoseLibrary> library_;
    std::vector<std::vector<Motion>> motions_;  // [layer][state]
};

}  // namespace engine
