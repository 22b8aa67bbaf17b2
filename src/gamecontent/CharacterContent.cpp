/*
 * Makes the level props, character reactions, freezing and breaking pieces, and simple movers
 * available to content by name. RegisterCharacterContent passes one registry through four local
 * helpers behind a single module guard, so the four groups are registered together or not at all.
 * A helper names a type, then chains Field calls that tie a content key to a public member.
 * Records describe rows held inside a component's list, and components are what a template places
 * on a node. The state, collision and hit components of a character are registered separately, in
 * CharacterCoreContent.cpp.
 */
#include "gamecontent/CharacterContent.h"

#include "characters/CharacterBreaker.h"
#include "characters/CharacterFreeze.h"
#include "characters/Destructible.h"
#include "characters/MaterialOffsetter.h"
#include "characters/MeshDestruction.h"
#include "characters/MeshReplacer.h"
#include "characters/MoveUv.h"
#include "characters/MultiTargetMover.h"
#include "characters/ObjectFollow.h"
#include "characters/ObjsToDisable.h"
#include "characters/PunchCollision.h"
#include "platform/anim/Animator.h"
#include "platform/render/Material.h"

#include "characters/BicycleObject.h"
#include "characters/Breakable.h"
#include "characters/CharacterExpression.h"
#include "characters/CharacterStates.h"
#include "characters/EffectsManager.h"
#include "characters/Emoji.h"
#include "characters/EmojisManager.h"
#include "characters/ExpressionHandler.h"
#include "characters/HeavyObject.h"
#include "characters/LightObject.h"
#include "characters/LookAtHandler.h"
#include "characters/MoveableObject.h"
#include "characters/SharkObject.h"
#include "characters/TimedDestroy.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/physics/Collider.h"
#include "platform/ragdoll/RagdollHandle.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace {

// LightObject, SharkObject and BicycleObject each list hitForce for themselves, because none of
// them uses Inherit. A field added to one of these chains is not gained by the other two.
void RegisterProps(engine::ComponentRegistry& r) {
    r.RegisterComponent<LightObject>("LightObject").Field("hitForce", &LightObject::hitForce);
    r.RegisterComponent<SharkObject>("SharkObject").Field("hitForce", &SharkObject::hitForce);
    r.RegisterComponent<BicycleObject>("BicycleObject").Field("hitForce", &BicycleObject::hitForce);
    r.RegisterComponent<HeavyObject>("HeavyObject").Field("tiltAngle", &HeavyObject::tiltAngle);
    r.RegisterComponent<MoveableObject>("MoveableObject")
        .Field("time", &MoveableObject::time)
        .Field("position", &MoveableObject::position)
        .Field("rotation", &MoveableObject::rotation);
    // Keys follow the members' exact case, so ExplosionForce, ChunksRotation and DestroyAftertime
    // start with a capital and the rest do not. DestroyAftertime and destroyDelay are two separate
    // members, and setting one does not set the other.
    r.RegisterComponent<Breakable>("Breakable")
        .Field("fullBody", &Breakable::fullBody)
        .Field("mainCollider", &Breakable::mainCollider)
        .Field("parts", &Breakable::parts)
        .Field("ExplosionForce", &Breakable::ExplosionForce)
        .Field("ChunksRotation", &Breakable::ChunksRotation)
        .Field("DestroyAftertime", &Breakable::DestroyAftertime)
        .Field("destroyDelay", &Breakable::destroyDelay)
        .Field("audioClip", &Breakable::audioClip);
}

// Two of the components here work from lists of rows: CharacterExpression rows for
// ExpressionHandler and Emoji rows for EmojisManager. In both cases the record is registered just
// before the component that holds it.
void RegisterReactions(engine::ComponentRegistry& r) {
    r.RegisterRecord<CharacterExpression>("CharacterExpression")
        .Field("expression", &CharacterExpression::expression)
        .Field("index", &CharacterExpression::index);
    // The key turso is the spelling templates must use; correcting it here alone would break the
    // link to the authored data.
    r.RegisterComponent<ExpressionHandler>("ExpressionHandler")
        .Field("turso", &ExpressionHandler::turso)
        .Field("expressions", &ExpressionHandler::expressions)
        .Field("startExpression", &ExpressionHandler::startExpression);
    // An Emoji is a record, so its "type" key does not compete with the "type" that names a
    // component in a template.
    r.RegisterRecord<Emoji>("Emoji").Field("type", &Emoji::type).Field("particle", &Emoji::particle);
    r.RegisterComponent<EmojisManager>("EmojisManager").Field("emojis", &EmojisManager::emojis);
    r.RegisterComponent<EffectsManager>("EffectsManager")
        .Field("characterHitParticle", &EffectsManager::characterHitParticle)
        .Field("groundHitParticle", &EffectsManager::groundHitParticle);
    // The key characterState is singular, although the component that holds a character's state is
    // registered as CharacterStates.
    r.RegisterComponent<LookAtHandler>("LookAtHandler")
        .Field("characterState", &LookAtHandler::characterState)
        .Field("ragdoll", &LookAtHandler::ragdoll);
    r.RegisterComponent<TimedDestroy>("TimedDestroy").Field("lifetime", &TimedDestroy::lifetime);
}

// CharacterFreeze and CharacterBreaker each have their own ragdoll key, so a template that uses
// both has to name the ragdoll twice.
void RegisterFreeze(engine::ComponentRegistry& r) {
    r.RegisterComponent<CharacterFreeze>("CharacterFreeze")
        .Field("ragdoll", &CharacterFreeze::ragdoll)
        .Field("characterAnimator", &CharacterFreeze::characterAnimator)
        .Field("freezeMat", &CharacterFreeze::freezeMat)
        .Field("targetRenderer", &CharacterFreeze::targetRenderer)
        .Field("autoDestructTime", &CharacterFreeze::autoDestructTime);
    // The key explosionForce starts with a small letter here, unlike ExplosionForce on Breakable,
    // so values cannot be copied between the two templates unchanged.
    r.RegisterComponent<MeshDestruction>("MeshDestruction")
        .Field("chunkCount", &MeshDestruction::chunkCount)
        .Field("explosionForce", &MeshDestruction::explosionForce)
        .Field("explosionRadius", &MeshDestruction::explosionRadius)
        .Field("chunkLifetime", &MeshDestruction::chunkLifetime);
    r.RegisterComponent<CharacterBreaker>("CharacterBreaker")
        .Field("ragdoll", &CharacterBreaker::ragdoll)
        .Field("boneID", &CharacterBreaker::boneID);
    // Nothing on this component is set from content; the registered name alone lets a template add
    // it.
    r.RegisterComponent<PunchCollision>("PunchCollision");
    r.RegisterComponent<MeshReplacer>("MeshReplacer")
        .Field("sourceModelWithSkinnedMesh", &MeshReplacer::sourceModelWithSkinnedMesh)
        .Field("targetRigRoot", &MeshReplacer::targetRigRoot);
    r.RegisterComponent<Destructible>("Destructible")
        .Field("health", &Destructible::health)
        .Field("canBeObliterated", &Destructible::canBeObliterated);
}

void RegisterMovers(engine::ComponentRegistry& r) {
    // The current index is exposed along with the settings, so a template can choose the value the
    // mover starts from.
    r.RegisterComponent<MultiTargetMover>("MultiTargetMover")
        .Field("targetPositions", &MultiTargetMover::targetPositions)
        .Field("startDelay", &MultiTargetMover::startDelay)
        .Field("speed", &MultiTargetMover::speed)
        .Field("rotationSpeed", &MultiTargetMover::rotationSpeed)
        .Field("currentTargetIndex", &MultiTargetMover::currentTargetIndex)
        .Field("followPath", &MultiTargetMover::followPath);
    r.RegisterComponent<ObjectFollow>("ObjectFollow")
        .Field("canFollow", &ObjectFollow::canFollow)
        .Field("target", &ObjectFollow::target);
    // The horizontal and vertical speeds are two keys here, whereas MoveUv below takes a single
    // uvSpeed.
    r.RegisterComponent<MaterialOffsetter>("MaterialOffsetter")
        .Field("scrollSpeedX", &MaterialOffsetter::scrollSpeedX)
        .Field("scrollSpeedY", &MaterialOffsetter::scrollSpeedY);
    r.RegisterComponent<MoveUv>("MoveUv").Field("uvSpeed", &MoveUv::uvSpeed);
    r.RegisterComponent<ObjsToDisable>("ObjsToDisable");
}

}  // namespace

void RegisterCharacterContent(engine::ComponentRegistry& registry) {
    // A second call for the same registry ends here, before any helper runs. A helper called above
    // this line would register its types again on each call.
    if (!registry.BeginModule("characters")) return;
    RegisterProps(registry);
    RegisterReactions(registry);
    RegisterFreeze(registry);
    RegisterMovers(registry);
}
