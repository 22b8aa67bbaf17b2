/*
 * Keeps track of where in a JSON document a reader stands and turns a failure there into one line
 * of text. Push adds a key or index to the path, Pointer spells the path out, and Fail stores the
 * line that Format makes of it. The static helpers serve callers with no context of their own,
 * such as a parser reporting a fault.
 */
#include "platform/content/ReadContext.h"

#include <algorithm>
#include <vector>

#include "platform/content/ComponentRegistry.h"

namespace engine {

ReadContext::ReadContext(const ComponentRegistry& registry, FieldResolver& resolver, std::string file)
    : registry_(registry), resolver_(resolver), file_(std::move(file)) {}

const TypeInfo* ReadContext::FindType(std::type_index type) const { return registry_.Find(type); }

bool ReadContext::Push(std::string_view key) {
    // A refused push adds no token, so the error names the container that was to be entered.
    if (tokens_.size() >= kMaxDepth) return Fail("nested too deeply");
    tokens_.push_back({key, 0, false});
    return true;
}

bool ReadContext::Push(size_t index) {
    if (tokens_.size() >= kMaxDepth) return Fail("nested too deeply");
    tokens_.push_back({{}, index, true});
    return true;
}

// With an empty base, the tokens "parts", 2 and "a/b" give /parts/2/a~1b.
std::string ReadContext::Pointer() const {
    std::string pointer = base_;
    for (const Token& t : tokens_) {
        pointer += '/';
        if (t.isIndex) pointer += std::to_string(t.index);
        else AppendToken(pointer, t.key);
    }
    return pointer;
}

bool ReadContext::Fail(std::string_view what) {
    // The first failure is kept, so callers that fail in turn on the way out do not replace its
    // more exact path.
    if (error_.empty()) error_ = Format(file_, Pointer(), what);
    return false;
}

std::string ReadContext::EscapeToken(std::string_view token) {
    std::string out;
    AppendToken(out, token);
    return out;
}

// Escapes the two characters that would make a pointer ambiguous: "a/b~c" becomes "a~1b~0c". Going
// character by character keeps the ~ of a new "~1" from being escaped again.
void ReadContext::AppendToken(std::string& out, std::string_view token) {
    if (token.find_first_of("~/") == std::string_view::npos) {
        out += token;
        return;
    }
    for (char c : token) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
}

std::string ReadContext::Format(std::string_view file, std::string_view pointer, std::string_view what) {
    std::string line(file);
    line += ": ";
    line += pointer.empty() ? std::string_view("/") : pointer;
    line += ": ";
    line += what;
    return line;
}

// Counts nested containers: a plain number gives 0, [] gives 1 and {"a": [1]} gives 2. An explicit
// stack is used, so deep input does not deepen the call stack, and the walk stops at limit + 1 as
// soon as the limit is passed.
size_t ReadContext::Depth(const nlohmann::json& value, size_t limit) {
    std::vector<std::pair<const nlohmann::json*, size_t>> open{{&value, 0}};
    size_t deepest = 0;
    while (!open.empty()) {
        auto [at, depth] = open.back();
        open.pop_back();
        if (!at->is_structured()) continue;
        deepest = std::max(deepest, depth + 1);
        if (deepest > limit) return deepest;
        for (const auto& child : *at) open.push_back({&child, depth + 1});
    }
    return deepest;
}

std::string ReadContext::Describe(const nlohmann::json& value) {
    using T = nlohmann::json::value_t;
    switch (value.type()) {
        case T::null: return "null";
        case T::boolean: return value.get<bool>() ? "true" : "false";
        case T::string: {
            // Strings over 40 bytes are cut to keep the error line short.
            const auto& s = value.get_ref<const std::string&>();
            return "a string \"" + (s.size() > 40 ? s.substr(0, 40) + "..." : s) + "\"";
        }
        case T::number_integer: return "the number " + std::to_string(value.get<int64_t>());
        case T::number_unsigned: return "the number " + std::to_string(value.get<uint64_t>());
        case T::number_float: return "the number " + std::to_string(value.get<double>());
        case T::array: return "an array";
        case T::object: return "an object";
        default: return "a value of another kind";
    }
}

}  // namespace engine
