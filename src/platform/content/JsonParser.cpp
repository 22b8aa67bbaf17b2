/*
 * Builds a JSON value by recursive descent over a JsonCursor, with no message on failure. Value
 * picks a reader from the next character, and Object and Array call it again for each child,
 * writing straight into the child's place in its parent. The cursor's depth limit bounds that
 * recursion. Any false travels up to Parse, which drops the half-built value.
 */
#include "platform/content/JsonParser.h"

#include <string>

namespace engine {

using json = nlohmann::json;

bool JsonParser::Parse(std::string_view text, json& out) {
    JsonParser parser(text);
    // The second skip and the end test refuse anything but space and comments after the value,
    // such as {} {}.
    if (!parser.in_.SkipSpace() || !parser.Value(out) || !parser.in_.SkipSpace() || !parser.in_.AtEnd()) {
        out = nullptr;
        return false;
    }
    return true;
}

bool JsonParser::Value(json& out) {
    switch (in_.Peek()) {
        case '{': return Object(out);
        case '[': return Array(out);
        case '"': {
            // Made an empty string first, because String appends in place and needs a string to
            // refer to.
            out = json::value_t::string;
            return in_.String(out.get_ref<std::string&>());
        }
        case 't': out = true; return in_.Word("true");
        case 'f': out = false; return in_.Word("false");
        case 'n': out = nullptr; return in_.Word("null");
        // The end of the text lands here too: Peek gives '\0' and Number refuses it.
        default: return Number(out);
    }
}

bool JsonParser::Object(json& out) {
    if (!in_.Open('{')) return false;
    out = json::value_t::object;
    auto& members = out.get_ref<json::object_t&>();
    if (in_.Close('}')) return true;
    std::string key;
    for (bool more = true; more;) {
        // A key given twice keeps its last value, as nlohmann's parser does.
        if (!in_.Key(key) || !Value(members[key]) || !in_.Next('}', more)) return false;
    }
    return true;
}

bool JsonParser::Array(json& out) {
    if (!in_.Open('[')) return false;
    out = json::value_t::array;
    auto& items = out.get_ref<json::array_t&>();
    if (in_.Close(']')) return true;
    for (bool more = true; more;) {
        // Growing the vector may move earlier items, but the reference to the new one is taken
        // afterwards and used up before the next growth.
        items.emplace_back();
        if (!Value(items.back()) || !in_.Next(']', more)) return false;
    }
    return true;
}

// Integers that fit stay integers (unsigned when not negative), as nlohmann's parser keeps them.
bool JsonParser::Number(json& out) {
    JsonCursor::NumberValue number;
    if (!in_.Number(number)) return false;
    switch (number.kind) {
        case JsonCursor::NumberValue::Kind::Unsigned:
            out = static_cast<json::number_unsigned_t>(number.unsignedValue);
            break;
        case JsonCursor::NumberValue::Kind::Integer:
            out = static_cast<json::number_integer_t>(number.integerValue);
            break;
        case JsonCursor::NumberValue::Kind::Float: out = static_cast<json::number_float_t>(number.floatValue); break;
    }
    return true;
}

}  // namespace engine
