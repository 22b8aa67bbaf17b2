#pragma once
#include <string_view>

#include "common/RopeType.h"
#include "platform/anim/BoneId.h"
#include "platform/core/Event.h"
#include "platform/core/SceneNode.h"

namespace engine {
class RagdollHandle;
class BoneHandle;
}  // namespace engine

// The game's message board: weapons, characters, the level, the rail mover and the panels talk
// through these slots instead of holding each other. Components subscribe in OnEnable and
// unsubscribe in OnDisable; a raiser may raise an empty slot (nothing happens). Slots live for the
// whole run and are shared by every scene. Main thread only.
class EventManager {
public:
    EventManager() = delete;

    static inline engine::Event<> OnWeaponSelect;   // a newly equipped weapon was stored
    static inline engine::Event<> OnLevelComplete;  // the rig reached the finish

    struct ForceEvents {
        // bone struck, hitter (the weapon's first child)
        static inline engine::Event<engine::BoneHandle*, engine::SceneNode*> ApplyForce;
        // bone struck, the punching object
        static inline engine::Event<engine::BoneHandle*, engine::SceneNode*> ApplyForcePunch;
        // bone struck, hitter, force amount
        static inline engine::Event<engine::BoneHandle*, engine::SceneNode*, float> ApplyCustomForce;
    };

    struct HitEvents {
        static inline engine::Event<> OnHit;                                 // nothing raises or hears it
        static inline engine::Event<engine::SceneNode*> OnCharacterHit;      // root of the hit character
        static inline engine::Event<engine::RagdollHandle*> CharacterDeath;  // the character that died
        static inline engine::Event<engine::RagdollHandle*> CharacterDragged;
        static inline engine::Event<> ShakeCamera;                        // unused: the camera hears CameraEvents
        static inline engine::Event<engine::SceneNode*, float> LookAt;    // character root, seconds
        static inline engine::Event<> StopLookAt;                         // raised into an empty slot
        static inline engine::Event<engine::SceneNode*> CharacterFreeze;  // character root
        static inline engine::Event<engine::SceneNode*> CharacterCut;     // character root
    };

    struct Movement {
        static inline engine::Event<> MoveToNextStage;
    };

    struct HitEnablerEvents {
        static inline engine::Event<RopeType> Init;
        // grabbed object, grabbed bone
        static inline engine::Event<engine::SceneNode*, engine::BoneId> ActivateHitMesh;
        static inline engine::Event<> DeactivateHitMesh;
    };

    struct CameraEvents {
        static inline engine::Event<> ShakeCamera;
    };

    struct UIEvents {
        static inline engine::Event<> UI_Opened;
        static inline engine::Event<> UI_Closed;
    };

    // Calls f(name, slot) for every slot, names as "HitEvents.CharacterDeath". ClearAll and the
    // leak checks of tests go through this one list, so a new slot is added here as well.
    template <class F>
    static void ForEachSlot(F&& f) {
        f(std::string_view("OnWeaponSelect"), OnWeaponSelect);
        f(std::string_view("OnLevelComplete"), OnLevelComplete);
        f(std::string_view("ForceEvents.ApplyForce"), ForceEvents::ApplyForce);
        f(std::string_view("ForceEvents.ApplyForcePunch"), ForceEvents::ApplyForcePunch);
        f(std::string_view("ForceEvents.ApplyCustomForce"), ForceEvents::ApplyCustomForce);
        f(std::string_view("HitEvents.OnHit"), HitEvents::OnHit);
        f(std::string_view("HitEvents.OnCharacterHit"), HitEvents::OnCharacterHit);
        f(std::string_view("HitEvents.CharacterDeath"), HitEvents::CharacterDeath);
        f(std::string_view("HitEvents.CharacterDragged"), HitEvents::CharacterDragged);
        f(std::string_view("HitEvents.ShakeCamera"), HitEvents::ShakeCamera);
        f(std::string_view("HitEvents.LookAt"), HitEvents::LookAt);
        f(std::string_view("HitEvents.StopLookAt"), HitEvents::StopLookAt);
        f(std::string_view("HitEvents.CharacterFreeze"), HitEvents::CharacterFreeze);
        f(std::string_view("HitEvents.CharacterCut"), HitEvents::CharacterCut);
        f(std::string_view("Movement.MoveToNextStage"), Movement::MoveToNextStage);
        f(std::string_view("HitEnablerEvents.Init"), HitEnablerEvents::Init);
        f(std::string_view("HitEnablerEvents.ActivateHitMesh"), HitEnablerEvents::ActivateHitMesh);
        f(std::string_view("HitEnablerEvents.DeactivateHitMesh"), HitEnablerEvents::DeactivateHitMesh);
        f(std::string_view("CameraEvents.ShakeCamera"), CameraEvents::ShakeCamera);
        f(std::string_view("UIEvents.UI_Opened"), UIEvents::UI_Opened);
        f(std::string_view("UIEvents.UI_Closed"), UIEvents::UI_Closed);
    }

    // Empties every slot: between tests, and when a run tears its scenes down.
    static void ClearAll();
    // Listeners still subscribed over all slots (dead ones not counted).
    static size_t TotalListenerCount();
};
