#pragma once
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Masks of named layers, over content's layer table (platform/content/Layers): a GameObject's
// `layer` is an index 0..31 and a mask is a bit set of them, 1 << layer.
class LayerMask {
public:
    static constexpr int kLayerCount = 32;

    constexpr LayerMask() = default;
    constexpr LayerMask(int mask) : value(mask) {}  // NOLINT: masks convert both ways, as ints
    constexpr operator int() const { return value; }

    int value = 0;

    // -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    // "" for an index without a name (or out of range).
    static std::string LayerToName(int layer);
    // Mask of the named layers; an unknown name logs one warning and adds nothing.
    static int GetMask(std::initializer_list<std::string_view> names);
    static int GetMask(const std::vector<std::string>& names);
    // Names a free layer; an index outside 0..31, a taken slot or a name already in use logs
    // one error and changes nothing.
    static bool Define(int layer, std::string name);

    static constexpr int Bit(int layer) { return layer >= 0 && layer < kLayerCount ? int(1u << layer) : 0; }
    static constexpr bool Contains(int mask, int layer) { return (mask & Bit(layer)) != 0; }
};

}  // namespace engine
