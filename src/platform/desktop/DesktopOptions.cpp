/*
 * Pulls the desktop front end's options out of an argument list and turns them into settings.
 * Consume walks the list with one index and offers each argument to Take or TakeFlag, which erase
 * what they match, so the game's own arguments stay behind in their order. Values pass through
 * ParseInt and ParseSize, which refuse text they cannot read to the end. The first error stops the
 * walk, and settings that follow from a screenshot or a report are applied after it.
 */
#include "platform/desktop/DesktopOptions.h"

#include <charconv>
#include <optional>
#include <string_view>

namespace engine {

namespace {

// The whole text has to be a number: the end check refuses "30x", and from_chars itself refuses
// empty text, a leading space or plus, and values too big for int. "-5" parses but then falls
// below the minimum.
std::optional<int> ParseInt(std::string_view text, int minimum) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size() || value < minimum) return std::nullopt;
    return value;
}

// Splits at the first 'x', so "720x1280" gives 720 and 1280, while "720x12x8" fails on "12x8".
// Both halves are checked before either output is written, so a refused size leaves width and
// height as they were.
bool ParseSize(std::string_view text, int& width, int& height) {
    const size_t x = text.find('x');
    if (x == std::string_view::npos) return false;
    const auto w = ParseInt(text.substr(0, x), 1), h = ParseInt(text.substr(x + 1), 1);
    if (!w || !h) return false;
    width = *w;
    height = *h;
    return true;
}

// Reads one option: "--name value" or "--name=value". Returns false when args[i] is not it.
bool Take(std::vector<std::string>& args, size_t& i, std::string_view name, std::optional<std::string>& value) {
    const std::string& arg = args[i];
    if (arg == name) {
        if (i + 1 >= args.size()) {
            // The name is the last argument: it counts as matched but has no value, and the caller
            // turns the empty optional into its error.
            value = std::nullopt;
            return true;
        }
        // Copied before the erase, which shifts the strings and leaves arg referring to something
        // else.
        value = args[i + 1];
        args.erase(args.begin() + static_cast<std::ptrdiff_t>(i), args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
        return true;
    }
    // The '=' must follow the name directly; otherwise "--font" would claim "--font-face=2", which
    // has '-' at that place.
    if (arg.size() > name.size() && arg.compare(0, name.size(), name) == 0 && arg[name.size()] == '=') {
        value = arg.substr(name.size() + 1);
        args.erase(args.begin() + static_cast<std::ptrdiff_t>(i));
        return true;
    }
    return false;
}

bool TakeFlag(std::vector<std::string>& args, size_t i, std::string_view name) {
    if (args[i] != name) return false;
    args.erase(args.begin() + static_cast<std::ptrdiff_t>(i));
    return true;
}

}  // namespace

DesktopOptions DesktopOptions::Consume(std::vector<std::string>& args, std::string& error) {
    DesktopOptions o;
    bool framesGiven = false;
    // No increment here: after an erase the next argument already sits at i. With "--frames 5
    // level" at index 0, "level" moves to 0 and is looked at next.
    for (size_t i = 0; i < args.size() && error.empty();) {
        std::optional<std::string> v;
        // A copy, because Take may erase the element before bad() needs it for the message.
        const std::string arg = args[i];
        auto bad = [&](std::string_view what) { error = arg + ": " + std::string(what); };
        if (Take(args, i, "--screenshot", v)) {
            if (!v || v->empty()) bad("needs a file name");
            else o.screenshotPath = *v;
        } else if (Take(args, i, "--frames", v)) {
            if (auto n = v ? ParseInt(*v, 1) : std::nullopt) o.frames = *n, framesGiven = true;
            else bad("needs a whole number of frames, at least 1");
        } else if (Take(args, i, "--report", v)) {
            if (auto n = v ? ParseInt(*v, 1) : std::nullopt) o.reportFrames = *n;
            else bad("needs a whole number of frames, at least 1");
        } else if (Take(args, i, "--vsync", v)) {
            if (v && (*v == "on" || *v == "off")) o.window.vsync = *v == "on";
            else bad("needs on or off");
        } else if (Take(args, i, "--size", v)) {
            // A size given by hand also turns off the shrinking to the display.
            if (!v || !ParseSize(*v, o.window.width, o.window.height)) bad("needs WIDTHxHEIGHT, e.g. 720x1280");
            else o.window.fitToDisplay = false;
        } else if (Take(args, i, "--font", v)) {
            if (!v || v->empty()) bad("needs a font file");
            else o.renderer.fontPath = *v;
        } else if (Take(args, i, "--font-face", v)) {
            if (auto n = v ? ParseInt(*v, 0) : std::nullopt) o.renderer.fontFace = *n;
            else bad("needs a face index, 0 or more");
        } else if (TakeFlag(args, i, "--no-vsync")) {
            o.window.vsync = false;
        } else if (TakeFlag(args, i, "--fixed-step")) {
            o.fixedStep = true;
        } else if (TakeFlag(args, i, "--hidden")) {
            o.window.hidden = true;
        } else {
            ++i;
        }
    }
    // Done after the loop so that the order of the options does not matter. framesGiven keeps a
    // --frames value from being replaced by the 30.
    if (!o.screenshotPath.empty()) {
        if (!framesGiven) o.frames = 30;
        o.fixedStep = true;  // the same picture every run
        o.window.fitToDisplay = false;
    }
    if (o.reportFrames > 0) o.window.fitToDisplay = false;
    return o;
}

std::string DesktopOptions::Usage() {
    return "  --screenshot FILE     render --frames frames (default 30) at 1/60 s each, write the last as PNG, exit\n"
           "  --frames N            stop after N frames\n"
           "  --report N            print the median frame time over N frames and the share spent drawing, exit\n"
           "  --vsync on|off        swap with or without waiting for the display (default on); --no-vsync\n"
           "  --size WxH            window size in points (default 720x1280, shrunk to fit the display)\n"
           "  --font PATH           font file for texts (default: Noto Sans CJK, face 2)\n"
           "  --font-face N         face index inside a font collection\n"
           "  --fixed-step          tick 1/60 s per frame instead of the real frame time\n"
           "  --hidden              do not show the window (screenshots, measurements)\n";
}

}  // namespace engine
