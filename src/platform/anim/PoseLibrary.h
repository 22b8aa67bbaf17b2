#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/Pose.h"

namespace engine {

// The poses and clips of a rig, by name. Animator states name one of them as their motion.
class PoseLibrary {
public:
    std::string name;
    std::vector<Pose> poses;
    std::vector<AnimationClip> clips;

    const Pose* FindPose(std::string_view poseName) const;
    const AnimationClip* FindClip(std::string_view clipName) const;
    bool HasMotion(std::string_view motion) const { return FindClip(motion) || FindPose(motion); }

    // Unique names, clips with keys in increasing time that name poses of this library, known
    // bone ids. Logs one error per problem naming `source`; true when usable.
    bool Validate(std::string_view source) const;
};

}  // namespace engine
