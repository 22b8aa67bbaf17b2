/*
 * Forwards static scene calls to the SceneLoader of the current engine, looked up anew on each
 * call so that no loader is held across engines.
 */
#include "platform/content/SceneManager.h"

#include "platform/content/SceneLoader.h"

namespace engine {

namespace {
SceneLoader& Loader() { return SceneLoader::Of(Engine::Current()); }
}  // namespace

void SceneManager::LoadScene(int buildIndex) { Loader().Request(buildIndex); }
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    return Loader().RequestAsync(buildIndex);
}
bool SceneManager::LoadSceneNow(int buildIndex) { return Loader().LoadNow(buildIndex); }
Scene SceneManager::GetActiveScene() { return Loader().Active(); }
// May read the build list from disk if it is not loaded yet.
int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(Loader().BuildList().size()); }

}  // namespace engine
