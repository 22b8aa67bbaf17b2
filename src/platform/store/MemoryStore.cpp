/*
 * Keeps one map from key to variant, so a key has a single value whose type is that of the last
 * write. The typed getters share Read and the setters share Write, with SetFloat turning NaN away
 * first. Lookups use the string_view directly; a std::string key is built only when a new entry is
 * added.
 */
#include "platform/store/MemoryStore.h"

#include <cmath>
#include <cstring>

#include "platform/core/Log.h"

namespace engine {

template <typename T>
std::optional<T> MemoryStore::Read(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    // get_if gives null for another type, so nothing is converted: after SetFloat("a", 1)
    // GetInt("a") is nullopt.
    const T* value = std::get_if<T>(&it->second);
    return value ? std::optional<T>(*value) : std::nullopt;
}

std::optional<int32_t> MemoryStore::GetInt(std::string_view key) const { return Read<int32_t>(key); }
std::optional<float> MemoryStore::GetFloat(std::string_view key) const { return Read<float>(key); }
std::optional<std::string> MemoryStore::GetString(std::string_view key) const { return Read<std::string>(key); }

void MemoryStore::Write(std::string_view key, Value value) {
    auto it = values_.find(key);
    if (it == values_.end()) values_.emplace(std::string(key), std::move(value));
    else it->second = std::move(value);
}

void MemoryStore::SetInt(std::string_view key, int32_t value) { Write(key, value); }

void MemoryStore::SetFloat(std::string_view key, float value) {
    // SQLite turns NaN into NULL, so the disk store cannot keep one; refuse it here too so
    // both stores answer alike.
    if (std::isnan(value)) {
        Log::Error("store: refused NaN for key '" + std::string(key) + "'; the key is left as it was");
        return;
    }
    Write(key, value);
}

void MemoryStore::SetString(std::string_view key, std::string_view value) { Write(key, std::string(value)); }

bool MemoryStore::Holds(std::string_view key, const Value& value) const {
    auto it = values_.find(key);
    // Comparing the types first keeps int 1 apart from float 1.0, and makes the std::get<float>
    // below unable to throw.
    if (it == values_.end() || it->second.index() != value.index()) return false;
    // Comparing bytes tells 0.0 from -0.0, which == would call equal.
    if (const float* held = std::get_if<float>(&it->second))
        return std::memcmp(held, &std::get<float>(value), sizeof(float)) == 0;
    return it->second == value;
}

bool MemoryStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void MemoryStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
}

void MemoryStore::DeleteAll() { values_.clear(); }

}  // namespace engine
