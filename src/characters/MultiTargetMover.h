#pragma once
#include <vector>

#include "platform/content/NodeRef.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

// Flies its object round a loop of waypoints, facing where it goes, after a start delay. Once
// followPath is found false at a frame the flight ends for good.
class MultiTargetMover : public engine::Behaviour {
public:
    static constexpr float kFirstWait = 0.25f;  // seconds after the start delay
    static constexpr float kArriveDistance = 0.1f;
    static constexpr float kMinDirection = 0.00001f;

    std::vector<engine::NodeRef> targetPositions;  // visited in order, then from the first again
    float startDelay = 0;                          // seconds
    float speed = 5;                               // units per second
    float rotationSpeed = 5;                       // share of the turn per second
    int currentTargetIndex = 0;
    bool followPath = true;

    engine::Routine FlyRoutine();

    void Start() override;

private:
    engine::Routine StartAfterDelay();
    void StepTowards(engine::SceneNode& target, float dt);
};
