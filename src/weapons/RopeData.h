#pragma once
#include <vector>

#include "audio/ClipType.h"
#include "common/RopeType.h"
#include "platform/content/NodeRef.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

// The authored description of one stick kind: which model aims, which node stretches, how wide it
// is, what shows while it is put away and what it sounds like.
struct RopeData {
    RopeType ropeType = RopeType::None;
    engine::NodeRef ropeWeapon;                                // the gun; its local pose at start is its rest pose
    engine::NodeRef ropeStick;                                 // the stick; its local z scale is its length
    engine::NodeRef stickStretchPoint;                         // where the stick stretches from
    float stickWidth = 1;                                      // the stick's x and y scale
    std::vector<engine::Ref<engine::GameObject>> idleObjects;  // shown only while the stick is in
    ClipType weaponHitSound = ClipType::Hit1;
    ClipType weaponLoopSound = ClipType::Hit1;

    void ActivateRope();  // shows the gun's object
    void ActivateIdleObjects();
    void DeActivateIdleObjects();
};
