#pragma once
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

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
            return v >= low && v <= high ? std::string() : Expected("a number from " + Text(low) + " to " + Text(high), v);
        };
    }

    // A public member written as it is, for Property with a check: .Property("f", &T::f, Assign(&T::f), check)
    template <class T, class M>
    static auto Assign(M T::*member) {
        return [member](T& owner, M value) { owner.*member = std::move(value); };
    }

private:
    template <class V>
    static std::string Text(V v) { return nlohmann::json(v).dump(); }
    template <class V>
    static std::string Expected(const std::string& what, V got) { return "expected " + what + ", got " + Text(got); }
};

}  // namespace engine
