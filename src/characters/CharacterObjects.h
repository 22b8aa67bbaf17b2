#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace engine {
class RagdollHandle;
}

// Objects of a character that react to its grab and death: some are hidden (a hat, a phone in
// the hand), and spawned props marked detachable fall off when it dies. May sit anywhere in
// the character.
class CharacterObjects : public engine::Behaviour {
public:
    engine::Ref<engine::RagdollHandle> ragdoll;                     // this character's; set in the template
    std::vector<engine::Ref<engine::GameObject>> objectsToDisable;  // hidden at grab and death; set in the template
    // Spawned props that fall off at death; the level's spawner appends them. Each carries a
    // collider and no rigidbody.
    std::vector<engine::Ref<engine::GameObject>> detachables;

    // CharacterDeath: for this character, hides objectsToDisable, then drops the detachables.
    void OnCharacterDeath(engine::RagdollHandle* r);
    // CharacterDragged: for this character, hides objectsToDisable.
    void OnCharacterDrag(engine::RagdollHandle* r);
    void DisableObjects();
    // Each detachable with a collider of its own: collider on, a rigidbody with gravity, and
    // moved beside the character (under the parent of this component's object), keeping its
    // world pose. One without a collider stays on the body. The list is emptied either way.
    void DetachObjects();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool IsMine(const engine::RagdollHandle* r) const;
};
