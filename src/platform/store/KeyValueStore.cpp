/*
 * Adds the reads with a default on top of the optional ones that each store implements.
 */
#include "platform/store/KeyValueStore.h"

#include <utility>

namespace engine {

int32_t KeyValueStore::GetInt(std::string_view key, int32_t def) const { return GetInt(key).value_or(def); }

float KeyValueStore::GetFloat(std::string_view key, float def) const { return GetFloat(key).value_or(def); }

// A stored empty string is a value and is returned; only nullopt gives def.
std::string KeyValueStore::GetString(std::string_view key, std::string def) const {
    std::optional<std::string> value = GetString(key);
    return value ? std::move(*value) : std::move(def);
}

}  // namespace engine
