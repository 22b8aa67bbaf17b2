/*
 * Moves one pointer through JSON text that the caller must keep alive, testing for the end before
 * each byte is read. A reader calls Open, then alternates a value step (after Key in an object)
 * with Next until Next reports the closing bracket. String passes escapes and non-ASCII bytes to
 * helpers that append UTF-8 to the caller's string. A refused step may already have moved the
 * pointer, raised the depth or written part of its output, so a cursor is not to be resumed after
 * a false.
 */
#include "platform/content/JsonCursor.h"

#include <charconv>
#include <cmath>

namespace engine {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The whole run [start, end) as one value of the type, which it must fit.
template <class T>
bool Whole(const char* start, const char* end, T& value) {
    // from_chars stops at the first character it cannot use, so the check on stop refuses text
    // that converts in part; ec reports a value too large for the type, such as
    // 18446744073709551616 for uint64_t.
    const auto [stop, ec] = std::from_chars(start, end, value);
    return ec == std::errc() && stop == end;
}

// The lead byte tells the length and each later byte carries six bits: 0xE9 becomes C3 A9, and
// 0x1F600 becomes F0 9F 98 80.
void AppendUtf8(std::string& out, unsigned code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

}  // namespace

bool JsonCursor::Open(char bracket) {
    // The depth rises once the bracket matches, so with a limit of 512 the 513th nested container
    // is refused.
    if (at_ == end_ || *at_ != bracket || ++depth_ > maxDepth_) return false;
    ++at_;
    return SkipSpace();
}

bool JsonCursor::Close(char bracket) {
    if (at_ == end_ || *at_ != bracket) return false;
    ++at_;
    // Giving the level back makes the limit count nesting, not the total number of containers.
    --depth_;
    return true;
}

bool JsonCursor::Next(char bracket, bool& more) {
    if (!SkipSpace() || at_ == end_) return false;
    if (Close(bracket)) {
        more = false;
        return true;
    }
    if (*at_ != ',') return false;
    ++at_;
    // A trailing comma, as in [1,], passes here; the item or key step that follows meets the
    // bracket and refuses it.
    more = true;
    return SkipSpace();
}

bool JsonCursor::Key(std::string& key) {
    if (at_ == end_ || *at_ != '"') return false;
    // String appends, so the previous key's text has to go first.
    key.clear();
    if (!String(key) || !SkipSpace() || at_ == end_ || *at_ != ':') return false;
    ++at_;
    return SkipSpace();
}

bool JsonCursor::String(std::string& out) {
    if (at_ == end_ || *at_ != '"') return false;
    ++at_;
    for (;;) {
        const char* run = at_;
        // Plain ASCII is gathered as a run and appended in one go; a quote, a backslash, a control
        // character or a byte from 0x80 up ends the run.
        while (at_ != end_) {
            const auto c = static_cast<unsigned char>(*at_);
            if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80) break;
            ++at_;
        }
        out.append(run, static_cast<size_t>(at_ - run));
        if (at_ == end_) return false;
        const auto c = static_cast<unsigned char>(*at_);
        if (c == '"') {
            ++at_;
            return true;
        }
        if (c < 0x20) return false;
        if (!(c == '\\' ? Escape(out) : Utf8Sequence(out))) return false;
    }
}

bool JsonCursor::Escape(std::string& out) {
    if (end_ - at_ < 2) return false;
    const char kind = at_[1];
    at_ += 2;
    switch (kind) {
        case '"': out += '"'; return true;
        case '\\': out += '\\'; return true;
        case '/': out += '/'; return true;
        case 'b': out += '\b'; return true;
        case 'f': out += '\f'; return true;
        case 'n': out += '\n'; return true;
        case 'r': out += '\r'; return true;
        case 't': out += '\t'; return true;
        case 'u': break;
        default: return false;
    }
    unsigned code = 0;
    // A low surrogate cannot come first, and a high one must be followed at once by an escaped low
    // one.
    if (!Hex4(code) || (code >= 0xDC00 && code <= 0xDFFF)) return false;
    if (code >= 0xD800 && code <= 0xDBFF) {
        unsigned low = 0;
        if (end_ - at_ < 2 || at_[0] != '\\' || at_[1] != 'u') return false;
        at_ += 2;
        if (!Hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
        // Each half carries ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
    }
    AppendUtf8(out, code);
    return true;
}

bool JsonCursor::Hex4(unsigned& out) {
    if (end_ - at_ < 4) return false;
    out = 0;
    for (int i = 0; i < 4; ++i, ++at_) {
        const char c = *at_;
        unsigned digit = 0;
        if (c >= '0' && c <= '9') digit = static_cast<unsigned>(c - '0');
        else if (c >= 'a' && c <= 'f') digit = static_cast<unsigned>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F') digit = static_cast<unsigned>(c - 'A' + 10);
        else return false;
        out = out * 16 + digit;
    }
    return true;
}

// The well-formed sequences of RFC 3629, the ones nlohmann's parser takes.
bool JsonCursor::Utf8Sequence(std::string& out) {
    const auto lead = static_cast<unsigned char>(*at_);
    int follow = 0;
    // These bound the second byte, where some leads are stricter: E0 and F0 raise the floor to
    // shut out overlong forms, ED lowers the ceiling to shut out surrogates, and F4 lowers it to
    // stop at U+10FFFF. After that byte the loop goes back to 80..BF.
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) follow = 1;
    else if (lead == 0xE0) follow = 2, low = 0xA0;
    else if ((lead >= 0xE1 && lead <= 0xEC) || lead == 0xEE || lead == 0xEF) follow = 2;
    else if (lead == 0xED) follow = 2, high = 0x9F;
    else if (lead == 0xF0) follow = 3, low = 0x90;
    else if (lead >= 0xF1 && lead <= 0xF3) follow = 3;
    else if (lead == 0xF4) follow = 3, high = 0x8F;
    else return false;
    if (end_ - at_ <= follow) return false;
    for (int i = 1; i <= follow; ++i) {
        const auto c = static_cast<unsigned char>(at_[i]);
        if (c < low || c > high) return false;
        low = 0x80;
        high = 0xBF;
    }
    out.append(at_, static_cast<size_t>(follow + 1));
    at_ += follow + 1;
    return true;
}

// nlohmann's grammar: -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?. Integers that fit stay
// integers (unsigned when not negative); anything out of range is left to nlohmann's parser.
bool JsonCursor::Number(NumberValue& out) {
    const char* start = at_;
    const char* p = at_;
    if (p != end_ && *p == '-') ++p;
    if (p == end_ || !IsDigit(*p)) return false;
    // A leading 0 ends the integer part, so 012 is read as 0 and the 1 left behind fails the step
    // after it.
    if (*p == '0') ++p;
    else
        while (p != end_ && IsDigit(*p)) ++p;
    bool integer = true;
    if (p != end_ && *p == '.') {
        integer = false;
        ++p;
        if (p == end_ || !IsDigit(*p)) return false;
        while (p != end_ && IsDigit(*p)) ++p;
    }
    if (p != end_ && (*p == 'e' || *p == 'E')) {
        integer = false;
        ++p;
        if (p != end_ && (*p == '+' || *p == '-')) ++p;
        if (p == end_ || !IsDigit(*p)) return false;
        while (p != end_ && IsDigit(*p)) ++p;
    }
    at_ = p;
    // The spelling picks the kind, not the value: 7 is Unsigned, -7 is Integer, and 1e2 is Float
    // although it is whole.
    out.kind = !integer        ? NumberValue::Kind::Float
               : *start == '-' ? NumberValue::Kind::Integer
                               : NumberValue::Kind::Unsigned;
    switch (out.kind) {
        case NumberValue::Kind::Integer: return Whole(start, p, out.integerValue);
        case NumberValue::Kind::Unsigned: return Whole(start, p, out.unsignedValue);
        case NumberValue::Kind::Float: break;
    }
    return Whole(start, p, out.floatValue) && std::isfinite(out.floatValue);
}

bool JsonCursor::Word(std::string_view word) {
    if (static_cast<size_t>(end_ - at_) < word.size() || std::string_view(at_, word.size()) != word) return false;
    at_ += word.size();
    return true;
}

// Entered with at_ on a slash. Each round takes one comment and the space behind it, so comments
// in a row need no recursion.
bool JsonCursor::SkipComments() {
    for (;;) {
        if (!Comment()) return false;
        while (at_ != end_ && IsSpace(*at_)) ++at_;
        if (at_ == end_ || *at_ != '/') return at_ == end_ || *at_ != '\0';
    }
}

bool JsonCursor::Comment() {
    if (end_ - at_ < 2) return false;
    if (at_[1] == '/') {
        at_ += 2;
        while (at_ != end_ && *at_ != '\n' && *at_ != '\r') {
            if (*at_ == '\0') return false;
            ++at_;
        }
        return true;
    }
    if (at_[1] != '*') return false;
    at_ += 2;
    for (; end_ - at_ >= 2; ++at_) {
        if (*at_ == '\0') return false;
        if (at_[0] == '*' && at_[1] == '/') {
            at_ += 2;
            return true;
        }
    }
    return false;
}

}  // namespace engine
