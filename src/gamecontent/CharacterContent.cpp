#include "gamecontent/CharacterContent.h"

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

void RegisterProps(engine::ComponentRegistry& r) {
    r.RegisterComponent<LightObject>("LightObject").Field("hitForce", &LightObject::hitForce);
    r.RegisterComponent<SharkObject>("SharkObject").Field("hitForce", &SharkObject::hitForce);
    r.RegisterComponent<BicycleObject>("BicycleObject").Field("hitForce", &BicycleObject::hitForce);
    r.RegisterComponent<HeavyObject>("HeavyObject").Field("tiltAngle", &HeavyObject::tiltAngle);
    r.RegisterComponent<MoveableObject>("MoveableObject")
        .Field("time", &MoveableObject::time)
        .Field("position", &MoveableObject::position)
        .Field("rotation", &MoveableObject::rotation);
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

void RegisterReactions(engine::ComponentRegistry& r) {
    r.RegisterRecord<CharacterExpression>("CharacterExpression")
        .Field("expression", &CharacterExpression::expression)
        .Field("index", &CharacterExpression::index);
    r.RegisterComponent<ExpressionHandler>("ExpressionHandler")
        .Field("turso", &ExpressionHandler::turso)
        .Field("expressions", &ExpressionHandler::expressions)
        .Field("startExpression", &ExpressionHandler::startExpression);
    r.RegisterRecord<Emoji>("Emoji").Field("type", &Emoji::type).Field("particle", &Emoji::particle);
    r.RegisterComponent<EmojisManager>("EmojisManager").Field("emojis", &EmojisManager::emojis);
    r.RegisterComponent<EffectsManager>("EffectsManager")
        .Field("characterHitParticle", &EffectsManager::characterHitParticle)
        .Field("groundHitParticle", &EffectsManager::groundHitParticle);
    r.RegisterComponent<LookAtHandler>("LookAtHandler")
        .Field("characterState", &LookAtHandler::characterState)
        .Field("ragdoll", &LookAtHandler::ragdoll);
    r.RegisterComponent<TimedDestroy>("TimedDestroy").Field("lifetime", &TimedDestroy::lifetime);
}

}  // namespace

void RegisterCharacterContent(engine::ComponentRegistry& registry) {
    if (!registry.BeginModule("characters")) return;
    RegisterProps(registry);
    RegisterReactions(registry);
}
