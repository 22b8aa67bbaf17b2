/*
 * Gives each game sound a fixed number and a matching text name. Callers pass the enum value,
 * SoundsData compares it with the table rows, and SoundManager turns it into text through
 * engine::EnumName when a clip is missing. The enumerators and the name table are two separate
 * lists that have to be kept in step by hand.
 */
#pragma once
#include <cstdint>

#include "platform/core/EnumNames.h"

// The game's sounds by name. Content and callers refer to them by number and name, so neither may
// change; 29 to 40 and 42 to 60 are unnamed and have no clip.
enum class ClipType : int32_t {
    // Zero is also the initial value of ClipData::clipType and Breakable::audioClip, so a row or
    // prop that is given no sound starts with this one.
    Hit1 = 0,
    Hit2 = 1,
    Hit3 = 2,
    RopeStretch = 3,
    PunchCharacter = 4,
    PunchGround = 5,
    GroundHit = 6,
    PunchSound = 7,
    UI_Click = 8,
    UI_CashCollect = 9,
    UI_CashSpend = 10,
    LevelComplete = 11,
    PurchaseSuccess = 12,
    Impact1 = 13,
    Impact2 = 14,
    Impact3 = 15,
    Impact4 = 16,
    Impact5 = 17,
    Whoosh = 18,
    CandyRope = 19,
    Wheee = 20,
    GlassShatter = 21,
    ObjectBreak = 22,
    Ouch = 23,
    SlimeExplosion = 24,
    SlimeShoot = 25,
    WhipWeapon = 26,
    ElectricHit = 27,
    ElectricLoop = 28,
    // The explicit value keeps the gap: without it this would follow 28 and become 29.
    BrainRotSound = 41,
    // Explicit for the same reason; counting on from 41 would give 42.
    Ice_Loop = 61,
    Ice_break = 62,
    Ice_hit = 63,
};

// The pairs name the enumerator and not its number, so the order here is free but a new sound
// needs its own pair.
ENGINE_ENUM_NAMES(ClipType, {ClipType::Hit1, "Hit1"}, {ClipType::Hit2, "Hit2"}, {ClipType::Hit3, "Hit3"},
                  {ClipType::RopeStretch, "RopeStretch"}, {ClipType::PunchCharacter, "PunchCharacter"},
                  {ClipType::PunchGround, "PunchGround"}, {ClipType::GroundHit, "GroundHit"},
                  {ClipType::PunchSound, "PunchSound"}, {ClipType::UI_Click, "UI_Click"},
                  {ClipType::UI_CashCollect, "UI_CashCollect"}, {ClipType::UI_CashSpend, "UI_CashSpend"},
                  {ClipType::LevelComplete, "LevelComplete"}, {ClipType::PurchaseSuccess, "PurchaseSuccess"},
                  {ClipType::Impact1, "Impact1"}, {ClipType::Impact2, "Impact2"}, {ClipType::Impact3, "Impact3"},
                  {ClipType::Impact4, "Impact4"}, {ClipType::Impact5, "Impact5"}, {ClipType::Whoosh, "Whoosh"},
                  {ClipType::CandyRope, "CandyRope"}, {ClipType::Wheee, "Wheee"},
                  {ClipType::GlassShatter, "GlassShatter"}, {ClipType::ObjectBreak, "ObjectBreak"},
                  {ClipType::Ouch, "Ouch"}, {ClipType::SlimeExplosion, "SlimeExplosion"},
                  {ClipType::SlimeShoot, "SlimeShoot"}, {ClipType::WhipWeapon, "WhipWeapon"},
                  {ClipType::ElectricHit, "ElectricHit"}, {ClipType::ElectricLoop, "ElectricLoop"},
                  {ClipType::BrainRotSound, "BrainRotSound"}, {ClipType::Ice_Loop, "Ice_Loop"},
                  {ClipType::Ice_break, "Ice_break"}, {ClipType::Ice_hit, "Ice_hit"});
