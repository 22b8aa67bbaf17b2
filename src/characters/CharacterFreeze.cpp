#include "characters/CharacterFreeze.h"

#include "audio/SoundManager.h"
#include "characters/CharacterStates.h"
#include "characters/Destructible.h"
#include "common/EventManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/MeshCollider.h"
#include "platform/ragdoll/RagdollHandle.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"

void CharacterFreeze::OnEnable() {
    EventManager::HitEvents::CharacterFreeze.Subscribe(this, &CharacterFreeze::SetReadyToCut);
    EventManager::HitEvents::CharacterCut.Subscribe(this, &CharacterFreeze::Destruct);
}

void CharacterFreeze::OnDisable() {
    EventManager::HitEvents::CharacterFreeze.Unsubscribe(this, &CharacterFreeze::SetReadyToCut);
    EventManager::HitEvents::CharacterCut.Unsubscribe(this, &CharacterFreeze::Destruct);
}

void CharacterFreeze::SetReadyToCut(engine::SceneNode* charTransform) {
    if (charTransform == &transform()) StartRoutine(ChangeStatesSlowly());
}

// The ragdoll lets go of the bones first, so the pose baked a frame later is the animator's.
engine::Routine CharacterFreeze::ChangeStatesSlowly() {
    if (ragdoll) ragdoll->SetEnabled(false);
    co_await engine::NextFrame{};
    if (characterAnimator) characterAnimator->SetEnabled(false);
    if (engine::SkinnedMeshRenderer* skinned = targetRenderer.get()) ConvertSkinnedToMesh(*skinned);
    else engine::Log::Error("CharacterFreeze on \"" + gameObject().name + "\": no targetRenderer; no statue is made");
}

void CharacterFreeze::ChangeTexture() {
    if (targetRenderer && freezeMat)
        targetRenderer->SetSharedMaterial(std::const_pointer_cast<engine::Material>(freezeMat.shared()));
}

void CharacterFreeze::ConvertSkinnedToMesh(engine::SkinnedMeshRenderer& skinned) {
    ChangeTexture();
    auto baked = std::make_shared<engine::Mesh>("BakedMesh");
    skinned.BakeMesh(*baked);
    engine::GameObject* statue = world().CreateGameObject("BakedMesh");
    statue->transform().SetPositionAndRotation(skinned.transform().position(), skinned.transform().rotation());
    statue->AddComponent<engine::MeshFilter>()->SetSharedMesh(baked);
    statue->AddComponent<engine::MeshRenderer>()->SetSharedMaterials(skinned.sharedMaterials());
    bakedObj = statue;
    engine::Destroy(&skinned.gameObject());
    AddDestructable(*statue);
    statue->transform().SetParent(&transform(), true);
    Invoke(&CharacterFreeze::AutoDestruct, autoDestructTime);
    if (cutPending_) {
        cutPending_ = false;
        Destruct(&transform());
    }
}

// The statue stands where the bones were (they went with the ragdoll), so aims and touches must
// still find the character: it gets a hull of its own, on the characters' layer.
void CharacterFreeze::AddDestructable(engine::GameObject& newObj) {
    if (auto* filter = newObj.GetComponent<engine::MeshFilter>(); filter && filter->sharedMesh()) {
        auto* hull = newObj.AddComponent<engine::MeshCollider>();
        hull->SetMesh(filter->sharedMesh()->vertices(), filter->sharedMesh()->triangles());
        hull->SetConvex(true);
    }
    Destructible* destructible = newObj.AddComponent<Destructible>();
    destructible->canBeObliterated = false;
    _bakedDestructible = destructible;
    newObj.SetLayer(engine::LayerMask::NameToLayer("RagdollCharacter"));
}

void CharacterFreeze::AutoDestruct() {
    if (isDestroyed) return;
    if (auto* states = GetComponent<CharacterStates>()) states->currentState = CharacterState::Dead;
    EventManager::HitEvents::CharacterDeath.Raise(GetComponent<engine::RagdollHandle>());
    EventManager::HitEvents::CharacterCut.Raise(&transform());
    if (SoundManager::Instance) SoundManager::Instance->PlaySoundOneShot(ClipType::Ice_break, 1);
    isDestroyed = true;
}

// A cut before the statue exists (the bake is a frame after the freeze) waits for it.
void CharacterFreeze::Destruct(engine::SceneNode* targetObj) {
    if (isDestroyed || targetObj != &transform()) return;
    if (!_bakedDestructible) {
        cutPending_ = true;
        return;
    }
    CancelInvoke(&CharacterFreeze::AutoDestruct);
    _bakedDestructible->ApplyDamage(kBreakDamage);
    isDestroyed = true;
}
