#pragma once
#include <set>
#include <vector>

#include "app/LevelReport.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace engine {
class RagdollHandle;
class SceneNode;
}  // namespace engine

// Watches a headless run from outside the game: which level is in play, how many characters died
// in it, and what it came to when the hub announced its completion. It only listens and reads.
class LevelRecorder {
public:
    LevelRecorder();
    ~LevelRecorder();
    LevelRecorder(const LevelRecorder&) = delete;
    LevelRecorder& operator=(const LevelRecorder&) = delete;

    // After each frame: notices a level that was created in it.
    void AfterFrame();

    bool inLevel() const { return static_cast<bool>(level_) && !completed_; }
    int levelNumber() const { return levelNumber_; }
    float SecondsInLevel() const;  // game seconds since the level in play started
    int kills() const { return kills_; }
    int shattered() const { return static_cast<int>(shattered_.size()); }
    const std::vector<LevelReport>& reports() const { return reports_; }

    void LevelCompleted();                       // heard on EventManager::OnLevelComplete
    void CharacterDied(engine::RagdollHandle*);  // heard on HitEvents::CharacterDeath
    void CharacterCut(engine::SceneNode* root);  // heard on HitEvents::CharacterCut: a statue breaks

private:
    engine::Ref<engine::GameObject> level_;
    bool completed_ = false;
    int levelNumber_ = 0;
    float startTime_ = 0;
    int kills_ = 0;
    std::set<const engine::SceneNode*> shattered_;  // roots, once each
    std::vector<LevelReport> reports_;
};
