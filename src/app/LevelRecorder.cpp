/*
 * Turns the game's events into one LevelReport per completed level. AfterFrame spots a newly
 * loaded level and resets the counters, the death and cut handlers fill them while that level is
 * in play, and LevelCompleted freezes them into a report. AfterFrame must therefore run after
 * every tick, or events would be counted against the level before.
 */
#include "app/LevelRecorder.h"

#include "common/EventManager.h"
#include "common/UserPrefs.h"
#include "game/GameManager.h"
#include "game/Level.h"
#include "platform/core/Time.h"

// The events hold this object's address, so each subscription needs its match in the destructor.
LevelRecorder::LevelRecorder() {
    EventManager::OnLevelComplete.Subscribe(this, &LevelRecorder::LevelCompleted);
    EventManager::HitEvents::CharacterDeath.Subscribe(this, &LevelRecorder::CharacterDied);
    EventManager::HitEvents::CharacterCut.Subscribe(this, &LevelRecorder::CharacterCut);
}

LevelRecorder::~LevelRecorder() {
    EventManager::OnLevelComplete.Unsubscribe(this, &LevelRecorder::LevelCompleted);
    EventManager::HitEvents::CharacterDeath.Unsubscribe(this, &LevelRecorder::CharacterDied);
    EventManager::HitEvents::CharacterCut.Unsubscribe(this, &LevelRecorder::CharacterCut);
}

void LevelRecorder::AfterFrame() {
    GameManager* manager = GameManager::Instance;
    engine::GameObject* level = manager ? manager->loadedLevel.get() : nullptr;
    // The old level is removed at the end of the frame that made the new one, so by now a level
    // held here reads as gone when it was replaced.
    if (!level || level == level_.get()) return;
    level_ = level;
    completed_ = false;
    // Stored progress counts finished levels: with 4 played, the one now starting is number 5.
    levelNumber_ = UserPrefs::LevelsPlayed() + 1;
    startTime_ = engine::Time::time();
    kills_ = 0;
    shattered_.clear();
}

float LevelRecorder::SecondsInLevel() const { return engine::Time::time() - startTime_; }

void LevelRecorder::LevelCompleted() {
    // Setting completed_ ends inLevel(), so a repeated announcement adds no second report and
    // later deaths are not counted.
    if (!inLevel()) return;
    completed_ = true;
    LevelReport report;
    report.level = levelNumber_;
    const Level* level = GameManager::Instance ? GameManager::Instance->currentLvl.get() : nullptr;
    report.stages = level ? static_cast<int>(level->stages.size()) : 0;
    report.kills = kills_;
    report.shattered = shattered();
    report.cash = UserPrefs::totalCash();
    report.gameSeconds = SecondsInLevel();
    report.completedFrame = engine::Time::frameCount();
    reports_.push_back(report);
}

void LevelRecorder::CharacterDied(engine::RagdollHandle*) {
    if (inLevel()) ++kills_;
}

void LevelRecorder::CharacterCut(engine::SceneNode* root) {
    // The set keeps a root once, however many cuts it takes.
    if (inLevel() && root) shattered_.insert(root);
}
