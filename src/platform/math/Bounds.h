#pragma once
#include "platform/math/Vec3.h"

namespace engine {

// Axis-aligned box in world units: center and half-size per axis (extents are not negative).
struct Bounds {
    Vec3 center;
    Vec3 extents;

    static Bounds FromMinMax(Vec3 min, Vec3 max);
    static Bounds FromCenterSize(Vec3 center, Vec3 size);

    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    Vec3 size() const { return extents * 2.0f; }
    void SetMinMax(Vec3 min, Vec3 max);

    bool Contains(Vec3 point) const;             // faces count as inside
    bool Intersects(const Bounds& other) const;  // touching counts
    void Encapsulate(Vec3 point);                // grows just enough to hold point
    void Encapsulate(const Bounds& other);
    Vec3 ClosestPoint(Vec3 point) const;  // point itself when inside
};

}  // namespace engine
