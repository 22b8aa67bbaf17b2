#pragma once
#include <array>
#include <charconv>
#include <string>
#include <type_traits>
#include <utility>

namespace engine {

// Checks for TypeBuilder::Property: each says what is wrong with an authored value, or "".
// They repeat what the platform's setters refuse, so that content is told where the bad value
// is instead of the setter logging without a file.
class FieldChecks {
public:
    template <class V>
    static auto Above(V low) {
        return [low](V v) { return v > low ? std::string() : Expected("a number above " + Text(low), v); };
    }
    template <class V>
    static auto AtLeast(V low) {
        return [low](V v) { return v >= low ? std::string() : Expected("a number of at least " + Text(low), v); };
    }
    template <class V>
    static auto Between(V low, V high) {
        return [low, high](V v) {
            return v >= low && v <= high ? std::string()
                                         : Expected("a number from " + Text(low) + " to " + Text(high), v);
        };
    }

    // A public member written as it is, for Property with a check: .Property("f", &T::f, Assign(&T::f), check)
    template <class T, class M>
    static auto Assign(M T::*member) {
        return [member](T& owner, M value) { owner.*member = std::move(value); };
    }

private:
    // As a designer writes it: 0 and 1.5, not 0.0 and 1.5000000.
    template <class V>
    static std::string Text(V v) {
        if constexpr (std::is_floating_point_v<V>) {
            std::array<char, 32> text{};
            const auto [end, ec] = std::to_chars(text.data(), text.data() + text.size(), v);
            return ec == std::errc() ? std::string(text.data(), end) : std::to_string(v);
        } else {
            return std::to_string(v);
        }
    }
    template <class V>
    static std::string Expected(const std::string& what, V got) {
        return "expected " + what + ", got " + Text(got);
    }
};

}  // namespace engine
