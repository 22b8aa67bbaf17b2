/*
 * Keeps the process-wide content root with a generation counter, and forwards loads and
 * instantiation to the ResourceStore of the current engine. Stores compare the counter with their
 * own copy to notice a new root.
 */
#include "platform/content/Resources.h"

namespace engine {

namespace {
struct RootSetting {
    std::filesystem::path root = Resources::DefaultContentRoot();
    uint64_t generation = 1;
};
// A function-local static is built on first use, so it is ready even for calls made during static
// initialization.
RootSetting& Setting() {
    static RootSetting setting;
    return setting;
}
}  // namespace

std::filesystem::path Resources::DefaultContentRoot() { return RAGRAIL_CONTENT_DIR; }

void Resources::SetContentRoot(std::filesystem::path root) {
    Setting().root = std::move(root);
    // Counts up even when the same path is set again, which makes stores rescan.
    ++Setting().generation;
}

std::filesystem::path Resources::ContentRoot() { return Setting().root; }
uint64_t Resources::RootGeneration() { return Setting().generation; }

bool Resources::Exists(std::string_view name) { return ResourceStore::Current().Exists(name); }
Prefab Resources::Load(std::string_view name) { return ResourceStore::Current().LoadTemplate(name); }

GameObject* Resources::Instantiate(const Prefab& prefab, SceneNode* parent) {
    return ResourceStore::Current().Instantiate(prefab, nullptr, nullptr, parent);
}

GameObject* Resources::Instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation,
                                   SceneNode* parent) {
    return ResourceStore::Current().Instantiate(prefab, &position, &rotation, parent);
}

}  // namespace engine
