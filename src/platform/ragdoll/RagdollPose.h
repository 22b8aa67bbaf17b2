#pragma once
#include <cstdint>
#include <vector>

#include "platform/content/NodeRef.h"
#include "platform/core/DeathsSeen.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"

namespace engine {

struct BonePose {
    Vec3 position;
    Quat rotation;
};

// The animated pose of a ragdoll's source bones as the animator last left it. While the body
// falls the source bones show the physical pose instead, so the ragdoll keeps this copy for its
// muscles and puts it back before the animator runs again (the animator may leave bones, like
// the hips' place, untouched). Positions are in node units; `scale` turns them into metres.
class RagdollPose {
public:
    struct Bone {
        NodeRef node;
        int parent = -1;               // rig parent, as an index here; -1 for a top bone
        std::vector<NodeRef> between;  // nodes between the rig parent and this node's parent, top first
    };

    void Bind(std::vector<Bone> bones);
    int count() const { return static_cast<int>(bones_.size()); }
    SceneNode* node(int i) const { return bones_[static_cast<size_t>(i)].node.get(); }
    int parent(int i) const { return bones_[static_cast<size_t>(i)].parent; }

    void Capture();
    void Restore() const;
    bool captured() const { return version_ > 0; }
    // Grows with every capture that finds the pose changed (the nodes between rig bones, which
    // nothing animates, are not compared).
    uint64_t version() const { return version_; }

    // Bone i against its rig parent's node (a top bone against its node's parent).
    BonePose Relative(int i) const;
    // The whole pose in the world; top bones hang from their parents as those stand now. A bone
    // whose captured turn and whose frame (its parent's world pose, read exactly) are what they
    // were last time keeps the world pose worked out then, where it already stands in the list.
    const std::vector<BonePose>& World(float scale) const;
    const std::vector<BonePose>& LastWorld() const { return world_; }  // as World last left it
    // Poses bone i's node so it stands at `world`, its rig parent showing `parentShown` (ignored
    // for a top bone). Without `withPosition` only the turn is written.
    void Show(int i, const BonePose& world, const BonePose& parentShown, float scale, bool withPosition) const;

    static BonePose Compose(const BonePose& frame, const BonePose& local, float scale) {
        return {ComposedPosition(frame, local, scale), ComposedRotation(frame, local)};
    }
    static Vec3 ComposedPosition(const BonePose& frame, const BonePose& local, float scale) {
        return frame.position + frame.rotation * (local.position * scale);
    }
    static Quat ComposedRotation(const BonePose& frame, const BonePose& local) {
        return frame.rotation * local.rotation;
    }

private:
    BonePose ParentFrame(int i, const BonePose& parentShown, float scale) const;
    BonePose Between(int i) const;

    struct Placed {
        BonePose frame;      // what the bone's world pose was composed on
        bool valid = false;  // false until worked out, and again when the captured local changes
    };

    std::vector<Bone> bones_;
    std::vector<BonePose> locals_;
    std::vector<uint64_t> seen_;  // each node's local version at the last capture, plus one (0: never read)
    mutable std::vector<Placed> placed_;
    mutable std::vector<BonePose> world_;  // what World last worked out, bone by bone
    // Which bones World composed anew in its last call (1) or kept (0). A kept bone with no
    // nodes between it and its rig parent stands on the frame it was composed on, bit for bit:
    // the last call left the frame equal to the parent's world pose, so while the parent too was
    // kept there is nothing to compare.
    mutable std::vector<uint8_t> composed_;
    // Each bone's rig parent and whether it hangs straight from it (no nodes between), beside the
    // bones: World's pass over a still pose reads only these small lists.
    std::vector<int> parents_;
    std::vector<uint8_t> straight_;
    // Each bone's node as last found alive, for the capture's pass while no object has died since.
    const std::vector<SceneNode*>& Nodes() const;
    mutable std::vector<SceneNode*> nodes_;
    mutable DeathsSeen nodesSeen_;
    mutable float placedScale_ = 0;
    uint64_t version_ = 0;
};

}  // namespace engine
