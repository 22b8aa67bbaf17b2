#pragma once
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

// JSON laid out for people: an array or object that fits on its line stays on it, a longer one
// puts each item on a line of its own; "type", "name" and "id" lead their object; floats are
// written in the fewest digits that read back as the same float (0.95, not 0.949999988).
class CompactJson {
public:
    static constexpr size_t kWidth = 110;

    static std::string Format(const nlohmann::json& value);
};

}  // namespace engine
