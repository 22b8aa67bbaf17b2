#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Quat.h"

namespace engine {

class SceneNode;

// One thing a constraint looks at, and how much it counts against the others.
struct ConstraintSource {
    SceneNode* sourceTransform = nullptr;
    float weight = 1.0f;
};

// Turns its node (a head or neck bone) so its forward (+z) points at the weighted mean of its
// sources, mixed over the node's own rotation (the animated pose) by `weight`. The turn is
// measured from that own rotation and clamped to maxYaw either side and maxPitch up and down.
// It runs after the animators each frame; inactive, at weight 0 or with no live source it
// leaves the node's own rotation.
class LookAtConstraint : public Behaviour {
public:
    float maxYaw = 70.0f;    // degrees left or right
    float maxPitch = 40.0f;  // degrees up or down

    float weight() const { return weight_; }
    void SetWeight(float weight);  // clamped to [0, 1]
    bool constraintActive() const { return active_; }
    void SetConstraintActive(bool active) { active_ = active; }

    int sourceCount() const { return static_cast<int>(sources_.size()); }
    int AddSource(const ConstraintSource& source);  // appends; returns its index
    // An index out of range changes nothing and logs one warning.
    void RemoveSource(int index);
    ConstraintSource GetSource(int index) const;  // a destroyed source reads as a null transform
    void SetSource(int index, const ConstraintSource& source);

    // Turns the node for this frame; the AnimationSystem calls it after the animators.
    void Apply();

    void OnEnable() override;
    void OnDisable() override;

private:
    struct Source {
        SceneNode* node;
        Ref<GameObject> owner;
        float weight;
    };
    bool CheckIndex(int index, const char* what) const;
    static Source Make(const ConstraintSource& s);

    float weight_ = 1.0f;
    bool active_ = true;
    std::vector<Source> sources_;
    // What the node's own rotation was before this constraint last wrote it, so a node that
    // nothing else poses does not keep turning on top of its own result.
    bool wrote_ = false;
    Quat written_;
    Quat own_;
};

}  // namespace engine
