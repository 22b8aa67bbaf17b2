/*
 * Finds poses and clips by name and checks that the library is consistent. Clips hold no poses
 * themselves: their keys refer to poses by name, so renaming a pose breaks the clips that use it
 * until their keys are changed too. Validate follows those references and keeps going after an
 * error.
 */
#include "platform/anim/PoseLibrary.h"

#include <set>

#include "platform/core/Log.h"

namespace engine {

// The first match wins. The pointer refers into `poses` and can dangle once that list changes.
const Pose* PoseLibrary::FindPose(std::string_view poseName) const {
    for (const Pose& p : poses)
        if (p.name == poseName) return &p;
    return nullptr;
}

const AnimationClip* PoseLibrary::FindClip(std::string_view clipName) const {
    for (const AnimationClip& c : clips)
        if (c.name == clipName) return &c;
    return nullptr;
}

bool PoseLibrary::Validate(std::string_view source) const {
    bool ok = true;
    auto fail = [&](const std::string& where, const std::string& what) {
        Log::Error(std::string(source) + ": pose library '" + name + "', " + where + ": " + what);
        ok = false;
    };
    std::set<std::string, std::less<>> names;
    for (size_t i = 0; i < poses.size(); ++i) {
        const Pose& p = poses[i];
        const std::string where = "poses[" + std::to_string(i) + "] '" + p.name + "'";
        if (p.name.empty()) fail(where, "a pose needs a name");
        if (!names.insert(p.name).second) fail(where, "the name is used twice");
        // Fresh for each pose: different poses may turn the same bone, but one pose may list it
        // only once.
        std::set<BoneId> bones;
        for (const BoneRotation& r : p.rotations) {
            if (r.bone == BoneId::Unknown) fail(where, "a rotation names bone Unknown");
            else if (!bones.insert(r.bone).second) fail(where, "bone " + EnumName(r.bone) + " is turned twice");
        }
    }
    for (size_t i = 0; i < clips.size(); ++i) {
        const AnimationClip& c = clips[i];
        const std::string where = "clips[" + std::to_string(i) + "] '" + c.name + "'";
        if (c.name.empty()) fail(where, "a clip needs a name");
        // `names` still holds the pose names here. HasMotion looks in both lists by name alone, so
        // a clip and a pose sharing one would be ambiguous.
        if (!names.insert(c.name).second) fail(where, "the name is used twice (poses and clips share names)");
        if (c.keys.empty()) fail(where, "a clip needs at least one key");
        for (size_t k = 0; k < c.keys.size(); ++k) {
            const ClipKey& key = c.keys[k];
            const std::string at = where + ", keys[" + std::to_string(k) + "]";
            if (!FindPose(key.pose)) fail(at, "no pose named '" + key.pose + "'");
            if (k == 0 && key.time != 0) fail(at, "the first key must be at time 0");
            // Equal times fail too: with keys at 0, 0.5 and 0.5, the error names keys[2]. The
            // negated comparison also rejects NaN.
            if (k > 0 && !(key.time > c.keys[k - 1].time)) fail(at, "key times must increase");
        }
    }
    return ok;
}

}  // namespace engine
