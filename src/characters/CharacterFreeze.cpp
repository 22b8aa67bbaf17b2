/*
 * Freezes one character into a still mesh and later breaks it. SetReadyToCut starts a routine that
 * lets go of the ragdoll, waits a frame, stops the animator and bakes the body and its other
 * visible meshes into a new object with a Destructible. The break goes through Destruct, called by
 * a CharacterCut event; the AutoDestruct timer marks the character dead and raises that same event
 * itself. A cut that comes too early is held in cutPending_ until the bake ends, and isDestroyed
 * keeps the break from running twice.
 */
#include "characters/CharacterFreeze.h"

#include <vector>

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

namespace {

using engine::Matrix4x4;
using engine::Mesh;

// The frame a skinned bake is written in: the renderer's world position and rotation.
Matrix4x4 BakeFrame(const engine::SceneNode& node) {
    // Scale is left at one because the baked vertices already contain it; using the node's scale
    // here would apply it twice.
    return Matrix4x4::TRS(node.position(), node.rotation(), engine::Vec3::one());
}

// Normals go through the inverse transpose, so a squashed cap keeps its shading.
void AppendPart(Mesh& statue, const Mesh& part, const Matrix4x4& toStatue) {
    if (part.triangles().empty()) return;
    std::vector<engine::Vec3> positions = statue.vertices(), normals = statue.normals();
    std::vector<engine::Vec2> uv = statue.uv();
    std::vector<int> triangles = statue.triangles();
    // Normals and UVs must match the vertices one to one. If either mesh lacks them, appending
    // would shift the lists against each other, so normals are then recalculated for the whole
    // statue and the UVs are left as they were.
    const bool keepNormals = normals.size() == positions.size() && part.normals().size() == part.vertices().size();
    const bool keepUv = uv.size() == positions.size() && part.uv().size() == part.vertices().size();
    const int offset = static_cast<int>(positions.size());
    const Matrix4x4 normalMatrix = toStatue.Inverse().Transpose();
    for (size_t i = 0; i < part.vertices().size(); ++i) {
        positions.push_back(toStatue.MultiplyPoint3x4(part.vertices()[i]));
        // A part squashed to half its height doubles the y of its normals: (0.6, 0.8, 0) becomes
        // (0.6, 1.6, 0), which is why the length is brought back to one.
        if (keepNormals) normals.push_back(normalMatrix.MultiplyVector(part.normals()[i]).Normalized());
        if (keepUv) uv.push_back(part.uv()[i]);
    }
    // The part's indices count from its own first vertex. Behind a statue of 100 vertices, its
    // triangle 0, 1, 2 becomes 100, 101, 102.
    for (int index : part.triangles()) triangles.push_back(index + offset);
    statue.SetVertices(std::move(positions));
    statue.SetTriangles(std::move(triangles));
    if (keepNormals) statue.SetNormals(std::move(normals));
    else statue.RecalculateNormals();
    if (keepUv) statue.SetUVs(std::move(uv));
}

bool Visible(const engine::Renderer& renderer) {
    // An object waiting to be destroyed can still be enabled and active, so that is tested
    // separately; otherwise a part on its way out would be frozen in.
    return renderer.enabled() && renderer.gameObject().activeInHierarchy() && !renderer.gameObject().IsDestroyPending();
}

}  // namespace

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
    // The animator is stopped only after the wait, since it needs that frame to pose the bones the
    // ragdoll has released.
    if (characterAnimator) characterAnimator->SetEnabled(false);
    if (engine::SkinnedMeshRenderer* skinned = targetRenderer.get()) ConvertSkinnedToMesh(*skinned);
    else engine::Log::Error("CharacterFreeze on \"" + gameObject().name + "\": no targetRenderer; no statue is made");
}

void CharacterFreeze::ChangeTexture() {
    if (targetRenderer && freezeMat)
        targetRenderer->SetSharedMaterial(std::const_pointer_cast<engine::Material>(freezeMat.shared()));
}

void CharacterFreeze::ConvertSkinnedToMesh(engine::SkinnedMeshRenderer& skinned) {
    // Has to come before the statue copies the body's materials below, or the statue would not get
    // the ice look. Without a freezeMat the statue keeps the body's own look.
    ChangeTexture();
    auto baked = std::make_shared<engine::Mesh>("BakedMesh");
    skinned.BakeMesh(*baked);
    TakeAlongParts(*baked, skinned);
    engine::GameObject* statue = world().CreateGameObject("BakedMesh");
    // The same position and rotation as BakeFrame, so the baked vertices land where the body was
    // seen.
    statue->transform().SetPositionAndRotation(skinned.transform().position(), skinned.transform().rotation());
    statue->AddComponent<engine::MeshFilter>()->SetSharedMesh(baked);
    statue->AddComponent<engine::MeshRenderer>()->SetSharedMaterials(skinned.sharedMaterials());
    bakedObj = statue;
    // The body goes only after its pose, placement and materials have been read.
    engine::Destroy(&skinned.gameObject());
    AddDestructable(*statue);
    statue->transform().SetParent(&transform(), true);
    // The timer is set before a waiting cut is carried out, so that Destruct can cancel it. In the
    // other order it would still fire later, only to find isDestroyed set.
    Invoke(&CharacterFreeze::AutoDestruct, autoDestructTime);
    if (cutPending_) {
        cutPending_ = false;
        Destruct(&transform());
    }
}

// The face, the cap, the hair and whatever else the character shows are frozen into the statue
// and hidden on the character, so they break with it rather than stay hanging where it stood.
void CharacterFreeze::TakeAlongParts(engine::Mesh& baked, const engine::SkinnedMeshRenderer& body) {
    // Takes world space into the statue's space: with the body at (5, 0, 0) and unturned, a cap
    // vertex at world (5, 2, 0) ends up at (0, 2, 0).
    const Matrix4x4 toStatue = BakeFrame(body.transform()).Inverse();
    for (engine::Renderer* renderer : gameObject().GetComponentsInChildren<engine::Renderer>()) {
        if (renderer == &body || !Visible(*renderer)) continue;
        if (auto* skinned = dynamic_cast<engine::SkinnedMeshRenderer*>(renderer)) {
            Mesh pose;
            skinned->BakeMesh(pose);
            // A skinned part is baked with its scale already in the vertices, so it uses
            // BakeFrame; a plain mesh, below, is unscaled and needs the full local-to-world
            // matrix.
            AppendPart(baked, pose, toStatue * BakeFrame(skinned->transform()));
        } else if (auto* filter = renderer->GetComponent<engine::MeshFilter>();
                   dynamic_cast<engine::MeshRenderer*>(renderer) && filter && filter->sharedMesh()) {
            AppendPart(baked, *filter->sharedMesh(), toStatue * renderer->transform().localToWorldMatrix());
        } else {
            // A renderer with no mesh to copy skips the hiding below and stays as it is.
            continue;
        }
        renderer->SetEnabled(false);
    }
}

// The statue stands where the bones were (they went with the ragdoll), so aims and touches must
// still find the character: it gets a hull of its own, on the characters' layer.
void CharacterFreeze::AddDestructable(engine::GameObject& newObj) {
    if (auto* filter = newObj.GetComponent<engine::MeshFilter>(); filter && filter->sharedMesh()) {
        auto* hull = newObj.AddComponent<engine::MeshCollider>();
        // The hull is built from the merged mesh, so the parts must have been taken along by now
        // for it to cover them too.
        hull->SetMesh(filter->sharedMesh()->vertices(), filter->sharedMesh()->triangles());
        hull->SetConvex(true);
    }
    Destructible* destructible = newObj.AddComponent<Destructible>();
    // Makes Destructible break the statue with MeshDestruction instead of removing it whole.
    destructible->canBeObliterated = false;
    // From here on Destruct breaks the statue at once instead of noting a pending cut.
    _bakedDestructible = destructible;
    newObj.SetLayer(engine::LayerMask::NameToLayer("RagdollCharacter"));
}

void CharacterFreeze::AutoDestruct() {
    if (isDestroyed) return;
    // Written before CharacterDeath is raised, so its listeners already find the character Dead.
    if (auto* states = GetComponent<CharacterStates>()) states->currentState = CharacterState::Dead;
    EventManager::HitEvents::CharacterDeath.Raise(GetComponent<engine::RagdollHandle>());
    // This comes back to Destruct, which breaks the statue. isDestroyed must still be false here,
    // or Destruct would return without doing so.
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
