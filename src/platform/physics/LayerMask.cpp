#include "platform/physics/LayerMask.h"

#include <array>

#include "platform/core/Log.h"

namespace engine {
namespace {

using Table = std::array<std::string, LayerMask::kLayerCount>;

Table DefaultTable() {
    Table t;
    t[0] = "Default";
    t[1] = "TransparentFX";
    t[2] = "Ignore Raycast";
    t[4] = "Water";
    t[5] = "UI";
    t[8] = "RagdollCharacter";
    t[9] = "Obstacle";
    return t;
}

Table& Names() {
    static Table table = DefaultTable();
    return table;
}

template <class Range> int MaskOf(const Range& names) {
    int mask = 0;
    for (const auto& name : names) {
        const int layer = LayerMask::NameToLayer(name);
        if (layer < 0) {
            Log::Warning("LayerMask::GetMask: no layer is named '" + std::string(name) + "'");
            continue;
        }
        mask |= LayerMask::Bit(layer);
    }
    return mask;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    if (name.empty()) return -1;
    const Table& t = Names();
    for (int i = 0; i < kLayerCount; ++i)
        if (t[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= kLayerCount) return {};
    return Names()[static_cast<size_t>(layer)];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) { return MaskOf(names); }
int LayerMask::GetMask(const std::vector<std::string>& names) { return MaskOf(names); }

bool LayerMask::Define(int layer, std::string name) {
    if (layer < 0 || layer >= kLayerCount) {
        Log::Error("LayerMask::Define: layer " + std::to_string(layer) + " for '" + name +
                   "' is outside 0.." + std::to_string(kLayerCount - 1));
        return false;
    }
    const int existing = NameToLayer(name);
    if (existing >= 0 && existing != layer) {
        Log::Error("LayerMask::Define: '" + name + "' already names layer " + std::to_string(existing) +
                   ", not defining it as layer " + std::to_string(layer));
        return false;
    }
    Names()[static_cast<size_t>(layer)] = std::move(name);
    return true;
}

void LayerMask::ResetToDefaults() { Names() = DefaultTable(); }

}  // namespace engine
