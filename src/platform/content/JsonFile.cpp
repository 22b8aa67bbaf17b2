/*
 * Turns text or a file into a JSON value in up to three passes. JsonParser goes first; when it
 * gives up, nlohmann's parser reads the same text and may still accept it. If that fails too,
 * another pass feeds the parse events to PathTracker, which keeps one frame per open container and
 * makes a path of them when the fault is reported. ReadContext::Format then joins file, path and
 * message into the error line.
 */
#include "platform/content/JsonFile.h"

#include <vector>

#include "platform/content/JsonParser.h"
#include "platform/content/ReadContext.h"
#include "platform/core/FileBytes.h"

namespace engine {

namespace {

// Follows a parse only to know the JSON path at the point where it fails.
class PathTracker {
public:
    using json = nlohmann::json;

    bool null() { return Value(); }
    bool boolean(bool) { return Value(); }
    bool number_integer(json::number_integer_t) { return Value(); }
    bool number_unsigned(json::number_unsigned_t) { return Value(); }
    bool number_float(json::number_float_t, const json::string_t&) { return Value(); }
    bool string(json::string_t&) { return Value(); }
    bool binary(json::binary_t&) { return Value(); }
    bool start_object(size_t) {
        frames_.push_back({false, 0, {}, false});
        return true;
    }
    bool key(json::string_t& k) {
        // The key stays after its value ends, so a fault before the next key is reported at the
        // last member read.
        frames_.back().key = k;
        frames_.back().haveKey = true;
        return true;
    }
    bool end_object() { return End(); }
    bool start_array(size_t) {
        frames_.push_back({true, 0, {}, false});
        return true;
    }
    bool end_array() { return End(); }
    bool parse_error(size_t, const std::string&, const nlohmann::detail::exception& ex) {
        pointer_ = Pointer();
        std::string what = ex.what();
        const std::string marker = "parse error at ";
        if (auto at = what.find(marker); at != std::string::npos) what = what.substr(at + marker.size());
        else if (auto bracket = what.find("] "); bracket != std::string::npos) what = what.substr(bracket + 2);
        message_ = "invalid JSON at " + what;
        return false;
    }

    const std::string& pointer() const { return pointer_; }
    const std::string& message() const { return message_; }

private:
    struct Frame {
        bool array;
        size_t index;
        std::string key;
        bool haveKey;
    };
    // An array's index counts finished items, which makes it the index of the item being read: in
    // [1, 2, x] the fault is at 2.
    bool Value() {
        if (!frames_.empty() && frames_.back().array) ++frames_.back().index;
        return true;
    }
    // The closed container is itself a value of its parent, so the pop must come before the count.
    bool End() {
        frames_.pop_back();
        return Value();
    }
    // A fault at x in {"a": [1, {"b": x}]} gives /a/1/b; an object that has read no key yet adds
    // nothing.
    std::string Pointer() const {
        std::string p;
        for (const auto& f : frames_) {
            if (!f.array && !f.haveKey) continue;
            p += '/';
            p += f.array ? std::to_string(f.index) : ReadContext::EscapeToken(f.key);
        }
        return p;
    }

    std::vector<Frame> frames_;
    std::string pointer_;
    std::string message_;
};

}  // namespace

bool JsonFile::Parse(std::string_view text, std::string_view file, nlohmann::json& out, std::string& error) {
    if (JsonParser::Parse(text, out)) return true;
    // The quick parser gives up on any fault without saying where: nlohmann's says.
    out =
        nlohmann::json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/true);
    if (!out.is_discarded()) return true;
    PathTracker tracker;
    // Comments are allowed here as in the pass above, so that a comment is not itself reported as
    // the fault.
    nlohmann::json::sax_parse(text.begin(), text.end(), &tracker, nlohmann::json::input_format_t::json, true, true);
    error =
        ReadContext::Format(file, tracker.pointer(), tracker.message().empty() ? "invalid JSON" : tracker.message());
    // Replaces the discarded value, so a failed parse leaves the caller a plain null.
    out = nullptr;
    return false;
}

bool JsonFile::Read(const std::filesystem::path& path, std::string_view file, nlohmann::json& out, std::string& error) {
    std::string text;
    return ReadText(path, file, text, error) && Parse(text, file, out, error);
}

bool JsonFile::ReadText(const std::filesystem::path& path, std::string_view file, std::string& text,
                        std::string& error) {
    if (FileBytes::Read(path, text)) return true;
    error = ReadContext::Format(file, "", "the file cannot be read");
    return false;
}

}  // namespace engine
