/*
 * Turns each state's named clip or pose into timed, blend-ready keys and precomputed spans, then
 * samples them by time. For hands out one instance per controller and library pair through a weak
 * cache, so the resolved data lasts only while something holds it. Construction resolves every
 * state up front; Sample afterwards only reads.
 */
#include "platform/anim/AnimatorMotions.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

#include "platform/anim/Pose.h"
#include "platform/core/Log.h"

namespace engine {

SampledPose AnimatorMotions::Motion::Sample(float time) const {
    if (keys.empty()) return {};
    // One key has no span to blend, and a zero length would make fmod return NaN.
    if (keys.size() == 1 || length() <= 0) return keys.front().second;
    // A looping time equal to the length wraps to 0; a non-looping one holds the last key.
    float t = loop ? std::fmod(std::max(time, 0.0f), length()) : std::clamp(time, 0.0f, length());
    // The search stops at the second-to-last key, so i + 1 and spans[i] stay valid. With keys at
    // 0, 0.5 and 1, a looping time of 1.25 gives t = 0.25, i = 0 and u = 0.5.
    size_t i = 0;
    while (i + 2 < keys.size() && t >= keys[i + 1].first) ++i;
    const float span = keys[i + 1].first - keys[i].first;
    const float u = span > 0 ? std::clamp((t - keys[i].first) / span, 0.0f, 1.0f) : 1.0f;
    const float eased = u * u * (3.0f - 2.0f * u);  // ease in and out, so keys read as holds
    return spans[i].At(eased);
}

std::shared_ptr<const AnimatorMotions> AnimatorMotions::For(std::shared_ptr<const AnimatorController> controller,
                                                            std::shared_ptr<const PoseLibrary> library,
                                                            const std::string& who) {
    using Key = std::pair<const AnimatorController*, const PoseLibrary*>;
    static std::mutex mutex;
    static std::map<Key, std::weak_ptr<const AnimatorMotions>> shared;
    const std::lock_guard lock(mutex);
    // Raw addresses identify the pair; a live entry owns both objects, so neither address can be
    // reused under it. Taken before the moves below empty the pointers.
    const Key key{controller.get(), library.get()};
    if (auto found = shared.find(key); found != shared.end())
        if (auto motions = found->second.lock()) return motions;
    std::erase_if(shared, [](const auto& entry) { return entry.second.expired(); });
    auto motions = std::make_shared<const AnimatorMotions>(std::move(controller), std::move(library), who);
    shared[key] = motions;
    return motions;
}

AnimatorMotions::AnimatorMotions(std::shared_ptr<const AnimatorController> controller,
                                 std::shared_ptr<const PoseLibrary> library, const std::string& who)
    : controller_(std::move(controller)), library_(std::move(library)) {
    for (size_t l = 0; l < controller_->layers.size(); ++l) {
        auto& motions = motions_.emplace_back();
        for (const AnimatorState& state : controller_->layers[l].states) motions.push_back(Resolve(state, l == 0, who));
    }
}

AnimatorMotions::Motion AnimatorMotions::Resolve(const AnimatorState& state, bool fullBody,
                                                 const std::string& who) const {
    Motion m;
    auto add = [&](float time, const Pose& pose) {
        SampledPose s = SampledPose::From(pose);
        m.keys.emplace_back(time, fullBody ? s.Filled() : s);
    };
    // A clip wins over a pose of the same name. A null library finds neither.
    if (const AnimationClip* clip = library_ ? library_->FindClip(state.motion) : nullptr) {
        m.loop = clip->loop;
        for (const ClipKey& key : clip->keys)
            if (const Pose* pose = library_->FindPose(key.pose)) add(key.time, *pose);
    } else if (const Pose* pose = library_ ? library_->FindPose(state.motion) : nullptr) {
        add(0, *pose);
    }
    // A clip none of whose keys name a known pose ends up here too.
    if (m.keys.empty()) {
        Log::Error(who + ": state '" + state.name + "' plays motion '" + state.motion +
                   "', which the pose library does not have; it holds the rest pose");
        add(0, Pose{});
    }
    for (size_t i = 0; i + 1 < m.keys.size(); ++i) m.spans.emplace_back(m.keys[i].second, m.keys[i + 1].second);
    return m;
}

}  // namespace engine
