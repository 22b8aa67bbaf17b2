#pragma once
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Named layers (0..31) and masks of them. A GameObject's `layer` is an index into this table;
// masks are bit sets, 1 << layer. The built-in names are those authored content uses; more can
// be named with Define.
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
    // Names a layer. Fails with one error line for an index outside 0..31 or a name already
    // used by another layer; an empty name clears the slot.
    static bool Define(int layer, std::string name);
    // Back to the built-in table.
    static void ResetToDefaults();

    static constexpr int Bit(int layer) { return layer >= 0 && layer < kLayerCount ? int(1u << layer) : 0; }
    static constexpr bool Contains(int mask, int layer) { return (mask & Bit(layer)) != 0; }
};

}  // namespace engine
