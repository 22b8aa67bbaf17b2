#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/content/ContentIndex.h"
#include "platform/content/Prefab.h"
#include "platform/content/TemplateData.h"
#include "platform/core/Engine.h"

namespace engine {

class ComponentRegistry;
struct TypeInfo;

// The content of one engine: the folder's names, parsed templates and loaded assets. Parsed
// templates are cached and reused while none of their files changed on disk; every load still
// asks the folder. Failures are not cached, so a fixed file loads on the next try. `Resources`
// is the short way to reach it.
class ResourceStore : public EngineSystem {
public:
    explicit ResourceStore(Engine& engine);

    static ResourceStore& Of(Engine& engine) { return engine.GetSystem<ResourceStore>(); }
    static ResourceStore& Current() { return Of(Engine::Current()); }

    const std::filesystem::path& root();
    bool Exists(std::string_view name);
    // Each logs one error and yields none when the content is missing or broken.
    Prefab LoadTemplate(std::string_view name);
    Prefab ParseTemplate(std::string_view text, std::string name, std::string file);  // not cached
    std::shared_ptr<const void> LoadAsset(std::type_index type, std::string_view name);
    // Builds a template's objects in one construction batch: Awake and OnEnable run for all of
    // them once the tree and its references are complete. Null position/rotation keep the root's
    // own local pose under `parent`.
    GameObject* Instantiate(const Prefab& prefab, const Vec3* position, const Quat* rotation, SceneNode* parent);
    // A scene: the template root is a container; its children become root objects.
    bool InstantiateRoots(const Prefab& prefab, std::vector<GameObject*>& roots);
    void ClearCache();
    size_t CachedTemplateCount() const { return templates_.size(); }

    // For the template loader: no logging, failures come back to be placed in the asking file.
    bool HasResource(std::string_view name);
    std::shared_ptr<const TemplateData> LoadTemplateFor(std::string_view name, LoadFailure& failure);
    std::shared_ptr<const void> LoadAssetFor(std::type_index type, std::string_view name, LoadFailure& failure,
                                             std::vector<FileStamp>* sources = nullptr);

private:
    struct CachedAsset {
        std::type_index type = typeid(void);
        std::shared_ptr<const void> data;
        std::vector<FileStamp> sources;
    };
    struct Loading {
        std::filesystem::path file;
        std::string name;
    };

    void Sync();
    static bool Fresh(const std::vector<FileStamp>& sources);
    bool InCycle(const std::filesystem::path& file, std::string_view name, std::string_view what,
                 LoadFailure& failure) const;
    std::shared_ptr<const TemplateData> Resolve(const Prefab& prefab);
    std::shared_ptr<const void> LoadMadeAsset(const TypeInfo& info, std::string_view name, LoadFailure& failure,
                                              std::vector<FileStamp>* sources);
    std::shared_ptr<const void> ReadAsset(std::type_index type, const std::filesystem::path& file,
                                          LoadFailure& failure);

    Engine& engine_;
    ComponentRegistry& registry_;
    ContentIndex index_;
    std::filesystem::path root_;
    uint64_t generation_ = 0;
    std::unordered_map<std::string, std::shared_ptr<const TemplateData>> templates_;
    std::unordered_map<std::string, CachedAsset> assets_;
    std::vector<Loading> loading_;
};

}  // namespace engine
