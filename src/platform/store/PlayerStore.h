#pragma once
#include <memory>

#include "platform/store/KeyValueStore.h"

namespace engine {

// The process-wide store the game reads and writes the player's progress through.
// Not thread-safe: the game touches it from the main thread only.
class PlayerStore {
public:
    static KeyValueStore& Get();                            // a MemoryStore until Set is called
    static void Set(std::unique_ptr<KeyValueStore> store);  // takes ownership; null means Reset
    static void Reset();                                    // back to a fresh, empty MemoryStore
};

}  // namespace engine
