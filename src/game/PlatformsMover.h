#pragma once
#include <vector>

#include "platform/content/NodeRef.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

class PathAction;

// Carries the player's camera rig along the level's path, stop by stop, as the level reports
// cleared stages; arriving at the finish completes the level. The rig belongs to the gameplay
// scene and is reused by every level, which hands it its path.
class PlatformsMover : public engine::Behaviour {
public:
    static constexpr float kSegmentSeconds = 1.0f;  // every move, jump and turn
    static constexpr float kJumpPower = 1.0f;       // height of the arc, world units
    static constexpr int kJumpCount = 1;
    static constexpr float kFinishDelay = 0.5f;  // arrival to OnLevelComplete

    std::vector<engine::NodeRef> path;  // the level's path points in travel order
    int currPoint = 0;                  // the point the rig is at or moving to

    // Stops any travel and puts the rig on the first point, facing the second.
    void ResetPath();
    // Heard on Movement.MoveToNextStage: travels to the next stop unless already travelling.
    void MoveToNextPoint();
    // The travel: point by point to the next stop (or the finish).
    engine::Routine MoveToNextStop();

    // Set while the rig travels, cleared at a stop, left set after the finish.
    bool IsMoving() const { return static_cast<bool>(_movementRoutine); }

    void OnEnable() override;
    void OnDisable() override;

private:
    void MoveTo(engine::SceneNode& target);
    void JumpTo(engine::SceneNode& target);
    void TurnTowards(engine::SceneNode& target);
    // The point after currPoint, or null (with one warning) when the path ends here.
    engine::SceneNode* NextPoint();
    bool StopIsClear() const;  // the level decides
    int StageOfStop() const;
    void SendLevelComplete();

    engine::RoutineHandle _movementRoutine;
};
