/*
 * Start fetches the line's material once and Update writes its texture offset each frame; without
 * a LineRenderer, Update does nothing.
 */
#include "characters/MaterialOffsetter.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"

void MaterialOffsetter::Start() {
    if (auto* line = GetComponent<engine::LineRenderer>()) particleMaterial = line->material();
    else engine::Log::Error("MaterialOffsetter on \"" + gameObject().name + "\": no LineRenderer to scroll");
}

void MaterialOffsetter::Update() {
    if (!particleMaterial) return;
    const float t = engine::Time::time();
    // At 4 s a speed of 0.5 gives an offset of 2, computed afresh rather than accumulated.
    particleMaterial->SetTextureOffset(engine::Material::kMainTex, {t * scrollSpeedX, t * scrollSpeedY});
}
