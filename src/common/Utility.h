#pragma once

namespace Game::Scripts::Utilities {

class Utility {
public:
    Utility() = delete;

    // Whether the pointer, where it is now, is over a UI element that takes pointer hits: the
    // weapons ignore such touches. False when the scene has no UI event system.
    static bool IsPointerOverUI();
};

}  // namespace Game::Scripts::Utilities
