/*
 * Start runs two routines in turn: one waits out startDelay, then starts the flight, which pauses
 * briefly and takes one step per frame towards the current waypoint. StepTowards moves, turns and,
 * on arrival, advances currentTargetIndex.
 */
#include "characters/MultiTargetMover.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/math/Quat.h"

using engine::Vec3;

void MultiTargetMover::Start() { StartRoutine(StartAfterDelay()); }

engine::Routine MultiTargetMover::StartAfterDelay() {
    co_await engine::Seconds{startDelay};
    StartRoutine(FlyRoutine());
}

engine::Routine MultiTargetMover::FlyRoutine() {
    co_await engine::Seconds{kFirstWait};
    while (followPath && !targetPositions.empty()) {
        // An index set out of range, or left so by a shortened list, restarts at the first
        // waypoint. A waypoint that resolves to nothing is waited on, not skipped.
        if (currentTargetIndex < 0 || currentTargetIndex >= static_cast<int>(targetPositions.size()))
            currentTargetIndex = 0;
        if (engine::SceneNode* target = targetPositions[static_cast<size_t>(currentTargetIndex)].get())
            StepTowards(*target, engine::Time::deltaTime());
        co_await engine::NextFrame{};
    }
}

void MultiTargetMover::StepTowards(engine::SceneNode& target, float dt) {
    engine::SceneNode& self = transform();
    const Vec3 goal = target.position();
    const Vec3 next = Vec3::MoveTowards(self.position(), goal, speed * dt);
    self.SetPosition(next);
    // Too close to the goal there is no usable direction, so the rotation is left as it is.
    const Vec3 dir = (goal - next).Magnitude() < kMinDirection ? Vec3::zero() : (goal - next).Normalized();
    if (dir != Vec3::zero())
        self.SetLocalRotation(
            engine::Quat::Slerp(self.localRotation(), engine::Quat::LookRotation(dir), rotationSpeed * dt));
    // The remainder wraps the index: with three waypoints, 2 is followed by 0.
    if ((self.position() - goal).Magnitude() < kArriveDistance)
        currentTargetIndex = (currentTargetIndex + 1) % static_cast<int>(targetPositions.size());
}
