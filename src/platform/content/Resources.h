#pragma once
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "platform/content/AssetRef.h"
#include "platform/content/Prefab.h"
#include "platform/content/ResourceStore.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"

namespace engine {

class GameObject;
class SceneNode;

// Authored content by name, for the running engine (see ResourceStore). Names are file paths
// under the content folder without ".json" ("levels/Level1"), or just the file name ("Level1")
// when it is unique.
class Resources {
public:
    // The content folder: the repository's content/ unless set (tools pass --content DIR).
    static void SetContentRoot(std::filesystem::path root);
    static std::filesystem::path ContentRoot();
    static std::filesystem::path DefaultContentRoot();
    static uint64_t RootGeneration();  // changes whenever the root is set

    static bool Exists(std::string_view name);
    static Prefab Load(std::string_view name);  // a template; none (logged) if missing or broken
    template <class T>
    static AssetRef<T> LoadAsset(std::string_view name) {
        auto data = ResourceStore::Current().LoadAsset(typeid(T), name);
        return data ? AssetRef<T>(std::string(name), std::static_pointer_cast<const T>(data)) : AssetRef<T>();
    }

    // Builds the template's objects, runs their set-up at once and returns the root (none when
    // the template is missing or broken). Position and rotation are world values.
    static GameObject* Instantiate(const Prefab& prefab, SceneNode* parent = nullptr);
    static GameObject* Instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation,
                                   SceneNode* parent = nullptr);
};

}  // namespace engine
