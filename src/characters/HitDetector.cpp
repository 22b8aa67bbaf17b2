/*
 * Finds the bone collider closest to a hit point by walking the ragdoll's bones and measuring to
 * each collider's origin, not its surface. The best candidate and its distance are members, so
 * they outlast the call.
 */
#include "characters/HitDetector.h"

#include <algorithm>

#include "common/EventManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneNode.h"
#include "platform/physics/Collider.h"
#include "platform/ragdoll/BoneHandle.h"
#include "platform/ragdoll/RagdollHandle.h"

void HitDetector::OnEnable() { EventManager::HitEvents::CharacterDeath.Subscribe(this, &HitDetector::DisableObject); }

void HitDetector::OnDisable() {
    EventManager::HitEvents::CharacterDeath.Unsubscribe(this, &HitDetector::DisableObject);
}

engine::Collider* HitDetector::GetClosestHitCollider(engine::Vec3 point) {
    if (!_ragdoll) {
        engine::Log::Error("HitDetector on \"" + gameObject().name + "\": no _ragdoll set; the hit finds no bone");
        return _closestCollider.get();
    }
    for (const engine::BoneHandle* bone : _ragdoll->bones()) {
        if (!bone || IsIgnoreBone(bone->boneId())) continue;
        for (engine::Collider* collider : bone->colliders()) {
            if (!collider) continue;
            const float d = engine::Vec3::Distance(point, collider->transform().position());
            // The limit carries over between calls: after a find at 0.2, a later call changes the
            // answer only for a collider less than 0.2 from its own point.
            if (d < _closestDistance) {
                _closestDistance = d;
                _closestCollider = collider;
            }
        }
    }
    return _closestCollider.get();
}

bool HitDetector::IsIgnoreBone(engine::BoneId targetBone) const {
    return std::find(bonesToIgnore.begin(), bonesToIgnore.end(), targetBone) != bonesToIgnore.end();
}

void HitDetector::DisableObject(engine::RagdollHandle* r) {
    // The null test matters when _ragdoll is unset, as two nulls would otherwise match and switch
    // the object off.
    if (r && r == _ragdoll.get()) gameObject().SetActive(false);
}
