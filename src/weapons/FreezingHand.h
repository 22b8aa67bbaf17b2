#pragma once
#include <limits>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/physics/RaycastHit.h"

namespace engine {
class GameObject;
}
class CharacterStates;
class LaserBeam;

// The ice spray: it listens to the aim controller's announcements. A hold on a standing
// character freezes it; aiming at a frozen one again (a new hold, or coming back to it after the
// aim left it) shatters it. A prop under the spray is pushed, at most once per cooldown.
class FreezingHand : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> freezingParticle;  // the spray, shown while aiming
    engine::Ref<LaserBeam> laser;
    int allowedLayers = 0;                  // layers where an aimed object counts as a character
    float propInteractionCooldown = 0.25f;  // game seconds
    float lastPropInteractionTime = -std::numeric_limits<float>::infinity();
    engine::Ref<CharacterStates> currentObject;  // this aim's character: not shattered by it
    bool isLoopSoundPlaying = false;

    void WhileKeyDown(engine::GameObject* aimed, const engine::RaycastHit& hit);
    void OnKeyUp(engine::GameObject* aimed);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static CharacterStates* FindCharacter(engine::GameObject& aimed);
    void Spray(CharacterStates& character);
    void Shatter(CharacterStates& character);
    void PushProp(engine::GameObject& prop);
};
