#pragma once
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/InvokeScheduler.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace engine {

// A service that takes part in the frame (physics, input, tweens, animation, drawing, scenes).
// Each phase is optional; systems run in the order they were first asked for.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void FixedStep(float /*dt*/) {}  // after FixedUpdate: the physics step and its reports
    virtual void PollInput() {}              // before Update
    virtual void Animate() {}                // after routines and delayed calls: tweens, animators
    virtual void Draw() {}                   // after LateUpdate
    virtual void EndOfFrame() {}             // after pending destroys: a finished scene load
};

// The running game: one world, its clocks, schedulers and systems. One engine is current at a
// time; static shorthands (Time, Destroy, Physics::Raycast, ...) act on it.
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static Engine* TryCurrent() { return current_; }

    World& world() { return world_; }
    RoutineScheduler& routines() { return routines_; }
    InvokeScheduler& invokes() { return invokes_; }

    // Advances the game by one frame of `realSeconds` of wall time.
    void Tick(float realSeconds);

    template <class S>
    S& GetSystem() {
        auto it = systems_.find(typeid(S));
        if (it != systems_.end()) return static_cast<S&>(*it->second);
        auto system = std::make_unique<S>(*this);
        S& ref = *system;
        order_.push_back(system.get());
        systems_.emplace(typeid(S), std::move(system));
        return ref;
    }
    template <class S>
    S* FindSystem() {
        auto it = systems_.find(typeid(S));
        return it == systems_.end() ? nullptr : static_cast<S*>(it->second.get());
    }

private:
    void RunFixedSteps();
    // By index: a system may be made by another system's phase, which grows the list.
    template <class F>
    void ForEachSystem(F&& f) {
        for (size_t i = 0; i < order_.size(); ++i) f(*order_[i]);
    }

    static inline Engine* current_ = nullptr;
    Engine* previous_ = nullptr;
    RoutineScheduler routines_;
    InvokeScheduler invokes_;
    std::unordered_map<std::type_index, std::unique_ptr<EngineSystem>> systems_;
    std::vector<EngineSystem*> order_;
    World world_;  // declared last: destroyed first, while systems still exist for OnDestroy
};

}  // namespace engine
