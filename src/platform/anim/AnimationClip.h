#pragma once
#include <string>
#include <vector>

namespace engine {

// One key of a clip: the pose (by name in the same library) shown at `time` seconds.
struct ClipKey {
    float time = 0;
    std::string pose;
};

// A short keyframed motion: poses at increasing times, eased from one to the next. A looping
// clip wraps at its last key's time, so its last key normally repeats the first pose.
struct AnimationClip {
    std::string name;
    bool loop = true;
    std::vector<ClipKey> keys;

    float length() const { return keys.empty() ? 0.0f : keys.back().time; }
};

}  // namespace engine
