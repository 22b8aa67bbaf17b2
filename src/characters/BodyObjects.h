#pragma once
#include "platform/anim/BoneId.h"
#include "platform/content/Prefab.h"
#include "platform/math/Vec3.h"

namespace engine {
class SceneNode;
}

// One prop in a character's spawn data: what hangs where on which bone.
struct BodyObjects {
    engine::BoneId bone = engine::BoneId::Unknown;  // Unknown: the character root
    engine::Prefab obj;                             // the prop's template
    engine::Vec3 objPos;                            // local position under its holder
    engine::Vec3 objRot;                            // local Euler angles, degrees
    engine::Vec3 objScale = engine::Vec3::one();    // local scale
    bool isDetachable = false;                      // falls off when the character dies

    // Places a freshly made prop under its holder: position, then angles, then scale.
    void SetPropPositions(engine::SceneNode& instantiatedProb) const;
};
