/*
 * Holds the scene build list and carries out scene switches. Requests are checked against the list
 * and stored as one pending switch, which EndOfFrame later performs; LoadNow goes straight to
 * Switch. The template itself is loaded and built by the ResourceStore.
 */
#include "platform/content/SceneLoader.h"

#include <filesystem>

#include "platform/content/JsonFile.h"
#include "platform/content/ReadContext.h"
#include "platform/content/ResourceStore.h"
#include "platform/content/Resources.h"
#include "platform/core/Log.h"

namespace engine {

// The given list holds until the content root is next set; after that BuildList reads the file of
// the new root.
void SceneLoader::SetBuildList(std::vector<std::string> scenes) {
    buildList_ = std::move(scenes);
    buildListGeneration_ = Resources::RootGeneration();
}

const std::vector<std::string>& SceneLoader::BuildList() {
    if (buildList_ && buildListGeneration_ == Resources::RootGeneration()) return *buildList_;
    // Filled with an empty list before reading, so a missing or broken file is reported once and
    // then counts as zero scenes until the root is set again.
    buildList_.emplace();
    buildListGeneration_ = Resources::RootGeneration();
    const auto file = Resources::ContentRoot() / "settings" / "scenes.json";
    const std::string label = "settings/scenes.json";
    nlohmann::json json;
    std::string error;
    if (!JsonFile::Read(file, label, json, error)) {
        Log::Error(error);
        return *buildList_;
    }
    auto scenes = json.is_object() ? json.find("scenes") : json.end();
    if (scenes == json.end() || !scenes->is_array()) {
        Log::Error(ReadContext::Format(label, "/scenes", "expected an array of scene template names"));
        return *buildList_;
    }
    for (size_t i = 0; i < scenes->size(); ++i) {
        if (!(*scenes)[i].is_string()) {
            Log::Error(ReadContext::Format(label, "/scenes/" + std::to_string(i), "expected a scene template name"));
            // One bad entry empties the whole list, since skipping it would shift the build index
            // of the scenes behind it.
            buildList_->clear();
            return *buildList_;
        }
        buildList_->push_back((*scenes)[i].get<std::string>());
    }
    return *buildList_;
}

bool SceneLoader::CheckIndex(int buildIndex) {
    const auto& list = BuildList();
    if (buildIndex >= 0 && static_cast<size_t>(buildIndex) < list.size()) return true;
    Log::Error("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded: the build list has " +
               std::to_string(list.size()) + " scenes");
    return false;
}

// The last request wins, but it takes over the operations of the one it replaces, so callers
// waiting on those still see them finish.
void SceneLoader::Queue(int buildIndex, bool async, std::shared_ptr<AsyncOperation> operation) {
    Pending next{buildIndex, async, false, {}};
    if (pending_) next.operations = std::move(pending_->operations);
    if (operation) next.operations.push_back(std::move(operation));
    pending_ = std::move(next);
}

void SceneLoader::Request(int buildIndex) {
    if (CheckIndex(buildIndex)) Queue(buildIndex, false, nullptr);
}

std::shared_ptr<AsyncOperation> SceneLoader::RequestAsync(int buildIndex) {
    auto operation = std::make_shared<AsyncOperation>();
    if (!CheckIndex(buildIndex)) return operation;  // never done, as nothing will load
    Queue(buildIndex, true, operation);
    return operation;
}

bool SceneLoader::LoadNow(int buildIndex) { return CheckIndex(buildIndex) && Switch(buildIndex); }

void SceneLoader::EndOfFrame() {
    if (!pending_) return;
    if (pending_->async && !pending_->read) {
        pending_->read = true;
        // Read now, so the switch at the end of the next frame costs only the build.
        for (auto& op : pending_->operations) op->SetProgress(0.9f);
        // The result is dropped on purpose: it stays in the store's cache, where Switch finds it
        // one frame later if the files have not changed.
        ResourceStore::Of(engine_).LoadTemplate(BuildList()[static_cast<size_t>(pending_->buildIndex)]);
        return;
    }
    // Moved out and cleared before switching, because Awake in the new scene may request another
    // load; clearing afterwards would lose that request.
    Pending done = std::move(*pending_);
    pending_.reset();
    Switch(done.buildIndex);
    for (auto& op : done.operations) op->Finish();
}

bool SceneLoader::Switch(int buildIndex) {
    const std::string& entry = BuildList()[static_cast<size_t>(buildIndex)];
    ResourceStore& store = ResourceStore::Of(engine_);
    // Loaded before anything is destroyed, so a broken scene leaves the current one running.
    Prefab scene = store.LoadTemplate(entry);
    if (!scene) return false;  // logged; the current scene stays
    engine_.world().DestroySceneObjectsNow();
    std::vector<GameObject*> roots;
    store.InstantiateRoots(scene, roots);
    active_ = {std::filesystem::path(entry).filename().string(), buildIndex};
    return true;
}

}  // namespace engine
