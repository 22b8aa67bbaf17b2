#pragma once
#include <functional>
#include <optional>
#include <vector>

#include "characters/CharacterStates.h"
#include "game/GameManager.h"
#include "game/Level.h"
#include "game/PathAction.h"
#include "game/PlatformsMover.h"
#include "support/GameFlowFixture.h"

// One point of a path made in code: where it is and what it asks of the mover.
struct PathPoint {
    engine::Vec3 position;
    std::optional<PathActions> action = std::nullopt;
};

// Levels, characters and the rig built in code rather than from templates.
class LevelTest : public GameFlowTest {
protected:
    // A character as the level sees it: a root with its state.
    CharacterStates* MakeCharacter(const char* name = "Guy") { return h.Create(name)->AddComponent<CharacterStates>(); }
    // Kills a character the way the character core does: state, then the death on the hub.
    static void Kill(CharacterStates* character) {
        character->currentState = CharacterState::Dead;
        EventManager::HitEvents::CharacterDeath.Raise(nullptr);
    }
    // The gameplay scene's part: a game manager and the player's rig.
    PlatformsMover* MakeRig() {
        GameManager* manager = h.Create("GameManager")->AddComponent<GameManager>();
        PlatformsMover* rig = h.Create("Player")->AddComponent<PlatformsMover>();
        manager->player = rig;
        return rig;
    }
    // A level root with its path points as children; `setup` fills in the rest before the
    // level's set-up runs. The game manager, if any, takes it as the level in play.
    Level* MakeLevel(const std::vector<PathPoint>& points, const std::function<void(Level&)>& setup = {}) {
        Level* level = nullptr;
        Build([&] {
            level = h.Create("TestLevel")->AddComponent<Level>();
            for (size_t i = 0; i < points.size(); ++i) {
                engine::GameObject* point = h.Create(("P" + std::to_string(i)).c_str(), &level->transform());
                point->transform().SetPosition(points[i].position);
                if (points[i].action) point->AddComponent<PathAction>()->action = *points[i].action;
                level->path.emplace_back(&point->transform());
            }
            if (setup) setup(*level);
        });
        if (GameManager::Instance) {
            GameManager::Instance->loadedLevel = &level->gameObject();
            GameManager::Instance->currentLvl = level;
        }
        return level;
    }
    static Stage StageOf(std::initializer_list<CharacterStates*> characters) {
        Stage stage;
        for (CharacterStates* c : characters) stage.characterStates.emplace_back(c);
        return stage;
    }
    static PathAction* ActionAt(Level& level, int point) {
        return level.path[static_cast<size_t>(point)]->gameObject().GetComponent<PathAction>();
    }
};
