#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class ComponentRegistry;

// The stock humanoid (HumanoidDefaults) as content assets. The game loads the JSON under
// content/anim/; the C++ defaults are only the exporter's input, and tools/animexport writes the
// files from them so that the two stay in step.
class HumanoidAssets {
public:
    static constexpr std::string_view kRig = "anim/HumanoidRig";
    static constexpr std::string_view kPoses = "anim/HumanoidPoses";
    static constexpr std::string_view kController = "anim/HumanoidController";

    struct File {
        std::string path;  // under the content folder: "anim/HumanoidRig.json"
        nlohmann::json json;
    };

    // The three assets, written with the registry's field lists (RegisterAnimContent must have
    // run on it); none, with one error line, when it has not.
    static std::vector<File> Export(const ComponentRegistry& registry);
    // Writes them under `contentRoot`; false (with one error line) when a file cannot be written.
    static bool Write(const std::filesystem::path& contentRoot, const ComponentRegistry& registry);
};

}  // namespace engine
