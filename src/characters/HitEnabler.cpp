/*
 * Shows and hides rope visuals on a character in answer to events. Awake finds the character root
 * that ActivateHitArea compares with, Init or the first activation settles the rope, and
 * DeActivateHitArea hides what _enabledObj remembers. AddReferences is separate from that flow and
 * only fills the mappings' variant lists.
 */
#include "characters/HitEnabler.h"

#include "common/EventManager.h"
#include "common/RopeSelection.h"
#include "platform/core/Log.h"
#include "platform/core/SceneNode.h"
#include "platform/ragdoll/RagdollHandle.h"

void HitEnabler::Awake() {
    if (auto* ragdoll = GetComponentInParent<engine::RagdollHandle>()) _ragdollTransform = &ragdoll->transform();
    else
        engine::Log::Error("HitEnabler on \"" + gameObject().name +
                           "\": no RagdollHandle on it or above; it shows nothing");
}

void HitEnabler::OnEnable() {
    EventManager::HitEnablerEvents::Init.Subscribe(this, &HitEnabler::Init);
    EventManager::HitEnablerEvents::ActivateHitMesh.Subscribe(this, &HitEnabler::ActivateHitArea);
    EventManager::HitEnablerEvents::DeactivateHitMesh.Subscribe(this, &HitEnabler::DeActivateHitArea);
}

void HitEnabler::OnDisable() {
    EventManager::HitEnablerEvents::Init.Unsubscribe(this, &HitEnabler::Init);
    EventManager::HitEnablerEvents::ActivateHitMesh.Unsubscribe(this, &HitEnabler::ActivateHitArea);
    EventManager::HitEnablerEvents::DeactivateHitMesh.Unsubscribe(this, &HitEnabler::DeActivateHitArea);
}

void HitEnabler::Init(RopeType rope) { currentRope = rope; }

void HitEnabler::ActivateHitArea(engine::SceneNode* obj, engine::BoneId boneID) {
    // The event reaches every enabled HitEnabler, so each one filters by its own root; if Awake
    // found no ragdoll, nothing passes.
    if (!obj || obj != _ragdollTransform) return;
    // Once filled from the selection, the rope no longer follows it; only Init changes it after
    // that.
    if (currentRope == RopeType::None) currentRope = RopeSelection::current;
    // There is no break, so with several mappings for one bone each result overwrites _enabledObj
    // and the last one stays. A bone without a mapping leaves the earlier object remembered.
    for (const BoneMapping& mapping : boneMappings)
        if (mapping.boneID == boneID) _enabledObj = mapping.EnableHitMesh(currentRope);
}

void HitEnabler::DeActivateHitArea() {
    // The event names no character, so every enabled HitEnabler runs this; one that has shown
    // nothing holds no object and skips it.
    if (_enabledObj) _enabledObj->SetActive(false);
}

void HitEnabler::AddReferences() {
    for (BoneMapping& mapping : boneMappings) {
        AddReference(mapping, RopeType::Candy, 0);
        AddReference(mapping, RopeType::SpiderWeb, 1);
    }
}

// A missing object or child is told and still appended as none, so the entry shows in the
// template where the designer can fill it in.
void HitEnabler::AddReference(BoneMapping& mapping, RopeType rope, int child) {
    engine::GameObject* found = nullptr;
    // The index is checked before GetChild: an object with a single child gives Candy that child,
    // while SpiderWeb, asking for child 1, logs an error and gets an empty entry.
    if (mapping.objToEnable && child < mapping.objToEnable->transform().childCount())
        found = &mapping.objToEnable->transform().GetChild(child)->gameObject();
    else
        engine::Log::Error("HitEnabler on \"" + gameObject().name + "\": AddReferences: the mapping of " +
                           engine::EnumName(mapping.boneID) + " has no child " + std::to_string(child) + " for " +
                           engine::EnumName(rope));
    mapping.ropeMapping.push_back(RopeMapping{rope, found});
}
