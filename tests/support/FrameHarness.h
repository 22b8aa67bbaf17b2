#pragma once
#include <functional>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace engine::test {

// A fresh engine per test, stepped in fixed frames of 1/60 s like a headless run.
class FrameHarness {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    FrameHarness();
    ~FrameHarness();

    Engine& engine() { return *engine_; }
    World& world() { return engine_->world(); }

    void Step(int frames = 1, float frameSeconds = kFrame);
    // Steps whole seconds of real time (rounded up to frames).
    void StepSeconds(float seconds, float frameSeconds = kFrame);
    // Steps until the condition holds; false when `timeoutSeconds` of real time went by first.
    bool StepUntil(const std::function<bool()>& condition, float timeoutSeconds = 10.0f);
    int framesStepped() const { return frames_; }

    GameObject* Create(const char* name = "GameObject", SceneNode* parent = nullptr) {
        return world().CreateGameObject(name, parent);
    }

private:
    std::unique_ptr<Engine> engine_;
    int frames_ = 0;
};

}  // namespace engine::test
