#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// Name table of an enumeration: specialise with ENGINE_ENUM_NAMES at global scope, listing every
// value in declaration order. Names are exact and case-sensitive.
template <class E>
struct EnumNameTable;

template <class E>
concept NamedEnum = requires {
    EnumNameTable<E>::entries;
};

template <NamedEnum E>
std::string EnumName(E value) {
    for (const auto& [v, name] : EnumNameTable<E>::entries)
        if (v == value) return std::string(name);
    return std::to_string(static_cast<long long>(value));  // a value without a name reads as its number
}

template <NamedEnum E>
std::optional<E> EnumParse(std::string_view name) {
    for (const auto& [v, n] : EnumNameTable<E>::entries)
        if (n == name) return v;
    return std::nullopt;
}

template <NamedEnum E>
std::vector<E> EnumValues() {
    std::vector<E> values;
    for (const auto& entry : EnumNameTable<E>::entries) values.push_back(entry.first);
    return values;
}

template <NamedEnum E>
std::vector<std::string_view> EnumNames() {
    std::vector<std::string_view> names;
    for (const auto& entry : EnumNameTable<E>::entries) names.push_back(entry.second);
    return names;
}

}  // namespace engine

#define ENGINE_ENUM_NAMES(E, ...)                                                  \
    template <>                                                                    \
    struct engine::EnumNameTable<E> {                                              \
        static constexpr std::pair<E, std::string_view> entries[] = {__VA_ARGS__}; \
    }
