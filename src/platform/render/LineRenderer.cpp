/*
 * Stores a line's points and supplies its world positions, and its width and colour at any
 * fraction along it. Reading or writing a single point goes through CheckIndex, which guards the
 * array and holds the shared warning flag.
 */
#include "platform/render/LineRenderer.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneNode.h"
#include "platform/math/Mathf.h"

namespace engine {

void LineRenderer::SetPositionCount(int count) {
    if (count < 0) {
        Log::Warning("LineRenderer on '" + gameObject().name + "': position count " + std::to_string(count) +
                     " refused");
        // Leaves before the resize, where a negative count would convert to a huge unsigned size.
        return;
    }
    // Existing points keep their values; shrinking drops them from the end.
    positions_.resize(count, Vec3::zero());
}

bool LineRenderer::CheckIndex(int index) const {
    if (index >= 0 && index < positionCount()) return true;
    if (!warned_) {
        // Never reset, so later bad indices on this renderer stay silent, whether read or written.
        warned_ = true;
        Log::Warning("LineRenderer on '" + gameObject().name + "': position " + std::to_string(index) +
                     " is outside its " + std::to_string(positionCount()) + " points");
    }
    return false;
}

Vec3 LineRenderer::GetPosition(int index) const { return CheckIndex(index) ? positions_[index] : Vec3::zero(); }

void LineRenderer::SetPosition(int index, Vec3 position) {
    if (CheckIndex(index)) positions_[index] = position;
}

std::vector<Vec3> LineRenderer::WorldPositions() const {
    if (useWorldSpace) return positions_;
    std::vector<Vec3> out;
    out.reserve(positions_.size());
    for (const Vec3& p : positions_) out.push_back(transform().TransformPoint(p));
    return out;
}

float LineRenderer::WidthAt(float t) const { return Mathf::Lerp(startWidth, endWidth, t); }
Color LineRenderer::ColorAt(float t) const { return Color::Lerp(startColor, endColor, t); }

}  // namespace engine
