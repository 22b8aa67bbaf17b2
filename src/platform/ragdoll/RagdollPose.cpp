#include "platform/ragdoll/RagdollPose.h"

#include <bit>
#include <cstdint>

#include "platform/core/SceneNode.h"

namespace engine {
namespace {

BonePose LiveWorld(const SceneNode* node) {
    if (!node) return {Vec3::zero(), Quat::Identity()};
    return {node->position(), node->rotation()};
}

// Bit for bit, so that a kept result is the one composing again would give (a -0 is not a 0 here).
bool Same(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }
bool Same(const BonePose& a, const BonePose& b) {
    return Same(a.position.x, b.position.x) && Same(a.position.y, b.position.y) && Same(a.position.z, b.position.z) &&
           Same(a.rotation.x, b.rotation.x) && Same(a.rotation.y, b.rotation.y) && Same(a.rotation.z, b.rotation.z) &&
           Same(a.rotation.w, b.rotation.w);
}

}  // namespace

void RagdollPose::Bind(std::vector<Bone> bones) {
    bones_ = std::move(bones);
    locals_.assign(bones_.size(), {Vec3::zero(), Quat::Identity()});
    seen_.assign(bones_.size(), 0);
    placed_.assign(bones_.size(), {});
    world_.assign(bones_.size(), {Vec3::zero(), Quat::Identity()});
    composed_.assign(bones_.size(), 1);
    parents_.clear();
    straight_.clear();
    for (const Bone& b : bones_) {
        parents_.push_back(b.parent);
        straight_.push_back(b.between.empty());
    }
    version_ = 0;
    nodesSeen_.Forget();
}

const std::vector<SceneNode*>& RagdollPose::Nodes() const {
    if (nodesSeen_.current()) return nodes_;
    nodes_.resize(bones_.size());
    for (size_t i = 0; i < bones_.size(); ++i) nodes_[i] = bones_[i].node.get();
    nodesSeen_.Checked();
    return nodes_;
}

void RagdollPose::Capture() {
    bool changed = version_ == 0;
    const std::vector<SceneNode*>& nodes = Nodes();
    for (size_t i = 0; i < bones_.size(); ++i) {
        const SceneNode* n = nodes[i];
        if (!n) continue;
        const uint64_t seen = uint64_t{n->localVersion()} + 1;
        if (seen_[i] == seen) continue;
        seen_[i] = seen;
        BonePose& local = locals_[i];
        if (n->localPosition() == local.position && n->localRotation() == local.rotation) continue;
        local = {n->localPosition(), n->localRotation()};
        placed_[i].valid = false;
        changed = true;
    }
    if (changed) ++version_;
}

void RagdollPose::Restore() const {
    if (!captured()) return;
    for (size_t i = 0; i < bones_.size(); ++i) {
        if (SceneNode* n = bones_[i].node.get()) {
            n->SetLocalPosition(locals_[i].position);
            n->SetLocalRotation(locals_[i].rotation);
        }
    }
}

// Intermediate nodes (not in the rig) are read live: neither the animator's rig bones nor the
// display write them.
BonePose RagdollPose::Between(int i) const {
    // Composed at scale 1 to stay in node units; ParentFrame scales the finished chain once.
    BonePose chain{Vec3::zero(), Quat::Identity()};
    for (const NodeRef& ref : bones_[static_cast<size_t>(i)].between)
        if (const SceneNode* n = ref.get()) chain = Compose(chain, {n->localPosition(), n->localRotation()}, 1.0f);
    return chain;
}

BonePose RagdollPose::Relative(int i) const {
    const BonePose& local = locals_[static_cast<size_t>(i)];
    if (bones_[static_cast<size_t>(i)].between.empty()) return local;
    return Compose(Between(i), local, 1.0f);
}

BonePose RagdollPose::ParentFrame(int i, const BonePose& parentShown, float scale) const {
    const Bone& b = bones_[static_cast<size_t>(i)];
    if (b.parent < 0) return LiveWorld(b.node ? b.node->parent() : nullptr);
    if (b.between.empty()) return parentShown;
    return Compose(parentShown, Between(i), scale);
}

const std::vector<BonePose>& RagdollPose::World(float scale) const {
    std::vector<BonePose>& out = world_;  // one per bone since Bind
    const bool sameScale = Same(scale, placedScale_);
    placedScale_ = scale;
    for (size_t i = 0; i < bones_.size(); ++i) {
        const int p = parents_[i];
        Placed& placed = placed_[i];
        composed_[i] = 0;
        if (placed.valid && sameScale && p >= 0 && !composed_[static_cast<size_t>(p)] && straight_[i]) continue;
        // A bone straight under its rig parent stands on the parent's pose as just worked out,
        // read in place (a copy reloads what was only now stored, in other pieces, and stalls).
        BonePose own;
        const BonePose& frame =
            p >= 0 && straight_[i]
                ? out[static_cast<size_t>(p)]
                : (own = ParentFrame(static_cast<int>(i), p >= 0 ? out[static_cast<size_t>(p)] : BonePose{}, scale));
        if (placed.valid && sameScale && Same(frame, placed.frame)) continue;
        // The two halves apart, not as one record: a record made here goes through the stack,
        // and reading it back as one stalls on the pieces it was stored in.
        const Vec3 position = ComposedPosition(frame, locals_[i], scale);
        const Quat rotation = ComposedRotation(frame, locals_[i]);
        placed.frame.position = frame.position;
        placed.frame.rotation = frame.rotation;
        placed.valid = true;
        composed_[i] = 1;
        out[i].position = position;
        out[i].rotation = rotation;
    }
    return out;
}

void RagdollPose::Show(int i, const BonePose& world, const BonePose& parentShown, float scale,
                       bool withPosition) const {
    SceneNode* n = node(i);
    if (!n) return;
    const BonePose frame = ParentFrame(i, parentShown, scale);
    const Quat inverse = frame.rotation.Inverse();
    n->SetLocalRotation(inverse * world.rotation);
    // Reverses Compose, so `scale` must not be zero: world x = 2 in an unturned frame at x = 1
    // with scale 0.5 gives (2 − 1) / 0.5 = 2.
    if (withPosition) n->SetLocalPosition(inverse * (world.position - frame.position) / scale);
}

}  // namespace engine
