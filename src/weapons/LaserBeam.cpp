/*
 * Draws the beam only in frames in which SetHit was called, by comparing a stored frame number in
 * LateUpdate, after the frame's Update calls.
 */
#include "weapons/LaserBeam.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/LineRenderer.h"

void LaserBeam::Awake() { line_ = GetComponent<engine::LineRenderer>(); }

void LaserBeam::SetHit(const engine::RaycastHit& hit) {
    end_ = hit.point;
    givenFrame_ = engine::Time::frameCount();
    given_ = true;
}

// given_ keeps the initial stamp of 0 from matching frame 0.
bool LaserBeam::showing() const { return given_ && givenFrame_ == engine::Time::frameCount(); }

void LaserBeam::LateUpdate() {
    engine::LineRenderer* line = line_.get();
    if (!line) return;
    line->SetEnabled(showing());
    if (showing()) line->SetPositions({transform().position(), end_});
}
