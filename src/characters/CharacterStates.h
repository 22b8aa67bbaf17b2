#pragma once
#include <array>
#include <cstdint>

#include "characters/EmojiType.h"
#include "platform/core/Component.h"
#include "platform/core/EnumNames.h"

namespace engine {
class SceneNode;
}

// Where a character stands in its short life: no path leaves Dead.
enum class CharacterState : int32_t {
    Active = 0,
    Dead = 1,
    Frozen = 2,
};

ENGINE_ENUM_NAMES(CharacterState, {CharacterState::Active, "Active"}, {CharacterState::Dead, "Dead"},
                  {CharacterState::Frozen, "Frozen"});

// The state of one character, on its root, and the death a hit causes: a character dies the
// first time OnCharacterHit names it, whatever hit it. The level's stage-clear test reads the
// state; the freeze path writes it directly (and pays nothing).
class CharacterStates : public engine::Behaviour {
public:
    static constexpr int kDeathCash = 10;
    // A death shows one of these above the character, each as likely.
    static constexpr std::array<EmojiType, 7> kDeathEmojis = {EmojiType::Angry, EmojiType::Clench, EmojiType::Nervous,
                                                              EmojiType::Shock, EmojiType::Cry,    EmojiType::Queasy,
                                                              EmojiType::Teary};

    CharacterState currentState = CharacterState::Active;

    // OnCharacterHit: if `character` is this root and it is not Dead yet (Active or Frozen):
    // pays 10 cash, turns Dead, raises CharacterDeath with this object's ragdoll, raises
    // StopLookAt and shows a random emoji. Otherwise nothing.
    void ChangeStateToDead(engine::SceneNode* character);

    CharacterState GetCurrentState() const { return currentState; }
    void SetCharacterState(CharacterState state) { currentState = state; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void PayCash();
    void ShowEmoji();
};
