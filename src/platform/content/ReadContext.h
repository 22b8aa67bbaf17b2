#pragma once
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class ComponentRegistry;
class FieldResolver;
struct TypeInfo;

// The state of one read of authored values: which file, where in it (a JSON pointer), which
// template root paths start from, and the first thing that went wrong. Reads stop at the first
// failure so a broken file costs the designer exactly one line to read.
class ReadContext {
public:
    ReadContext(const ComponentRegistry& registry, FieldResolver& resolver, std::string file);

    const TypeInfo* FindType(std::type_index type) const;
    FieldResolver& resolver() const { return resolver_; }
    const std::string& file() const { return file_; }

    int scope = 0;  // node index of the template root that paths in the value being read start from
    // True while a template is checked: values go into detached stand-ins of its components, so
    // fields that act on their object (TypeBuilder::Property) only read and check.
    bool checkOnly = false;

    // Location tracking. Push fails (and returns false) past a nesting depth no designer writes.
    // A key is kept as a view, escaped only when a pointer is asked for: it must outlive its
    // step, as the keys of the JSON being read do.
    bool Push(std::string_view key);
    bool Push(size_t index);
    void Pop() { tokens_.pop_back(); }
    // Starts the next read at `pointer`; one context serves a run of reads this way, each
    // stopping at its first failure.
    void SetBase(std::string_view pointer) {
        base_.assign(pointer);
        tokens_.clear();
    }
    std::string Pointer() const;

    // Records the first failure and returns false, so a read can `return ctx.Fail("...")`.
    bool Fail(std::string_view what);
    bool Failed() const { return !error_.empty(); }
    const std::string& Error() const { return error_; }  // "<file>: <pointer>: <what>"

    static std::string Describe(const nlohmann::json& value);  // "a string \"fast\"", "an object"
    static std::string EscapeToken(std::string_view token);
    // The same escape added to `out`; a token with no ~ or / goes in as it is, without a copy.
    static void AppendToken(std::string& out, std::string_view token);
    static std::string Format(std::string_view file, std::string_view pointer, std::string_view what);

    static constexpr size_t kMaxDepth = 128;
    // How deeply arrays and objects nest in `value` (0 for a scalar), found without recursion;
    // counting stops a little past `limit`.
    static size_t Depth(const nlohmann::json& value, size_t limit = kMaxDepth);

private:
    const ComponentRegistry& registry_;
    FieldResolver& resolver_;
    std::string file_;
    std::string base_;
    struct Token {
        std::string_view key;
        size_t index = 0;
        bool isIndex = false;
    };
    std::vector<Token> tokens_;
    std::string error_;
};

// Enters one key or index for the duration of a scope.
class PathStep {
public:
    PathStep(ReadContext& ctx, std::string_view key) : ctx_(ctx), ok_(ctx.Push(key)) {}
    PathStep(ReadContext& ctx, size_t index) : ctx_(ctx), ok_(ctx.Push(index)) {}
    ~PathStep() {
        if (ok_) ctx_.Pop();
    }
    PathStep(const PathStep&) = delete;
    PathStep& operator=(const PathStep&) = delete;
    bool ok() const { return ok_; }

private:
    ReadContext& ctx_;
    bool ok_;
};

}  // namespace engine
