/*
 * Turns force events into ragdoll impulses. The three events differ only in the scale they pass:
 * ApplyForce and ApplyForcePunch share one handler that uses forceAmount, while ApplyCustomForce
 * brings its own. Push checks the input, computes the impulse with ImpulseFor and drives the
 * ragdoll.
 */
#include "characters/ForceHandler.h"

#include "audio/VibrationManager.h"
#include "common/EventManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneNode.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ragdoll/BoneHandle.h"
#include "platform/ragdoll/RagdollHandle.h"

namespace {
constexpr float kSamePlace = 0.00001f;
}

void ForceHandler::OnEnable() {
    EventManager::ForceEvents::ApplyForce.Subscribe(this, &ForceHandler::ApplyForce);
    EventManager::ForceEvents::ApplyForcePunch.Subscribe(this, &ForceHandler::ApplyForce);
    EventManager::ForceEvents::ApplyCustomForce.Subscribe(this, &ForceHandler::ApplyCustomForce);
}

void ForceHandler::OnDisable() {
    EventManager::ForceEvents::ApplyForce.Unsubscribe(this, &ForceHandler::ApplyForce);
    EventManager::ForceEvents::ApplyForcePunch.Unsubscribe(this, &ForceHandler::ApplyForce);
    EventManager::ForceEvents::ApplyCustomForce.Unsubscribe(this, &ForceHandler::ApplyCustomForce);
}

void ForceHandler::ApplyForce(engine::BoneHandle* bone, engine::SceneNode* hit) { Push(bone, hit, forceAmount); }

void ForceHandler::ApplyCustomForce(engine::BoneHandle* bone, engine::SceneNode* hit, float amount) {
    Push(bone, hit, amount);
}

engine::Vec3 ForceHandler::ImpulseFor(engine::Vec3 bone, engine::Vec3 hitter, float scale, float lift) {
    const engine::Vec3 v = bone - hitter;
    const float length = v.Magnitude();
    // Dividing by a length near zero would give a huge or undefined direction; with zero instead,
    // only the lift remains and the push goes straight up.
    const engine::Vec3 dir = length > kSamePlace ? v / length : engine::Vec3::zero();
    // With the bone 2 m from the hitter along z, scale 10 and lift 0.5, dir is (0, 0, 1) and the
    // impulse (0, 5, 10).
    return engine::Vec3(dir.x * scale, (dir.y + lift) * scale, dir.z * scale);
}

void ForceHandler::Push(engine::BoneHandle* bone, engine::SceneNode* hit, float scale) {
    if (!bone) return;
    engine::RagdollHandle* ragdoll = bone->ragdoll();
    if (!hit || !ragdoll) {
        engine::Log::Warning("ForceHandler: a force on \"" + bone->gameObject().name + "\" came with no " +
                             (hit ? "ragdoll" : "hitter") + "; nothing pushed");
        return;
    }
    // Drawn once per push, so the body and the struck bone get the same impulse.
    const float lift = engine::Random::Range(kLiftMin, kLiftMax);
    const engine::Vec3 impulse = ImpulseFor(bone->position(), hit->position(), scale, lift);
    ragdoll->SetFalling();
    ragdoll->AddImpulseToAllBones(impulse, kBodySpread, 0);
    // The struck bone takes this on top of its share of the whole-body impulse, so it leads the
    // throw; a bone without a rigidbody gets only the first.
    if (engine::Rigidbody* body = bone->rigidbody()) ragdoll->AddImpulse(*body, impulse, kBoneSpread, 0);
    ragdoll->DisableAnimatorAfter(kAnimatorOff);
    if (VibrationManager::Instance) VibrationManager::Instance->PlayHaptics(HapticType::Warning);
}
