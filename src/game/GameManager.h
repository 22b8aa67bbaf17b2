#pragma once
#include "game/LevelsData.h"
#include "platform/content/AssetRef.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "ui/ILevelFlow.h"

class Level;
class PlatformsMover;

// Runs play in the gameplay scene: turns the stored progress into a position in the level list
// (which repeats from its start when it runs out), creates that level from its template and
// replaces it on retry and on completion. Play waits behind the chapter panel, whose closing
// starts the first level; a build without a chapter panel starts it when the scene starts.
class GameManager : public engine::Behaviour, public ILevelFlow {
public:
    static inline GameManager* Instance = nullptr;

    engine::Ref<engine::GameObject> loadedLevel;  // root of the level in play
    engine::Ref<PlatformsMover> player;           // the camera rig; set in the scene
    engine::AssetRef<LevelsData> allLevels;       // the level list; set in the scene
    engine::Ref<Level> currentLvl;                // loadedLevel's Level

    void StartLevel() override;     // the chapter panel closed: the level for the stored progress
    void LoadNextLevel() override;  // a level was completed: progress + 1, stored before the next is made
    void ReloadLevel() override;    // retry: the same level from its start
    // Replaces the level in play by list position lvlNo modulo the list's length.
    void LoadLevel(int lvlNo);
    // Opens the one-time offer on every fifth level once the shop tutorial is done, unless a
    // panel is open.
    void ShowOneTimeOffer();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    bool CreateLevel(int lvlNo);
    void StartMusic();
};
