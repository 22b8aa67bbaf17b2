#pragma once
#include <span>
#include <vector>

#include "characters/Emoji.h"
#include "platform/core/Component.h"

namespace engine {
class SceneNode;
}

// The scene's emojis: plays one above a character (a death shows one at random). A scene
// singleton; a second manager destroys its own object while the first lives.
class EmojisManager : public engine::Behaviour {
public:
    static constexpr float kHeightAbove = 3;  // metres above the character's root, world up

    static inline EmojisManager* Instance = nullptr;

    std::vector<Emoji> emojis;  // one row per type; set in the scene

    // The first row of `type`: its system moves kHeightAbove over `pos` and plays (restarting
    // there if it was still playing elsewhere). A type without a row plays nothing.
    void PlayEmoji(engine::SceneNode* pos, EmojiType type);
    // One type of `emoji`, each as likely (engine::Random); an empty list plays nothing.
    void PlayRandomEmoji(engine::SceneNode* pos, std::span<const EmojiType> emoji);

    void Awake() override;
    void OnDestroy() override;
};
