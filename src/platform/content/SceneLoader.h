#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/content/AsyncOperation.h"
#include "platform/content/Scene.h"
#include "platform/core/Engine.h"

namespace engine {

// Scene switching for one engine (SceneManager is the short way to reach it). Scenes are
// templates listed in a build list, content/settings/scenes.json: {"scenes": ["scenes/Splash",
// "scenes/Gameplay"]}; a scene template's children become the root objects of the scene.
// Switching destroys every root object not kept by DontDestroyOnLoad, then builds the new
// scene's objects in one batch (Awake and OnEnable at once; Start on the next frame).
//   - Request: the switch happens at the end of the current frame, after pending destroys.
//   - RequestAsync: the scene is read at the end of the first frame that ends after the request
//     and switched at the end of the frame after that; the operation's isDone is true from then on.
//   - LoadNow: switches at once (start-up, outside any frame).
// A later request replaces an earlier one still pending; both operations finish with it.
class SceneLoader : public EngineSystem {
public:
    explicit SceneLoader(Engine& engine) : engine_(engine) {}

    static SceneLoader& Of(Engine& engine) { return engine.GetSystem<SceneLoader>(); }

    void SetBuildList(std::vector<std::string> scenes);
    const std::vector<std::string>& BuildList();

    void Request(int buildIndex);
    std::shared_ptr<AsyncOperation> RequestAsync(int buildIndex);
    bool LoadNow(int buildIndex);
    Scene Active() const { return active_; }

    void EndOfFrame() override;

private:
    struct Pending {
        int buildIndex = -1;
        bool async = false;
        bool read = false;  // async: read at the end of one frame, switched at the end of the next
        std::vector<std::shared_ptr<AsyncOperation>> operations;
    };
    bool CheckIndex(int buildIndex);
    void Queue(int buildIndex, bool async, std::shared_ptr<AsyncOperation> operation);
    bool Switch(int buildIndex);

    Engine& engine_;
    std::optional<std::vector<std::string>> buildList_;
    uint64_t buildListGeneration_ = 0;
    std::optional<Pending> pending_;
    Scene active_;
};

}  // namespace engine
