#pragma once
#include <functional>
#include <map>
#include <string>
#include <variant>

#include "platform/store/KeyValueStore.h"

namespace engine {

// The key-value table in memory only: for tests, for a session whose disk store could not be
// opened, and as the read mirror of SqliteStore.
class MemoryStore : public KeyValueStore {
public:
    using Value = std::variant<int32_t, float, std::string>;

    using KeyValueStore::GetFloat;
    using KeyValueStore::GetInt;
    using KeyValueStore::GetString;

    std::optional<int32_t> GetInt(std::string_view key) const override;
    std::optional<float> GetFloat(std::string_view key) const override;
    std::optional<std::string> GetString(std::string_view key) const override;

    void SetInt(std::string_view key, int32_t value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;

    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;

    // Whether `key` holds exactly `value`, of the same type (a float bit for bit).
    bool Holds(std::string_view key, const Value& value) const;
    int Count() const { return static_cast<int>(values_.size()); }  // keys held, of any type

private:
    template <typename T>
    std::optional<T> Read(std::string_view key) const;
    void Write(std::string_view key, Value value);

    std::map<std::string, Value, std::less<>> values_;
};

}  // namespace engine
