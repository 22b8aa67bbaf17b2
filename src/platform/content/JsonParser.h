#pragma once
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/content/JsonCursor.h"

namespace engine {

// Reads well-formed JSON with `//` and `/* */` comments into the same value nlohmann's parser
// makes of it in about half the time: start-up reads every template and pose library it plays.
// It accepts only what nlohmann's parser accepts with the same result, and gives up on anything
// else (a fault, a byte order mark, a NUL, a number it cannot hold exactly), so that the caller
// can run nlohmann's parser for the verdict and the message that says where the fault is.
class JsonParser {
public:
    static bool Parse(std::string_view text, nlohmann::json& out);

private:
    explicit JsonParser(std::string_view text) : in_(text) {}

    bool Value(nlohmann::json& out);
    bool Object(nlohmann::json& out);
    bool Array(nlohmann::json& out);
    bool Number(nlohmann::json& out);

    JsonCursor in_;
};

}  // namespace engine
