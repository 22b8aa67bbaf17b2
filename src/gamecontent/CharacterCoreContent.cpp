/*
 * Registers the components at the heart of a character, and the pieces that decide and show where
 * it was hit, under the names content uses. RegisterCharacterCoreContent checks the module guard
 * once and then runs RegisterCore and RegisterHits on the same registry. Its module key differs
 * from the one in CharacterContent.cpp, so either set can be registered without the other.
 */
#include "gamecontent/CharacterCoreContent.h"

#include "characters/BoneMapping.h"
#include "characters/CharacterAnims.h"
#include "characters/CharacterCollisions.h"
#include "characters/CharacterObjects.h"
#include "characters/CharacterSounds.h"
#include "characters/CharacterStates.h"
#include "characters/ForceHandler.h"
#include "characters/HitDetector.h"
#include "characters/HitEnabler.h"
#include "characters/RopeMapping.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/ragdoll/RagdollHandle.h"

namespace {

void RegisterCore(engine::ComponentRegistry& r) {
    // Content can set the state a character starts in. Stage::AllDead reads this same field, so a
    // character authored as Dead does not hold its stage.
    r.RegisterComponent<CharacterStates>("CharacterStates").Field("currentState", &CharacterStates::currentState);
    r.RegisterComponent<CharacterCollisions>("CharacterCollisions")
        .Field("isHitted", &CharacterCollisions::isHitted)
        .Field("hits", &CharacterCollisions::hits);
    r.RegisterComponent<CharacterSounds>("CharacterSounds")
        .Field("sound", &CharacterSounds::sound)
        .Field("soundData", &CharacterSounds::soundData)
        .Field("source", &CharacterSounds::source);
    r.RegisterComponent<CharacterAnims>("CharacterAnims")
        .Field("animator", &CharacterAnims::animator)
        .Field("anim", &CharacterAnims::anim);
    // The ragdoll key is repeated on HitDetector as _ragdoll, with an underscore; the two are set
    // separately.
    r.RegisterComponent<CharacterObjects>("CharacterObjects")
        .Field("ragdoll", &CharacterObjects::ragdoll)
        .Field("objectsToDisable", &CharacterObjects::objectsToDisable)
        .Field("detachables", &CharacterObjects::detachables);
}

void RegisterHits(engine::ComponentRegistry& r) {
    r.RegisterComponent<HitDetector>("HitDetector")
        .Field("_ragdoll", &HitDetector::_ragdoll)
        .Field("bonesToIgnore", &HitDetector::bonesToIgnore);
    // The rows nest: a RopeMapping belongs to a BoneMapping, and BoneMapping rows fill
    // HitEnabler's boneMappings. They are registered from the innermost outwards.
    r.RegisterRecord<RopeMapping>("RopeMapping")
        .Field("ropeType", &RopeMapping::ropeType)
        .Field("objToEnable", &RopeMapping::objToEnable);
    r.RegisterRecord<BoneMapping>("BoneMapping")
        .Field("boneID", &BoneMapping::boneID)
        .Field("objToEnable", &BoneMapping::objToEnable)
        .Field("ropeMapping", &BoneMapping::ropeMapping);
    r.RegisterComponent<HitEnabler>("HitEnabler")
        .Field("currentRope", &HitEnabler::currentRope)
        .Field("boneMappings", &HitEnabler::boneMappings);
    r.RegisterComponent<ForceHandler>("ForceHandler").Field("forceAmount", &ForceHandler::forceAmount);
}

}  // namespace

void RegisterCharacterCoreContent(engine::ComponentRegistry& registry) {
    if (!registry.BeginModule("charactercore")) return;
    RegisterCore(registry);
    RegisterHits(registry);
}
