/*
 * Stores the local pose of a node and works out its world pose on demand. World setters convert
 * their value into the parent's space and end in a local setter, which marks the subtree stale and
 * tells the watchers; the next read climbs to the nearest valid ancestor and computes back down.
 * Links between parent and child are raw pointers kept in step on both sides, and a change of
 * parent is reported to the World last.
 */
#include "platform/core/SceneNode.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace engine {
namespace {

// A zero divisor leaves its axis undivided: (6, 4, 5) by (2, 0, 1) gives (3, 4, 5).
Vec3 SafeDivide(const Vec3& a, const Vec3& b) {
    auto d = [](float x, float y) { return y == 0 ? x : x / y; };
    return {d(a.x, b.x), d(a.y, b.y), d(a.z, b.z)};
}

}  // namespace

const SceneNode::WorldPose& SceneNode::Recompute() const {
    const Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    const uint32_t revision = world_.revision + 1;
    const bool unit = localScale_ == Vec3::one();
    if (parent_) {
        // Brings the chain above up to date first, so a node turns valid only under valid
        // ancestors, which InvalidateWorld's early stop relies on.
        const WorldPose& above = parent_->Cached();
        world_ = {above.localToWorld * local, above.rotation * localRotation_, Vec3::Scale(above.scale, localScale_),
                  revision, above.unitScale && unit};
    } else {
        world_ = {local, localRotation_, localScale_, revision, unit};
    }
    worldValid_ = true;
    return world_;
}

void SceneNode::InvalidateSubtree() {
    // Cleared before the watchers hear of it, so one that reads the pose inside NodeChanged gets
    // the new one.
    worldValid_ = false;
    TellWatchers();
    for (SceneNode* child : children_) child->InvalidateWorld();
}

void SceneNode::AddWatcher(NodeWatcher& watcher) {
    // Adding a watcher twice would otherwise close the list into a loop that TellWatchers could
    // not leave.
    RemoveWatcher(watcher);
    watcher.nextWatcher_ = watchers_;
    watchers_ = &watcher;
}

void SceneNode::RemoveWatcher(NodeWatcher& watcher) {
    for (NodeWatcher** link = &watchers_; *link; link = &(*link)->nextWatcher_)
        if (*link == &watcher) {
            *link = watcher.nextWatcher_;
            watcher.nextWatcher_ = nullptr;
            return;
        }
}

void SceneNode::TellWatchers() const {
    for (NodeWatcher* w = watchers_; w; w = w->nextWatcher_) w->NodeChanged();
}

void SceneNode::SetPosition(const Vec3& world) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world);
}

void SceneNode::SetRotation(const Quat& world) {
    SetLocalRotation(parent_ ? parent_->InverseRotation() * world : world);
}

void SceneNode::SetPositionAndRotation(const Vec3& p, const Quat& q) {
    const WorldPose* above = parent_ ? &parent_->Cached() : nullptr;
    if (!above || !above->unitScale) {
        SetPosition(p);
        SetRotation(q);
        return;
    }
    const Quat& inverse = parent_->InverseRotation();
    // Written without its setter: SetLocalRotation below raises the version and invalidates for
    // both, so watchers are told once. With the parent at (10, 0, 0) unturned and p at (12, 0, 0),
    // the local position is (2, 0, 0).
    localPosition_ = inverse * (p - above->localToWorld.GetPosition());
    SetLocalRotation(inverse * q);
}

void SceneNode::LookAt(const Vec3& worldTarget, const Vec3& worldUp) {
    const Vec3 dir = worldTarget - position();
    if (dir.SqrMagnitude() > 0) SetRotation(Quat::LookRotation(dir, worldUp));
}

// Under unscaled nodes the world pose alone undoes the chain; with scales each level is undone in
// turn, as a scale under a turned parent would otherwise be read as a shear.
Vec3 SceneNode::InverseTransformPoint(const Vec3& world) const {
    const WorldPose& pose = Cached();
    if (pose.unitScale) return InverseRotation() * (world - pose.localToWorld.GetPosition());
    // Into the parent's space first, then this level's move, turn and scale are undone. A root at
    // (1, 0, 0), unturned, with scale 2 takes world (5, 0, 0) to (2, 0, 0).
    const Vec3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
    return SafeDivide(localRotation_.Inverse() * (inParent - localPosition_), localScale_);
}

void SceneNode::SetParent(SceneNode* newParent, bool keepWorldPose) {
    if (newParent == parent_) return;
    if (newParent && (newParent == this || newParent->IsChildOf(this))) return;  // no cycles
    // Read before the links change: afterwards the same local values give another world pose.
    const Vec3 worldPos = position();
    const Quat worldRot = rotation();
    const Vec3 worldScale = lossyScale();
    DetachFromParent();
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    // DetachFromParent does this only for a node that had a parent; a former root gets it here.
    InvalidateWorld();
    if (keepWorldPose) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        SetLocalScale(parent_ ? SafeDivide(worldScale, parent_->lossyScale()) : worldScale);
    }
    owner_->world().OnReparented(*owner_);
}

void SceneNode::DetachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
    InvalidateWorld();
}

SceneNode* SceneNode::root() {
    SceneNode* n = this;
    while (n->parent_) n = n->parent_;
    return n;
}

SceneNode* SceneNode::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

int SceneNode::GetSiblingIndex() const {
    if (!parent_) return 0;
    const auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void SceneNode::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    // The index counts the siblings without this node: A moved to 1 in A, B, C gives B, A, C, and
    // 9 puts it last.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

// An empty path gives the node itself. The first child of a name is taken for good: with two named
// Arm and a Hand only under the second, "Arm/Hand" finds nothing.
SceneNode* SceneNode::Find(std::string_view path) const {
    const SceneNode* node = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const SceneNode* next = nullptr;
        for (SceneNode* c : node->children_)
            if (c->owner_->name == name) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        node = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<SceneNode*>(node);
}

bool SceneNode::IsChildOf(const SceneNode* ancestor) const {
    for (const SceneNode* n = parent_; n; n = n->parent_)
        if (n == ancestor) return true;
    return false;
}

}  // namespace engine
