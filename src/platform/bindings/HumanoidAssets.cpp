#include "platform/bindings/HumanoidAssets.h"

#include <fstream>
#include <memory>

#include "platform/anim/HumanoidDefaults.h"
#include "platform/bindings/AnimatorControllerAsset.h"
#include "platform/bindings/CompactJson.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/WriteContext.h"
#include "platform/core/Log.h"

namespace engine {

namespace {

template <class T>
bool Add(const ComponentRegistry& registry, std::string_view name, const T& record, std::vector<HumanoidAssets::File>& out) {
    const TypeInfo* info = registry.Find<T>();
    if (!info) {
        Log::Error("HumanoidAssets: the animation records are not registered (call RegisterAnimContent first)");
        return false;
    }
    WriteContext ctx(registry, nullptr);
    nlohmann::json json = info->WriteFields(&record, ctx);
    json["type"] = info->name;
    out.push_back({std::string(name) + ".json", std::move(json)});
    return true;
}

}  // namespace

std::vector<HumanoidAssets::File> HumanoidAssets::Export(const ComponentRegistry& registry) {
    auto poses = std::make_shared<PoseLibrary>(HumanoidDefaults::Poses());
    AnimatorControllerAsset controller;
    static_cast<AnimatorController&>(controller) = HumanoidDefaults::Controller();
    controller.poses = AssetRef<PoseLibrary>(std::string(kPoses), poses);
    std::vector<File> files;
    if (!Add(registry, kRig, HumanoidDefaults::Rig(), files) || !Add(registry, kPoses, *poses, files) ||
        !Add(registry, kController, controller, files))
        return {};
    return files;
}

bool HumanoidAssets::Write(const std::filesystem::path& contentRoot, const ComponentRegistry& registry) {
    const std::vector<File> files = Export(registry);
    if (files.empty()) return false;
    for (const File& file : files) {
        const std::filesystem::path path = contentRoot / file.path;
        std::error_code ec;
        std::filesystem::create_directories(path.parent_path(), ec);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << CompactJson::Format(file.json);
        if (!out.good()) {
            Log::Error("HumanoidAssets: cannot write " + path.string());
            return false;
        }
    }
    return true;
}

}  // namespace engine
