/*
 * Gives each humanoid bone a fixed number and a text name. The enum and the name table are two
 * separate lists, so a new bone needs an entry in both.
 */
#pragma once
#include <cstdint>

#include "platform/core/EnumNames.h"

namespace engine {

// One humanoid bone. The numbers are shared with content and events; UpperChest is 54, not 23.
enum class BoneId : int32_t {
    // Negative, so it has to be ruled out before a bone's number is used as an array index.
    Unknown = -1,
    Hips = 0,
    // In each left and right pair the left is odd and the right is the next even number, from 1
    // and 2 here to 19 and 20 for the toes.
    LeftUpperLeg = 1,
    RightUpperLeg = 2,
    LeftLowerLeg = 3,
    RightLowerLeg = 4,
    LeftFoot = 5,
    RightFoot = 6,
    Spine = 7,
    Chest = 8,
    Neck = 9,
    Head = 10,
    LeftShoulder = 11,
    RightShoulder = 12,
    LeftUpperArm = 13,
    RightUpperArm = 14,
    LeftLowerArm = 15,
    RightLowerArm = 16,
    LeftHand = 17,
    RightHand = 18,
    LeftToes = 19,
    RightToes = 20,
    Tail = 21,
    Item = 22,
    // Numbers 23 to 53 are unassigned, so an array indexed by bone number needs 55 slots.
    UpperChest = 54,
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::BoneId, {engine::BoneId::Unknown, "Unknown"}, {engine::BoneId::Hips, "Hips"},
                  {engine::BoneId::LeftUpperLeg, "LeftUpperLeg"}, {engine::BoneId::RightUpperLeg, "RightUpperLeg"},
                  {engine::BoneId::LeftLowerLeg, "LeftLowerLeg"}, {engine::BoneId::RightLowerLeg, "RightLowerLeg"},
                  {engine::BoneId::LeftFoot, "LeftFoot"}, {engine::BoneId::RightFoot, "RightFoot"},
                  {engine::BoneId::Spine, "Spine"}, {engine::BoneId::Chest, "Chest"}, {engine::BoneId::Neck, "Neck"},
                  {engine::BoneId::Head, "Head"}, {engine::BoneId::LeftShoulder, "LeftShoulder"},
                  {engine::BoneId::RightShoulder, "RightShoulder"}, {engine::BoneId::LeftUpperArm, "LeftUpperArm"},
                  {engine::BoneId::RightUpperArm, "RightUpperArm"}, {engine::BoneId::LeftLowerArm, "LeftLowerArm"},
                  {engine::BoneId::RightLowerArm, "RightLowerArm"}, {engine::BoneId::LeftHand, "LeftHand"},
                  {engine::BoneId::RightHand, "RightHand"}, {engine::BoneId::LeftToes, "LeftToes"},
                  {engine::BoneId::RightToes, "RightToes"}, {engine::BoneId::Tail, "Tail"},
                  {engine::BoneId::Item, "Item"}, {engine::BoneId::UpperChest, "UpperChest"});
