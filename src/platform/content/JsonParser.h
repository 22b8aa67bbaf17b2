#pragma once
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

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
    explicit JsonParser(std::string_view text) : at_(text.data()), end_(text.data() + text.size()) {}

    bool Value(nlohmann::json& out, int depth);
    bool Object(nlohmann::json& out, int depth);
    bool Array(nlohmann::json& out, int depth);
    bool String(std::string& out);
    bool Escape(std::string& out);
    bool Utf8Sequence(std::string& out);
    bool Hex4(unsigned& out);
    bool Number(nlohmann::json& out);
    bool Word(std::string_view word);
    bool SkipSpace();
    bool Comment();

    static constexpr int kMaxDepth = 512;

    const char* at_;
    const char* end_;
};

}  // namespace engine
