/*
 * Picks a row of the scene's emoji list by type, moves that row's particle system and plays it.
 * PlayRandomEmoji only chooses a type and hands it to PlayEmoji, which does all the checks.
 * Instance follows the manager's life from Awake to OnDestroy.
 */
#include "characters/EmojisManager.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"

void EmojisManager::Awake() {
    if (Instance && Instance != this) {
        engine::Destroy(&gameObject());
        return;
    }
    Instance = this;
}

void EmojisManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void EmojisManager::PlayEmoji(engine::SceneNode* pos, EmojiType type) {
    if (!pos) {
        engine::Log::Warning("EmojisManager: no place given for the emoji " + engine::EnumName(type));
        return;
    }
    for (const Emoji& emoji : emojis) {
        if (emoji.type != type) continue;
        if (!emoji.particle) {
            engine::Log::Error("EmojisManager on '" + gameObject().name + "': the emoji " + engine::EnumName(type) +
                               " has no particle system");
            return;
        }
        // The position is set once, so the emoji stays where it began even if the character moves
        // on.
        emoji.particle->transform().SetPosition(pos->position() + engine::Vec3::up() * kHeightAbove);
        emoji.particle->Play();
        return;
    }
}

void EmojisManager::PlayRandomEmoji(engine::SceneNode* pos, std::span<const EmojiType> emoji) {
    if (emoji.empty()) return;
    // The upper bound has to be exclusive: for three types, pick must be 0, 1 or 2 to index the
    // span.
    const int pick = engine::Random::Range(0, static_cast<int>(emoji.size()));
    PlayEmoji(pos, emoji[static_cast<size_t>(pick)]);
}
