#pragma once

namespace engine {

class SceneNode;

// Something that mirrors a node elsewhere (a physics body) and wants to hear when the node's
// world pose, or its object's layer, may have changed: it is told once after each time it read
// the pose, so a mirror of a still node costs nothing per frame.
class NodeWatcher {
public:
    virtual void NodeChanged() = 0;

protected:
    NodeWatcher() = default;
    ~NodeWatcher() = default;

private:
    friend class SceneNode;
    NodeWatcher* nextWatcher_ = nullptr;  // the node's watchers form a list through here
};

}  // namespace engine
