#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/NodeWatcher.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"

namespace engine {

class GameObject;

// The transform of an object: a local pose under an optional parent. World values are derived
// from the parent chain when first asked for and kept until this node or one above it changes,
// since physics, animation and drawing read far more world poses than anything writes.
class SceneNode {
public:
    explicit SceneNode(GameObject* owner) : owner_(owner) {}
    SceneNode(const SceneNode&) = delete;
    SceneNode& operator=(const SceneNode&) = delete;

    GameObject& gameObject() const { return *owner_; }

    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vec3& p) {
        localPosition_ = p;
        ++localVersion_;
        InvalidateWorld();
    }
    Quat localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quat& q) {
        localRotation_ = q.Normalized();
        ++localVersion_;
        InvalidateWorld();
    }
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(const Vec3& s) {
        localScale_ = s;
        ++localVersion_;
        InvalidateWorld();
    }
    Vec3 localEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(Quat::Euler(degrees)); }

    Vec3 position() const { return Cached().localToWorld.GetPosition(); }  // world
    void SetPosition(const Vec3& world);
    Quat rotation() const { return Cached().rotation; }  // world
    void SetRotation(const Quat& world);
    Vec3 eulerAngles() const { return rotation().EulerAngles(); }
    void SetEulerAngles(const Vec3& degrees) { SetRotation(Quat::Euler(degrees)); }
    Vec3 lossyScale() const { return Cached().scale; }
    // Changes whenever the world pose may have changed since it was last worked out: a reader
    // that keeps the number may skip comparing poses while it holds.
    uint32_t poseRevision() const { return Cached().revision; }
    // Changes with every write of the local pose (even of the value it had): a reader that
    // keeps the number knows the local pose is as it read it while the number holds.
    uint32_t localVersion() const { return localVersion_; }
    void SetPositionAndRotation(const Vec3& p, const Quat& q);

    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 right() const { return rotation() * Vec3::right(); }
    Vec3 up() const { return rotation() * Vec3::up(); }
    void SetForward(const Vec3& direction) { SetRotation(Quat::LookRotation(direction)); }
    void LookAt(const Vec3& worldTarget, const Vec3& worldUp = Vec3::up());
    void Translate(const Vec3& worldDelta) { SetPosition(position() + worldDelta); }
    void Rotate(const Vec3& localEulerDegrees) { SetLocalRotation(localRotation_ * Quat::Euler(localEulerDegrees)); }

    Vec3 TransformPoint(const Vec3& local) const { return Cached().localToWorld.MultiplyPoint3x4(local); }
    Vec3 InverseTransformPoint(const Vec3& world) const;
    Vec3 TransformDirection(const Vec3& local) const { return rotation() * local; }
    Vec3 InverseTransformDirection(const Vec3& world) const { return InverseRotation() * world; }
    Vec3 TransformVector(const Vec3& local) const { return Cached().localToWorld.MultiplyVector(local); }  // with scale
    Matrix4x4 localToWorldMatrix() const { return Cached().localToWorld; }
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().Inverse(); }

    SceneNode* parent() const { return parent_; }
    // Moves the node under a new parent (null: a root). keepWorldPose keeps where it stands.
    void SetParent(SceneNode* newParent, bool keepWorldPose = true);
    SceneNode* root();
    int childCount() const { return static_cast<int>(children_.size()); }
    SceneNode* GetChild(int index) const;
    const std::vector<SceneNode*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    // Finds a descendant by a path of child names, "Arm/Hand".
    SceneNode* Find(std::string_view path) const;
    bool IsChildOf(const SceneNode* ancestor) const;

    // A watcher hears of every change to this node's world pose that comes after its last read
    // of the pose (NodeWatcher), and of layer changes. It must leave before it is destroyed.
    void AddWatcher(NodeWatcher& watcher);
    void RemoveWatcher(NodeWatcher& watcher);
    void TellWatchers() const;

private:
    friend class World;
    void DetachFromParent();

    // Invariant: a node whose world values are stale has stale descendants too, so marking can
    // stop at the first stale node it meets.
    struct WorldPose {
        Matrix4x4 localToWorld;
        Quat rotation;
        Vec3 scale;
        uint32_t revision = 0;
        bool unitScale = true;  // every node from the root down to here has a scale of exactly one
    };
    const WorldPose& Cached() const { return worldValid_ ? world_ : Recompute(); }
    // The world turn undone, kept with the revision it was worked out for (revisions count from 1,
    // so 0 is none yet): a parent whose children are placed in the world one after another (a
    // ragdoll's bodies) undoes its turn once for all.
    const Quat& InverseRotation() const {
        const WorldPose& pose = Cached();
        if (inverseRevision_ != pose.revision) {
            inverse_ = pose.rotation.Inverse();
            inverseRevision_ = pose.revision;
        }
        return inverse_;
    }
    const WorldPose& Recompute() const;
    void InvalidateWorld() {
        if (worldValid_) InvalidateSubtree();
    }
    void InvalidateSubtree();

    // What every frame's writers and the readers that check for changes touch comes first, side
    // by side: on a stage of many characters the nodes have left the cache by the next frame.
    Quat localRotation_;
    Vec3 localPosition_;
    uint32_t localVersion_ = 0;
    SceneNode* parent_ = nullptr;
    NodeWatcher* watchers_ = nullptr;
    std::vector<SceneNode*> children_;
    mutable bool worldValid_ = false;
    Vec3 localScale_ = Vec3::one();
    GameObject* owner_;
    mutable WorldPose world_;
    mutable uint32_t inverseRevision_ = 0;
    mutable Quat inverse_;
};

}  // namespace engine
