#pragma once
#include <nlohmann/json.hpp>

// Equal values of equal kinds all the way down: nlohmann's == takes 1 and 1.0, or an unsigned
// and a signed 5, as the same, and a reader that changed one into the other would change what
// a field check says.
inline bool SameJson(const nlohmann::json& a, const nlohmann::json& b) {
    if (a.type() != b.type()) return false;
    if (a.is_object()) {
        if (a.size() != b.size()) return false;
        for (auto it = a.begin(), other = b.begin(); it != a.end(); ++it, ++other)
            if (it.key() != other.key() || !SameJson(it.value(), other.value())) return false;
        return true;
    }
    if (a.is_array()) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (!SameJson(a[i], b[i])) return false;
        return true;
    }
    return a == b;
}
