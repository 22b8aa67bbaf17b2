/*
 * Runs the level cycle: it opens the chapter panel at the start, then loads, advances or reloads
 * levels by the stored progress count. Each load drops the old level, creates the next from the
 * level list, and only then raises the drag hint and considers the offer panel. The UI and sound
 * managers are optional, so each use checks for them first.
 */
#include "game/GameManager.h"

#include <string>

#include "audio/SoundManager.h"
#include "common/UserPrefs.h"
#include "game/Level.h"
#include "platform/content/Resources.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "ui/TutorialOnboarding.h"
#include "ui/UIManager.h"

using engine::Log;

namespace {

constexpr int kDragTutorialProgress = 1;  // the second level
constexpr int kOfferEvery = 5;

}  // namespace

void GameManager::Awake() {
    if (Instance) {
        engine::Destroy(&gameObject());
        return;
    }
    Instance = this;
}

void GameManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void GameManager::Start() {
    if (UIManager::Instance) UIManager::Instance->LoadPannel(UiPannels::UI_ChapterSelection);
    else Log::Warning("GameManager: no UIManager in the scene to open the chapter panel");
}

void GameManager::StartLevel() {
    LoadLevel(UserPrefs::LevelsPlayed());
    if (UserPrefs::LevelsPlayed() > 0) StartMusic();
}

void GameManager::LoadNextLevel() {
    // Progress is saved before loading, so it stands even if the level can't be created.
    UserPrefs::SetLevelsPlayed(UserPrefs::LevelsPlayed() + 1);
    LoadLevel(UserPrefs::LevelsPlayed());
    if (UserPrefs::LevelsPlayed() > 0) StartMusic();
}

void GameManager::ReloadLevel() { LoadLevel(UserPrefs::LevelsPlayed()); }

void GameManager::LoadLevel(int lvlNo) {
    if (loadedLevel) engine::Destroy(loadedLevel.get());
    // Both pointers are cleared before the attempt, so a failed load leaves no reference to the
    // level being removed.
    loadedLevel = nullptr;
    currentLvl = nullptr;
    if (!CreateLevel(lvlNo)) return;
    if (UserPrefs::LevelsPlayed() == kDragTutorialProgress && TutorialOnboarding::StartDragTutorial.HasListeners())
        TutorialOnboarding::StartDragTutorial.Raise();
    ShowOneTimeOffer();
}

// The new level runs its set-up while it is made; the old one is removed at the end of the frame.
bool GameManager::CreateLevel(int lvlNo) {
    const std::string list = allLevels ? "\"" + allLevels.name() + "\"" : "";
    if (!allLevels || allLevels->levels.empty()) {
        Log::Error("GameManager: the level list " + (allLevels ? list + " is empty" : std::string("is not set")) +
                   "; no level to load");
        return false;
    }
    const int count = static_cast<int>(allLevels->levels.size());
    // The list repeats once progress passes its end: with 10 levels, 23 gives entry 3. Adding
    // count before the second remainder keeps a negative number in range, so -1 gives 9.
    const int index = ((lvlNo % count) + count) % count;
    const std::string name = LevelNameToString(allLevels->levels[static_cast<size_t>(index)]);
    if (!engine::Resources::Exists(name)) {
        Log::Error("GameManager: entry " + std::to_string(index) + " of the level list " + list +
                   " names the missing level template \"" + name + "\"; no level to load");
        return false;
    }
    engine::GameObject* level = engine::Resources::Instantiate(allLevels->GetPrefab(index));
    if (!level) return false;  // the loader has said what is wrong with the template
    loadedLevel = level;
    currentLvl = level->GetComponent<Level>();
    // A missing Level is logged but still counts as loaded, so currentLvl can be null while
    // loadedLevel is set.
    if (!currentLvl) Log::Error("GameManager: the level template \"" + name + "\" has no Level on its root");
    return true;
}

void GameManager::ShowOneTimeOffer() {
    if (!UserPrefs::Instance || !UserPrefs::Instance->IsShopTutorialCompleted()) return;
    // Multiples of five qualify, such as 5 and 10, and so does 0.
    if (UserPrefs::LevelsPlayed() % kOfferEvery != 0) return;
    if (!UIManager::Instance || UIManager::Instance->IsUIOpen()) return;
    UIManager::Instance->LoadPannel(UiPannels::UI_OTO);
}

void GameManager::StartMusic() {
    if (SoundManager::Instance) SoundManager::Instance->StartMusic();
    else Log::Warning("GameManager: no SoundManager in the scene to start the music");
}
