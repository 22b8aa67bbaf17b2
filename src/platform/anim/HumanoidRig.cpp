/*
 * Looks up, checks and instantiates the bones of a rig record. BuildSkeleton creates scene objects
 * from the record, while FindSkeleton matches the record against objects that already exist; both
 * return the same map from bone id to node. The bone list is searched linearly, and its order
 * matters: a child listed before its parent fails Validate and would be attached in the wrong
 * place by BuildSkeleton.
 */
#include "platform/anim/HumanoidRig.h"

#include <set>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneNode.h"
#include "platform/core/World.h"

namespace engine {

namespace {

SceneNode* FindByName(SceneNode& node, std::string_view name) {
    if (node.gameObject().name == name) return &node;
    for (SceneNode* child : node.children())
        if (SceneNode* found = FindByName(*child, name)) return found;
    return nullptr;
}

}  // namespace

// The pointer refers into `bones`, so adding or removing bones can leave it dangling.
const RigBone* HumanoidRig::Find(BoneId id) const {
    const int i = IndexOf(id);
    return i < 0 ? nullptr : &bones[i];
}

int HumanoidRig::IndexOf(BoneId id) const {
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].id == id) return static_cast<int>(i);
    return -1;
}

float HumanoidRig::TotalMass() const {
    float total = 0;
    for (const RigBone& b : bones) total += b.mass;
    return total;
}

// Checking goes on after a failure, so one run reports the problems of all bones.
bool HumanoidRig::Validate(std::string_view source) const {
    bool ok = true;
    auto fail = [&](const std::string& where, const std::string& what) {
        Log::Error(std::string(source) + ": rig '" + name + "', " + where + ": " + what);
        ok = false;
    };
    std::set<BoneId> seen;
    std::set<std::string> names;
    for (size_t i = 0; i < bones.size(); ++i) {
        const RigBone& b = bones[i];
        const std::string where = "bones[" + std::to_string(i) + "] (" + EnumName(b.id) + ")";
        if (b.id == BoneId::Unknown) fail(where, "a bone needs an id other than Unknown");
        if (!seen.insert(b.id).second) fail(where, "the id is used twice");
        if (b.name.empty()) fail(where, "the bone has no name");
        else if (!names.insert(b.name).second) fail(where, "the name '" + b.name + "' is used twice");
        // The bone's own id is already in `seen`, so a bone that names itself as parent passes
        // here and is caught by the next check.
        if (b.parent != BoneId::Unknown && !seen.count(b.parent))
            fail(where, "parent " + EnumName(b.parent) + " is not listed before it");
        if (b.parent == b.id && b.id != BoneId::Unknown) fail(where, "a bone cannot be its own parent");
        // Written as a negated comparison so that NaN is rejected along with zero and negative
        // masses.
        if (!(b.mass > 0)) fail(where, "mass must be above 0 kg");
        if (b.direction < 0 || b.direction > 2) fail(where, "direction must be 0 (x), 1 (y) or 2 (z)");
        if (b.limits.lowTwist > b.limits.highTwist) fail(where, "lowTwist is above highTwist");
    }
    return ok;
}

BoneNodes HumanoidRig::BuildSkeleton(World& world, SceneNode* parent) const {
    BoneNodes nodes;
    for (const RigBone& b : bones) {
        SceneNode* under = parent;
        // A parent id not built yet, or Unknown as for the hips, leaves the bone directly under
        // `parent`.
        if (auto it = nodes.find(b.parent); it != nodes.end()) under = it->second;
        GameObject* object = world.CreateGameObject(b.name, under);
        object->transform().SetLocalPosition(b.localPosition);
        object->transform().SetLocalRotation(b.localRotation);
        nodes[b.id] = &object->transform();
    }
    return nodes;
}

// Only names are compared: a bone is found even if it hangs under a different parent than the rig
// says.
BoneNodes HumanoidRig::FindSkeleton(SceneNode& root) const {
    BoneNodes nodes;
    for (const RigBone& b : bones)
        if (SceneNode* n = FindByName(root, b.name)) nodes[b.id] = n;
    return nodes;
}

}  // namespace engine
