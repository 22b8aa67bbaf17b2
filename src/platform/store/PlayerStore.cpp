/*
 * Holds the process's one current store, a MemoryStore until another is set, and again after Reset
 * or a null Set.
 */
#include "platform/store/PlayerStore.h"

#include "platform/store/MemoryStore.h"

namespace engine {
namespace {

std::unique_ptr<KeyValueStore>& Current() {
    static std::unique_ptr<KeyValueStore> store = std::make_unique<MemoryStore>();
    return store;
}

}  // namespace

KeyValueStore& PlayerStore::Get() { return *Current(); }

void PlayerStore::Set(std::unique_ptr<KeyValueStore> store) {
    // The previous store is destroyed here, so references from earlier Get calls must not be kept.
    Current() = store ? std::move(store) : std::make_unique<MemoryStore>();
}

void PlayerStore::Reset() { Current() = std::make_unique<MemoryStore>(); }

}  // namespace engine
