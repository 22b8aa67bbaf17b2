#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/math/Vec2.h"

namespace engine {

// The pixel size of every sprite the UI can name, so an image can take its sprite's native size
// without the renderer. Content registers the sizes when it loads its sprite list; sprites are
// assets, so the table is process-wide.
class SpriteSizes {
public:
    // Both sides must be positive; anything else logs one error naming the sprite and is ignored.
    static void Register(const std::string& name, Vec2 pixels);
    static std::optional<Vec2> Find(std::string_view name);
    static void Clear();
};

}  // namespace engine
