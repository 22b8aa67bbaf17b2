#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/anim/HumanoidRig.h"
#include "platform/anim/PoseLibrary.h"

namespace engine {

// The stock humanoid: a 1.75 m, 69 kg rig, its pose library and an animator controller with a
// state for every pose name the game uses, "Fall", "hit", "idle", and a "ReactionLayer" whose
// "Reaction" flinch turns the upper body. Written as records so content can carry them as
// data unchanged.
namespace HumanoidDefaults {

inline constexpr std::string_view kReactionLayer = "ReactionLayer";
inline constexpr std::string_view kReactionState = "Reaction";

HumanoidRig Rig();
PoseLibrary Poses();
AnimatorController Controller();
// Base-layer state names with the motion each plays, in controller order.
std::vector<std::pair<std::string, std::string>> StateMotions();

}  // namespace HumanoidDefaults
}  // namespace engine
