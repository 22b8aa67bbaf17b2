/*
 * Maps sprite names to pixel sizes in one table that the three static methods share.
 */
#include "platform/ui/SpriteSizes.h"

#include <map>

#include "platform/core/Log.h"

namespace engine {
namespace {

// The transparent std::less<> lets Find search by string_view without building a string.
std::map<std::string, Vec2, std::less<>>& Table() {
    static std::map<std::string, Vec2, std::less<>> table;
    return table;
}

}  // namespace

void SpriteSizes::Register(const std::string& name, Vec2 pixels) {
    // Negating the test also refuses a NaN side, which a plain <= 0 check would miss.
    if (!(pixels.x > 0 && pixels.y > 0)) {
        Log::Error("SpriteSizes: sprite \"" + name + "\" has size " + pixels.ToString() +
                   "; sizes must be positive, so it was not registered");
        return;
    }
    Table()[name] = pixels;
}

std::optional<Vec2> SpriteSizes::Find(std::string_view name) {
    auto it = Table().find(name);
    if (it == Table().end()) return std::nullopt;
    return it->second;
}

void SpriteSizes::Clear() { Table().clear(); }

}  // namespace engine
