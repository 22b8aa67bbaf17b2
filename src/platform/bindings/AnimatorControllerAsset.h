#pragma once
#include "platform/anim/AnimatorController.h"
#include "platform/anim/PoseLibrary.h"
#include "platform/content/AssetRef.h"

namespace engine {

// An animator controller as content holds it: the controller and the pose library its states'
// motions come from, so that an Animator needs only `"controller": "anim/HumanoidController"`.
// Content names this record "AnimatorController".
struct AnimatorControllerAsset : AnimatorController {
    AssetRef<PoseLibrary> poses;
};

}  // namespace engine
