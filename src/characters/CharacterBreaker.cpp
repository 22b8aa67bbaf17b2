/*
 * Breaks a ragdoll on demand: cuts off those listed bones that it has, pushes the whole body about
 * at random and sets it falling.
 */
#include "characters/CharacterBreaker.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ragdoll/RagdollDismemberment.h"
#include "platform/ragdoll/RagdollHandle.h"

void CharacterBreaker::Start() {
    if (ragdoll) _dismemberementManager = &ragdoll->dismemberment();
}

// Every body part gets one fresh random push per listed bone, whether or not that bone was found.
void CharacterBreaker::DismemberAllBones() {
    engine::RagdollHandle* body = ragdoll.get();
    if (!body) {
        engine::Log::Error("CharacterBreaker on \"" + gameObject().name + "\": no ragdoll to break");
        return;
    }
    // The pointer from Start is missing if this runs before Start, or if the ragdoll was set
    // later, so it is fetched here as well.
    if (!_dismemberementManager) _dismemberementManager = &body->dismemberment();
    for (engine::BoneId id : boneID) {
        if (body->GetBone(id)) _dismemberementManager->Dismember(id, engine::DismemberMode::Disconnect);
        // The pushes add up: with three ids listed, a part gets three impulses of up to 2 on an
        // axis, so at most 6 in all. An empty list cuts and pushes nothing, yet the body still
        // falls.
        for (engine::Rigidbody* part : body->rigidbodies()) {
            const float a = engine::Random::Range(-1.0f, 1.0f), b = engine::Random::Range(-1.0f, 1.0f),
                        c = engine::Random::Range(-1.0f, 1.0f);
            if (part) part->AddForce({kScatter * a, kScatter * b, kScatter * c}, engine::ForceMode::Impulse);
        }
    }
    body->SetFalling();
    body->SetAnchorSpring(0);
}
