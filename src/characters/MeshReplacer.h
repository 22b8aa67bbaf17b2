#pragma once
#include <string_view>

#include "platform/content/NodeRef.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class GameObject;
class SceneNode;
}  // namespace engine

// An authoring command for designers: puts another model's skinned mesh on this character's rig,
// its bones found by name under the rig root; nothing calls it in play.
class MeshReplacer : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> sourceModelWithSkinnedMesh;
    engine::NodeRef targetRigRoot;  // usually the hips

    // Logs what went wrong, in the designer's words, and stops there.
    void ReplaceMesh();

    // The first node named `name` depth first over `parent` and everything below it (inactive
    // ones too), or none.
    static engine::SceneNode* FindChildByName(engine::SceneNode* parent, std::string_view name);
};
