#pragma once
#include <string>

namespace engine {

// The scene now loaded: its name (the build list entry's file name, "Gameplay") and index.
struct Scene {
    std::string name;
    int buildIndex = -1;

    bool IsValid() const { return buildIndex >= 0; }
};

}  // namespace engine
