#pragma once
#include <memory>

#include "platform/content/AsyncOperation.h"
#include "platform/content/Scene.h"

namespace engine {

// Scenes by build index for the running engine; see SceneLoader for when switches happen.
class SceneManager {
public:
    static void LoadScene(int buildIndex);                                  // at the end of this frame
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);  // at the end of a later frame
    static bool LoadSceneNow(int buildIndex);                               // at once (start-up)
    static Scene GetActiveScene();
    static int sceneCountInBuildSettings();
};

}  // namespace engine
