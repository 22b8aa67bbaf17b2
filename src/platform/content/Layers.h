#pragma once
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

// The named layers objects sit on (physics masks collisions and rays by them). The built-in
// names are fixed; a project adds its own in content/settings/layers.json: {"layers": {"Pickup": 10}}.
// The same file may name layer pairs that never touch, "*" standing for every layer:
// "ignoreCollisions": [["Pickup", "*"]]. A physics world takes them when it is made.
class Layers {
public:
    static constexpr int kCount = 32;

    static int NameToLayer(std::string_view name);                      // -1 for a name no layer has
    static std::string LayerToName(int layer);                          // "" for an unnamed or invalid layer
    static int GetMask(std::initializer_list<std::string_view> names);  // unknown names add nothing

    // Names a free layer; false (with the reason) for an index out of range or a taken name.
    static bool Define(int layer, std::string name, std::string& why);
    // Applies a settings file's contents; each problem adds one line to `errors` naming the
    // file, where and what. A bad layer entry stops the read; a bad pair is skipped alone.
    static bool Apply(const nlohmann::json& settings, std::string_view file, std::vector<std::string>& errors);
    static void ResetToDefaults();

    // Layer index pairs that must not collide, "*" already spread over all 32 layers.
    static const std::vector<std::pair<int, int>>& IgnoredCollisions();

private:
    static std::array<std::string, kCount>& Names();
    static std::vector<std::pair<int, int>>& Ignored();
    static bool ApplyLayers(const nlohmann::json& layers, std::string_view file, std::string& error);
    static void ApplyIgnored(const nlohmann::json& pairs, std::string_view file, std::vector<std::string>& errors);
    static bool ReadPair(const nlohmann::json& entry, std::string& error);
};

}  // namespace engine
