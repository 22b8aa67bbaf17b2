#pragma once
#include <vector>

#include "platform/content/TemplateData.h"

namespace engine {

class GameObject;
class SceneNode;
class World;

// Makes the objects of a parsed template. Everything is created inside one construction batch,
// fields (with references pointing at the new copies) are set before it closes, and then Awake
// and OnEnable run for the whole tree at once, in creation order.
class TemplateBuilder {
public:
    struct Placement {
        const Vec3* position = nullptr;  // world; null keeps the root's authored local pose
        const Quat* rotation = nullptr;
        SceneNode* parent = nullptr;
        bool rootsOnly = false;  // a scene: the root is not made, its children become roots
    };

    // `objects` gets the new object of every node (null for a scene's root). False (logged) if a
    // value could not be set; nothing is left behind then.
    static bool Build(World& world, const TemplateData& data, const Placement& placement,
                      std::vector<GameObject*>& objects);
};

}  // namespace engine
