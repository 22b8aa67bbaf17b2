/*
 * Checks, frame by frame, whether the camera shows the living characters of the stage the player
 * stands at. AfterFrame spots a new stop and has Watch list its characters in pending_; from then
 * on Look strikes off those that Judge passes, and Report turns whoever is left into lines in
 * problems_. A watch ends when the list is empty, when time runs out, or when the level, stage or
 * standing changes. Since stage_ outlives the watch, standing again at the same stage of the same
 * level starts no second one.
 */
#include "app/StageFraming.h"

#include "characters/CharacterStates.h"
#include "game/GameManager.h"
#include "game/Level.h"
#include "game/PlatformsMover.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/ragdoll/BoneHandle.h"
#include "platform/ragdoll/RagdollHandle.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"

using engine::Vec3;

void StageFraming::AfterFrame() {
    const GameManager* manager = GameManager::Instance;
    const Level* level = manager ? manager->currentLvl.get() : nullptr;
    const bool standing = level && manager->player && !manager->player->IsMoving();
    const int stage = level ? level->currentStageNum : -1;
    if (level != level_.get() || stage != stage_ || !standing) {
        if (watching_) Report();
        // Forgetting the stage number lets a new level's stage be watched even when it has the
        // number last watched.
        if (level != level_.get()) level_ = level, stage_ = -1;
        if (!standing || stage == stage_ || stage < 0 || stage >= static_cast<int>(level->stages.size()) ||
            !StageReady(*level))
            return;
        Watch(*level);
    }
    if (!watching_) return;
    // The frame that calls Watch counts as the first, so the first look comes on the sixth and the
    // last on the 45th.
    if (++standing_ < kSettleFrames) return;
    Look();
    if (pending_.empty() || standing_ >= kWatchFrames) Report();
}

// Instantiated levels make their characters over several frames.
bool StageFraming::StageReady(const Level& level) const {
    // The index is unchecked here and in Watch; AfterFrame tests the range before calling either.
    const Stage& stage = level.stages[static_cast<size_t>(level.currentStageNum)];
    if (stage.characterStates.empty()) return false;
    return !level.isInstantiatedLevel || stage.characterStates.size() >= stage.characterInstantiationData.size();
}

void StageFraming::Watch(const Level& level) {
    stage_ = level.currentStageNum;
    // Built now because Report may run after the level is gone; stage_ 2 reads as "stage 3".
    where_ = level.gameObject().name + " stage " + std::to_string(stage_ + 1);
    standing_ = 0;
    watching_ = true;
    pending_.clear();
    for (const auto& state : level.stages[static_cast<size_t>(stage_)].characterStates)
        if (state && state->currentState != CharacterState::Dead) pending_.push_back({state, "was not looked at"});
}

// A body still settling into its pose may dip for a frame or two; it counts as framed once seen.
void StageFraming::Look() {
    const engine::Camera* camera = engine::Camera::main();
    std::erase_if(pending_, [camera](Pending& p) {
        if (!p.state || p.state->currentState == CharacterState::Dead) return true;
        const auto* ragdoll = p.state->GetComponent<engine::RagdollHandle>();
        p.why = !camera ? "has no camera to be seen by" : ragdoll ? Judge(*camera, *ragdoll) : "has no ragdoll";
        return p.why.empty();
    });
}

// A stop the rig leaves before the first look (its stage cleared from afar) shows nothing to judge.
void StageFraming::Report() {
    watching_ = false;
    // Leaves judged_ as it was, so stagesJudged() counts only stops that were looked at.
    if (standing_ < kSettleFrames) return pending_.clear();
    ++judged_;
    for (const Pending& p : pending_)
        if (p.state) problems_.push_back(where_ + ": " + p.state->gameObject().name + " " + p.why);
    pending_.clear();
}

// Verdicts come in a fixed order: no bones, a bone outside the picture, too few bones seen, none
// of its own seen. With 11 bones, 5 seen fails (10 < 11) and 6 passes.
std::string StageFraming::Judge(const engine::Camera& camera, const engine::RagdollHandle& ragdoll) {
    const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
    int bones = 0, seen = 0, own = 0;
    std::string outside, blocker;
    for (const engine::BoneHandle* bone : ragdoll.bones()) {
        if (!bone || bone->isDisconnected()) continue;
        ++bones;
        const auto colliders = bone->colliders();
        const Vec3 centre =
            colliders.empty() || !colliders.front() ? bone->position() : colliders.front()->bounds().center;
        const Vec3 p = camera.WorldToScreenPoint(centre);
        // The depth test is needed because a point behind the camera can still project to x and y
        // within the picture.
        if (p.z <= camera.nearClipPlane || p.x < kScreenMargin || p.y < kScreenMargin || p.x > w - kScreenMargin ||
            p.y > h - kScreenMargin) {
            if (outside.empty()) outside = bone->gameObject().name;
            continue;
        }
        // A ray that meets nothing at all finds nothing in the way either (a body in mid-air).
        engine::RaycastHit hit;
        if (!engine::Physics::Raycast(camera.ScreenPointToRay({p.x, p.y}), hit, camera.farClipPlane)) {
            ++seen, ++own;
            continue;
        }
        const auto* first = hit.collider ? hit.collider->gameObject().GetComponent<engine::BoneHandle>() : nullptr;
        if (!first) {
            if (blocker.empty()) blocker = hit.collider ? hit.collider->gameObject().name : "something";
            continue;
        }
        ++seen;
        if (first->ragdoll() == &ragdoll) ++own;
    }
    if (bones == 0) return "has no bones";
    // Past this check every unseen bone was stopped by a blocker, so the next message has a name
    // to give.
    if (!outside.empty()) return "is not all in view (" + outside + " is outside the picture)";
    // Another character in front hides no more than a prop would, but someone must be seen whole
    // enough to be picked.
    if (seen * 2 < bones)
        return "is hidden behind " + blocker + " (" + std::to_string(bones - seen) + " of " + std::to_string(bones) +
               " bones)";
    if (own == 0) return "is hidden behind the others";
    return "";
}
