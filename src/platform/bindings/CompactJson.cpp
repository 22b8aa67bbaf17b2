/*
 * Turns a JSON value into indented text by recursion. Format starts Lay at column zero; Lay first
 * renders the value on one line through Inline and keeps that text if it fits, and otherwise opens
 * the brackets and calls itself for each item two columns deeper. Both layouts take object keys in
 * the order Keys gives and write plain values through Scalar, so a value reads the same in either.
 */
#include "platform/bindings/CompactJson.h"

#include <array>
#include <charconv>
#include <vector>

namespace engine {

namespace {

std::string Scalar(const nlohmann::json& v) {
    if (!v.is_number_float()) return v.dump();
    if (v.get<double>() == 0) return "0";  // not "-0", which Euler angles of unturned bones give
    std::array<char, 32> text{};
    // Narrowing to float first is what shortens the digits. A whole value such as 2.0 comes out as
    // 2, so it reads back as an integer.
    const auto [end, ec] = std::to_chars(text.data(), text.data() + text.size(), static_cast<float>(v.get<double>()));
    return ec == std::errc() ? std::string(text.data(), end) : v.dump();
}

// Keys in the order they are written: the ones that say what a thing is first.
std::vector<std::string> Keys(const nlohmann::json& object) {
    std::vector<std::string> keys;
    for (const char* lead : {"type", "name", "id"})
        if (object.contains(lead)) keys.emplace_back(lead);
    for (const auto& [key, value] : object.items())
        if (key != "type" && key != "name" && key != "id") keys.push_back(key);
    return keys;
}

std::string Inline(const nlohmann::json& v) {
    if (v.is_array()) {
        std::string out = "[";
        for (size_t i = 0; i < v.size(); ++i) out += (i ? ", " : "") + Inline(v[i]);
        return out + "]";
    }
    if (v.is_object()) {
        std::string out = "{";
        bool first = true;
        for (const std::string& key : Keys(v)) {
            out += (first ? "" : ", ") + nlohmann::json(key).dump() + ": " + Inline(v[key]);
            first = false;
        }
        return out + "}";
    }
    return Scalar(v);
}

// indent is the column the closing bracket goes to, used the length of the key already written on
// this line. With indent 2 and the head "name": (8 characters with its space), up to 100 more
// still fit in 110.
void Lay(const nlohmann::json& v, size_t indent, size_t used, std::string& out) {
    const std::string flat = Inline(v);
    const bool empty = (v.is_array() || v.is_object()) && v.empty();
    // Scalars and empty containers stay flat at any width, as they have nothing to split.
    if (empty || (!v.is_array() && !v.is_object()) || indent + used + flat.size() <= CompactJson::kWidth) {
        out += flat;
        return;
    }
    const std::string pad(indent + 2, ' ');
    out += v.is_array() ? "[\n" : "{\n";
    if (v.is_array()) {
        for (size_t i = 0; i < v.size(); ++i) {
            out += pad;
            Lay(v[i], indent + 2, 0, out);
            out += i + 1 < v.size() ? ",\n" : "\n";
        }
    } else {
        const std::vector<std::string> keys = Keys(v);
        for (size_t i = 0; i < keys.size(); ++i) {
            const std::string head = nlohmann::json(keys[i]).dump() + ": ";
            out += pad + head;
            Lay(v[keys[i]], indent + 2, head.size(), out);
            out += i + 1 < keys.size() ? ",\n" : "\n";
        }
    }
    out += std::string(indent, ' ') + (v.is_array() ? "]" : "}");
}

}  // namespace

std::string CompactJson::Format(const nlohmann::json& value) {
    std::string out;
    Lay(value, 0, 0, out);
    return out + "\n";
}

}  // namespace engine
