#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// Steps through content JSON token by token, in the grammar nlohmann's parser reads with
// comments allowed, for readers that build their value straight from the text. Every step
// answers false on anything it does not take (a fault, a NUL, a number it cannot hold exactly);
// the caller then gives up and lets nlohmann's parser give the verdict and say where. Steps
// expect the whitespace before their token skipped and leave the whitespace after it.
class JsonCursor {
public:
    struct NumberValue {
        enum class Kind { Unsigned, Integer, Float };
        Kind kind = Kind::Unsigned;
        uint64_t unsignedValue = 0;
        int64_t integerValue = 0;
        double floatValue = 0;

        // The number as a T, converted from the kind it was read as, as nlohmann's get<T> does.
        template <class T>
        T As() const {
            switch (kind) {
                case Kind::Unsigned: return static_cast<T>(unsignedValue);
                case Kind::Integer: return static_cast<T>(integerValue);
                case Kind::Float: break;
            }
            return static_cast<T>(floatValue);
        }
    };

    // `maxDepth`: how deeply containers may nest before Open refuses.
    explicit JsonCursor(std::string_view text, int maxDepth = kMaxDepth)
        : at_(text.data()), end_(text.data() + text.size()), maxDepth_(maxDepth) {}

    bool AtEnd() const { return at_ == end_; }
    // The next character, or '\0' at the end.
    char Peek() const { return at_ == end_ ? '\0' : *at_; }

    // Whitespace and comments; false on a broken comment or a NUL, which nlohmann's parser reads
    // as the end of the text.
    bool SkipSpace() {
        while (at_ != end_ && IsSpace(*at_)) ++at_;
        if (at_ == end_ || *at_ != '/') return at_ == end_ || *at_ != '\0';
        return SkipComments();
    }

    bool String(std::string& out);  // at the opening quote; leaves past the closing one
    bool Number(NumberValue& out);
    bool Word(std::string_view word);  // true, false, null

    // Containers. Open takes `[` or `{` and the space after it, and refuses past the depth given;
    // Close takes the matching bracket when it comes next (an empty container, or the end after
    // Next); Next, after an item, takes the space and then a comma and the space after it (more
    // to come) or the closing bracket. Key takes an object's key, its colon and the space around.
    bool Open(char bracket);
    bool Close(char bracket);
    bool Next(char bracket, bool& more);
    bool Key(std::string& key);

    static constexpr int kMaxDepth = 512;

private:
    static bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
    bool SkipComments();
    bool Comment();
    bool Escape(std::string& out);
    bool Utf8Sequence(std::string& out);
    bool Hex4(unsigned& out);

    const char* at_;
    const char* end_;
    int maxDepth_;
    int depth_ = 0;
};

}  // namespace engine
