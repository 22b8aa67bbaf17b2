#pragma once
#include <string>
#include <vector>

#include "platform/core/Ref.h"

namespace engine {
class Camera;
class RagdollHandle;
}  // namespace engine

class CharacterStates;
class Level;

// Whether a stop shows its stage: once the rig stands at a stop and the stage's characters are
// all there, each living one must have every bone inside the camera's view and must not stand
// hidden behind a prop. A bone counts as seen as the autoplay sees it: the ray through its
// middle meets a character's bone first, not a prop or the ground. It reads the scene and never
// changes it.
class StageFraming {
public:
    static constexpr float kScreenMargin = 8;  // pixels, as the autoplay keeps clear of the edge
    static constexpr int kSettleFrames = 6;    // frames at the stop before the first look: bones posed
    static constexpr int kWatchFrames = 45;    // a character not seen framed by then is reported

    // After each frame: notes a stop reached and, from kSettleFrames on, looks at its stage until
    // each character has been seen framed (or has died). Lines for those never seen framed by
    // kWatchFrames, or by the time the rig moves on, go to problems().
    void AfterFrame();

    const std::vector<std::string>& problems() const { return problems_; }
    int stagesJudged() const { return judged_; }

    // What is wrong with how the camera shows the character, empty when it is framed.
    static std::string Judge(const engine::Camera& camera, const engine::RagdollHandle& ragdoll);

private:
    struct Pending {
        engine::Ref<CharacterStates> state;
        std::string why;
    };

    bool StageReady(const Level& level) const;
    void Watch(const Level& level);
    void Look();
    void Report();

    engine::Ref<const Level> level_;  // goes null with its level: a next one made in its place is new
    int stage_ = -1;
    bool watching_ = false;
    int standing_ = 0;
    int judged_ = 0;
    std::string where_;
    std::vector<Pending> pending_;
    std::vector<std::string> problems_;
};
