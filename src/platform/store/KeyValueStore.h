#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A typed key-value table: each text key holds one 32-bit int, float or string.
// Writing a key with another type replaces its value and type. A read of a missing key,
// or of a key that holds another type, is nullopt (or the given default).
class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;

    virtual std::optional<int32_t> GetInt(std::string_view key) const = 0;
    virtual std::optional<float> GetFloat(std::string_view key) const = 0;
    virtual std::optional<std::string> GetString(std::string_view key) const = 0;

    int32_t GetInt(std::string_view key, int32_t def) const;             // def when absent or not an int
    float GetFloat(std::string_view key, float def) const;               // def when absent or not a float
    std::string GetString(std::string_view key, std::string def) const;  // def when absent or not a string

    virtual void SetInt(std::string_view key, int32_t value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;  // NaN is refused with an error line
    virtual void SetString(std::string_view key, std::string_view value) = 0;

    virtual bool HasKey(std::string_view key) const = 0;  // of any type
    virtual void DeleteKey(std::string_view key) = 0;     // a missing key is no error
    virtual void DeleteAll() = 0;

protected:
    KeyValueStore() = default;
    KeyValueStore(const KeyValueStore&) = default;
    KeyValueStore& operator=(const KeyValueStore&) = default;
};

}  // namespace engine
