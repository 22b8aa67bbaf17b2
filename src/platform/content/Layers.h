#pragma once
#include <array>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// The named layers objects sit on (physics masks collisions and rays by them). The built-in
// names are fixed; a project adds its own in content/settings/layers.json: {"layers": {"Pickup": 10}}.
class Layers {
public:
    static constexpr int kCount = 32;

    static int NameToLayer(std::string_view name);  // -1 for a name no layer has
    static std::string LayerToName(int layer);      // "" for an unnamed or invalid layer
    static int GetMask(std::initializer_list<std::string_view> names);  // unknown names add nothing

    // Names a free layer; false (with the reason) for an index out of range or a taken name.
    static bool Define(int layer, std::string name, std::string& why);
    // Applies a settings file's contents; on failure `error` names the file, where and what.
    static bool Apply(const nlohmann::json& settings, std::string_view file, std::string& error);
    static void ResetToDefaults();

private:
    static std::array<std::string, kCount>& Names();
};

}  // namespace engine
