/*
 * Converts layer names to bit masks on top of the content layer table, and logs names or
 * definitions that fail.
 */
#include "platform/physics/LayerMask.h"

#include "platform/content/Layers.h"
#include "platform/core/Log.h"

namespace engine {
namespace {

template <class Range>
int MaskOf(const Range& names) {
    int mask = 0;
    for (const auto& name : names) {
        const int layer = Layers::NameToLayer(name);
        if (layer < 0) {
            Log::Warning("LayerMask::GetMask: no layer is named '" + std::string(name) + "'");
            continue;
        }
        // Layers 2 and 5 give 4 | 32 = 36. A repeated name changes nothing, and an empty list
        // gives 0.
        mask |= LayerMask::Bit(layer);
    }
    return mask;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) { return Layers::NameToLayer(name); }
std::string LayerMask::LayerToName(int layer) { return Layers::LayerToName(layer); }
int LayerMask::GetMask(std::initializer_list<std::string_view> names) { return MaskOf(names); }
int LayerMask::GetMask(const std::vector<std::string>& names) { return MaskOf(names); }

bool LayerMask::Define(int layer, std::string name) {
    std::string why;
    // Copied first because the name is moved into the call below, while the error message still
    // needs its text.
    const std::string shown = name;
    if (Layers::Define(layer, std::move(name), why)) return true;
    Log::Error("LayerMask::Define: cannot name layer " + std::to_string(layer) + " '" + shown + "': " + why);
    return false;
}

}  // namespace engine
