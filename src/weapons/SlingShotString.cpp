/*
 * Redraws a three-point line every frame, so it follows points that move or are swapped; while one
 * is missing, the last line stays.
 */
#include "weapons/SlingShotString.h"

#include "platform/core/GameObject.h"
#include "platform/render/LineRenderer.h"

void SlingShotString::Start() { slingshotString = GetComponent<engine::LineRenderer>(); }

void SlingShotString::Update() {
    engine::LineRenderer* line = slingshotString.get();
    if (!line || !LeftPoint || !CenterPoint || !RightPoint) return;
    line->SetPositions({LeftPoint->position(), CenterPoint->position(), RightPoint->position()});
}
