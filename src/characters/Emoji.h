#pragma once
#include "characters/EmojiType.h"
#include "platform/core/Ref.h"
#include "platform/render/ParticleSystem.h"

// One emoji of the scene: its type and the one particle system that shows it, moved to each use.
struct Emoji {
    EmojiType type = EmojiType::Angry;
    engine::Ref<engine::ParticleSystem> particle;
};
