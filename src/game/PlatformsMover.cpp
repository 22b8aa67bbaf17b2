/*
 * Moves the camera rig along the path in timed segments. A level sets `path` and calls ResetPath;
 * after that each MoveToNextStage event starts one routine, which passes plain and Jump points
 * until it reaches a Stop or the Finish. _movementRoutine marks a journey in progress and blocks a
 * second one. At a Stop the level is asked whether the rig may go straight on; at the Finish the
 * completion is reported.
 */
#include "game/PlatformsMover.h"

#include <cmath>
#include <memory>
#include <string>

#include "common/EventManager.h"
#include "game/GameManager.h"
#include "game/Level.h"
#include "game/LevelAnalytics.h"
#include "game/PathAction.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/math/Quat.h"
#include "platform/tween/Tweens.h"

using engine::SceneNode;
using engine::Tweens;
using engine::Vec3;

namespace {

// Where the rig looks when it faces a point: the point at the rig's own height, so it only
// turns about the vertical axis. False when the point is straight above or below.
bool FacingRotation(const SceneNode& rig, const SceneNode& target, engine::Quat& out) {
    Vec3 look = target.position();
    look.y = rig.position().y;
    const Vec3 direction = look - rig.position();
    // A squared length under 1e-8 is a distance under 0.0001 units, too short to give a direction;
    // `out` is then left untouched.
    if (direction.SqrMagnitude() < 1e-8f) return false;
    out = engine::Quat::LookRotation(direction);
    return true;
}

// Height above the straight line at progress p of a jump of `jumps` arcs.
float ArcHeight(float p, float power, int jumps) {
    const float phase = p * static_cast<float>(jumps);
    const float within = phase - std::floor(phase);
    // With one arc of power 1 the height is 0.75 at p = 0.25 and 1 at p = 0.5. From p = 1 on it is
    // held at 0, since a progress of 1.1 would otherwise begin a new arc at 0.36.
    if (p >= 1.0f) return 0.0f;
    return power * 4.0f * within * (1.0f - within);
}

}  // namespace

void PlatformsMover::OnEnable() {
    EventManager::Movement::MoveToNextStage.Subscribe(this, &PlatformsMover::MoveToNextPoint);
}

void PlatformsMover::OnDisable() {
    EventManager::Movement::MoveToNextStage.Unsubscribe(this, &PlatformsMover::MoveToNextPoint);
}

void PlatformsMover::ResetPath() {
    if (_movementRoutine) {
        StopRoutine(_movementRoutine);
        Tweens::Kill(transform());
    }
    currPoint = 0;
    if (path.empty() || !path[0]) {
        engine::Log::Warning("PlatformsMover: the path has no first point; the rig stays where it is");
        return;
    }
    // The position comes first, because the facing is then measured from where the rig now stands.
    transform().SetPosition(path[0]->position());
    engine::Quat facing;
    if (path.size() < 2 || !path[1]) {
        engine::Log::Warning("PlatformsMover: the path has fewer than two points; the rig stays at its first point");
        return;
    }
    if (FacingRotation(transform(), *path[1], facing)) transform().SetRotation(facing);
}

// An event heard while travelling is dropped, not queued; the StopIsClear check on arrival makes
// up for it.
void PlatformsMover::MoveToNextPoint() {
    if (_movementRoutine) {
        engine::Log::Warning("Already Moving");
        return;
    }
    _movementRoutine = StartRoutine(MoveToNextStop());
}

engine::Routine PlatformsMover::MoveToNextStop() {
    // The first leg stands outside the loop because the point being left is usually the Stop just
    // cleared, and its action must not halt the rig again. For Stop, plain, Jump, Stop the rig
    // moves to 1, moves to 2, jumps to 3 and waits there, after three segments.
    SceneNode* next = NextPoint();
    if (!next) co_return;
    ++currPoint;
    MoveTo(*next);
    co_await engine::Seconds{kSegmentSeconds};
    while (currPoint < static_cast<int>(path.size())) {
        SceneNode* point = path[static_cast<size_t>(currPoint)];
        PathAction* action = point ? point->gameObject().GetComponent<PathAction>() : nullptr;
        if (!action || action->action == PathActions::Jump) {
            next = NextPoint();
            if (!next) {
                _movementRoutine = {};
                co_return;
            }
            ++currPoint;
            if (action) JumpTo(*next);
            else MoveTo(*next);
            co_await engine::Seconds{kSegmentSeconds};
            continue;
        }
        if (action->action == PathActions::Stop) {
            // The handle must be cleared before the event is raised: MoveToNextPoint hears it and
            // would refuse to start while the handle is set.
            _movementRoutine = {};
            if (StopIsClear()) EventManager::Movement::MoveToNextStage.Raise();
            co_return;
        }
        // The handle stays set here, so a late MoveToNextStage cannot start another journey from
        // the finish.
        co_await engine::Seconds{kFinishDelay};
        SendLevelComplete();
        co_return;
    }
}

SceneNode* PlatformsMover::NextPoint() {
    const size_t next = static_cast<size_t>(currPoint) + 1;
    if (currPoint >= 0 && next < path.size() && path[next]) return path[next];
    engine::Log::Warning("PlatformsMover: the path ends at point " + std::to_string(currPoint) +
                         " without a Stop or Finish; the rig stays there");
    return nullptr;
}

void PlatformsMover::MoveTo(SceneNode& target) {
    Tweens::Move(transform(), target.position(), kSegmentSeconds);
    TurnTowards(target);
}

void PlatformsMover::JumpTo(SceneNode& target) {
    SceneNode& rig = transform();
    const Vec3 from = rig.position();
    const Vec3 to = target.position();
    // The progress is shared by both callbacks, which outlive this call, and the end points are
    // copied so that the rig's own motion does not shift them. On a level leg of 4 units, p = 0.5
    // puts the rig 2 along and 1 up.
    auto progress = std::make_shared<float>(0.0f);
    Tweens::ToValue(
        [progress] { return *progress; },
        [&rig, progress, from, to](float p) {
            *progress = p;
            rig.SetPosition(Vec3::LerpUnclamped(from, to, p) + Vec3::up() * ArcHeight(p, kJumpPower, kJumpCount));
        },
        1.0f, kSegmentSeconds)
        .SetTarget(&gameObject());
    TurnTowards(target);
}

void PlatformsMover::TurnTowards(SceneNode& target) {
    engine::Quat facing;
    if (FacingRotation(transform(), target, facing)) Tweens::RotateQuaternion(transform(), facing, kSegmentSeconds);
}

// The stage a stop belongs to: the start point fights stage 0, and every stop after it the next.
int PlatformsMover::StageOfStop() const {
    int stops = 0;
    // Starts at 1 because point 0 belongs to stage 0 even when it is a Stop. On Stop, plain, Stop
    // with currPoint 2, one stop is counted, which gives stage 1.
    for (int i = 1; i <= currPoint && i < static_cast<int>(path.size()); ++i) {
        const SceneNode* point = path[static_cast<size_t>(i)];
        const PathAction* action = point ? point->gameObject().GetComponent<PathAction>() : nullptr;
        if (action && action->action == PathActions::Stop) ++stops;
    }
    return stops;
}

bool PlatformsMover::StopIsClear() const {
    Level* level = GameManager::Instance ? GameManager::Instance->currentLvl.get() : nullptr;
    if (!level) {
        engine::Log::Warning("PlatformsMover: no level in play; the rig waits at the stop");
        return false;
    }
    return level->IsStageClearAtStop(StageOfStop());
}

void PlatformsMover::SendLevelComplete() {
    // Sent before the event goes out, because Send reads the stored progress: if a listener
    // advanced it first, "Level5" would be reported as "Level6".
    LevelAnalytics::Send(engine::GAProgressionStatus::Complete);
    EventManager::OnLevelComplete.Raise();
}
