#pragma once
#include <vector>

#include "characters/BoneMapping.h"
#include "common/RopeType.h"
#include "platform/anim/BoneId.h"
#include "platform/content/NodeRef.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace engine {
class SceneNode;
}

// While a rope holds one of this character's bones, shows the object authored for that bone in
// the look of the current rope (the rope's wrap around that limb). On the character or below it.
class HitEnabler : public engine::Behaviour {
public:
    RopeType currentRope = RopeType::None;        // the rope whose variants are shown
    std::vector<BoneMapping> boneMappings;        // set in the template
    engine::Ref<engine::GameObject> _enabledObj;  // the object shown last; kept after it is hidden
    engine::NodeRef _ragdollTransform;            // the character root, found at creation

    // HitEnablerEvents.Init (a stick's set-up): currentRope = rope.
    void Init(RopeType rope);
    // HitEnablerEvents.ActivateHitMesh: for this character only, shows every mapping of the
    // bone with the current rope's variants (the stick's rope when none was given yet, which
    // is then kept) and remembers the last.
    void ActivateHitArea(engine::SceneNode* obj, engine::BoneId boneID);
    // HitEnablerEvents.DeactivateHitMesh: hides the object shown last (its variant stays
    // active under it), if any.
    void DeActivateHitArea();
    // Authoring: appends (Candy, child 0) and (SpiderWeb, child 1) of each mapping's object to
    // its variants; existing entries stay, so running it twice duplicates them.
    void AddReferences();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void AddReference(BoneMapping& mapping, RopeType rope, int child);
};
