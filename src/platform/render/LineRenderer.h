#pragma once
#include <utility>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vec3.h"
#include "platform/render/Renderer.h"

namespace engine {

// A polyline drawn as a camera-facing strip: points, a width and a colour that run from the
// first point to the last. Points are world positions, or local to this node when
// useWorldSpace is false.
class LineRenderer : public Renderer {
public:
    bool useWorldSpace = true;
    bool loop = false;                         // joins the last point back to the first
    float startWidth = 1.0f, endWidth = 1.0f;  // world units
    Color startColor = Color::white(), endColor = Color::white();

    int positionCount() const { return static_cast<int>(positions_.size()); }
    void SetPositionCount(int count);   // new points start at (0, 0, 0); a negative count is refused
    Vec3 GetPosition(int index) const;  // (0, 0, 0) for an index out of range
    // An index out of range changes nothing; the first such call logs one warning.
    void SetPosition(int index, Vec3 position);
    void SetPositions(std::vector<Vec3> positions) { positions_ = std::move(positions); }
    const std::vector<Vec3>& positions() const { return positions_; }

    std::vector<Vec3> WorldPositions() const;  // what a drawer needs, whatever the space
    float WidthAt(float t) const;              // t in [0, 1] along the line
    Color ColorAt(float t) const;

private:
    bool CheckIndex(int index) const;

    std::vector<Vec3> positions_;
    mutable bool warned_ = false;
};

}  // namespace engine
