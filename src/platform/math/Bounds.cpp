/*
 * Builds, grows and tests axis-aligned boxes, working on corners and storing center and half-size
 * through SetMinMax. Corners must come in order: min above max on an axis gives negative extents.
 */
#include "platform/math/Bounds.h"

#include "platform/math/Mathf.h"

namespace engine {

Bounds Bounds::FromMinMax(Vec3 min, Vec3 max) {
    Bounds b;
    b.SetMinMax(min, max);
    return b;
}

Bounds Bounds::FromCenterSize(Vec3 center, Vec3 size) { return {center, size * 0.5f}; }

void Bounds::SetMinMax(Vec3 min, Vec3 max) {
    // For min 2 and max 6 on an axis, extents is 2 and center 4.
    extents = (max - min) * 0.5f;
    center = min + extents;
}

bool Bounds::Contains(Vec3 point) const {
    Vec3 lo = min();
    Vec3 hi = max();
    for (int i = 0; i < 3; ++i) {
        if (point[i] < lo[i] || point[i] > hi[i]) return false;
    }
    return true;
}

bool Bounds::Intersects(const Bounds& other) const {
    Vec3 lo = min(), hi = max(), olo = other.min(), ohi = other.max();
    for (int i = 0; i < 3; ++i) {
        // A gap on one axis is enough to separate the boxes.
        if (hi[i] < olo[i] || ohi[i] < lo[i]) return false;
    }
    return true;
}

void Bounds::Encapsulate(Vec3 point) { SetMinMax(Vec3::Min(min(), point), Vec3::Max(max(), point)); }

void Bounds::Encapsulate(const Bounds& other) {
    SetMinMax(Vec3::Min(min(), other.min()), Vec3::Max(max(), other.max()));
}

// Each axis clamps on its own: in a box from 0 to 1, (3, 0.5, -2) goes to (1, 0.5, 0).
Vec3 Bounds::ClosestPoint(Vec3 point) const {
    Vec3 lo = min();
    Vec3 hi = max();
    return {Mathf::Clamp(point.x, lo.x, hi.x), Mathf::Clamp(point.y, lo.y, hi.y), Mathf::Clamp(point.z, lo.z, hi.z)};
}

}  // namespace engine
