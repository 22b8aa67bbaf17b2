#pragma once
#include <filesystem>
#include <memory>
#include <string_view>

#include "platform/anim/AnimatorController.h"
#include "platform/anim/HumanoidRig.h"
#include "platform/anim/PoseLibrary.h"

namespace engine {

// The stock humanoid: its rig, poses and animator controller are authored only as content
// (content/anim/), which is what the game's characters load by name. Code that builds the
// character without a content folder of its own (tests, benchmarks, tools) reads the same files
// here rather than keeping a second copy.
class HumanoidAssets {
public:
    static constexpr std::string_view kRig = "anim/HumanoidRig";
    static constexpr std::string_view kPoses = "anim/HumanoidPoses";
    static constexpr std::string_view kController = "anim/HumanoidController";

    struct Humanoid {
        std::shared_ptr<const HumanoidRig> rig;
        std::shared_ptr<const PoseLibrary> poses;
        std::shared_ptr<const AnimatorController> controller;
        explicit operator bool() const { return rig && poses && controller; }
    };

    // Reads the three files under `contentRoot` outside any engine; none, with one error line
    // naming the file and the place in it, when one is missing, broken or does not validate.
    static Humanoid Read(const std::filesystem::path& contentRoot);
    // The shipped files (Resources::DefaultContentRoot()), read once and shared by every caller.
    static const Humanoid& Shipped();
};

}  // namespace engine
