#include "platform/content/Layers.h"

#include "platform/content/ReadContext.h"

namespace engine {

namespace {
std::array<std::string, Layers::kCount> Defaults() {
    std::array<std::string, Layers::kCount> names;
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
    names[8] = "RagdollCharacter";
    names[9] = "Obstacle";
    return names;
}
}  // namespace

std::array<std::string, Layers::kCount>& Layers::Names() {
    static std::array<std::string, kCount> names = Defaults();
    return names;
}

int Layers::NameToLayer(std::string_view name) {
    if (name.empty()) return -1;
    const auto& names = Names();
    for (int i = 0; i < kCount; ++i)
        if (names[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string Layers::LayerToName(int layer) {
    if (layer < 0 || layer >= kCount) return "";
    return Names()[static_cast<size_t>(layer)];
}

int Layers::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    for (auto name : names)
        if (int layer = NameToLayer(name); layer >= 0) mask |= 1 << layer;
    return mask;
}

bool Layers::Define(int layer, std::string name, std::string& why) {
    if (layer < 0 || layer >= kCount) {
        why = "layer " + std::to_string(layer) + " is outside 0..31";
        return false;
    }
    if (name.empty()) {
        why = "a layer name may not be empty";
        return false;
    }
    auto& slot = Names()[static_cast<size_t>(layer)];
    const int existing = NameToLayer(name);
    if (existing == layer) return true;
    if (existing >= 0) {
        why = "the name \"" + name + "\" is already layer " + std::to_string(existing);
        return false;
    }
    if (!slot.empty()) {
        why = "layer " + std::to_string(layer) + " is already \"" + slot + "\"";
        return false;
    }
    slot = std::move(name);
    return true;
}

bool Layers::Apply(const nlohmann::json& settings, std::string_view file, std::string& error) {
    auto layers = settings.is_object() ? settings.find("layers") : settings.end();
    if (!settings.is_object() || layers == settings.end() || !layers->is_object()) {
        error = ReadContext::Format(file, "", "expected {\"layers\": {\"Name\": index, ...}}");
        return false;
    }
    for (const auto& [name, index] : layers->items()) {
        const std::string pointer = "/layers/" + ReadContext::EscapeToken(name);
        if (!index.is_number_integer()) {
            error = ReadContext::Format(file, pointer, "expected a layer index, got " + ReadContext::Describe(index));
            return false;
        }
        std::string why;
        const int64_t value = index.get<int64_t>();
        if (!Define(value < 0 || value >= kCount ? -1 : static_cast<int>(value), name, why)) {
            error = ReadContext::Format(file, pointer, value < 0 || value >= kCount ? "the index is outside 0..31" : why);
            return false;
        }
    }
    return true;
}

void Layers::ResetToDefaults() { Names() = Defaults(); }

}  // namespace engine
