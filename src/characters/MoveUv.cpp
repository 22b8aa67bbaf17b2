/*
 * Start fetches the renderer's material, and Update moves its main texture offset a little each
 * frame; scaling by the frame time keeps the speed independent of frame rate.
 */
#include "characters/MoveUv.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

void MoveUv::Start() {
    meshRenderer = GetComponent<engine::MeshRenderer>();
    if (meshRenderer) material = meshRenderer->material();
}

void MoveUv::Update() {
    if (!material) return;
    const float dt = engine::Time::deltaTime();
    const engine::Vec2 offset = material->GetTextureOffset(engine::Material::kMainTex);
    material->SetTextureOffset(engine::Material::kMainTex, {offset.x + uvSpeed.x * dt, offset.y + uvSpeed.y * dt});
}
