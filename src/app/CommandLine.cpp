#include "app/CommandLine.h"

#include <charconv>

namespace {

bool ParseFloat(const std::string& text, float& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

bool ParseUInt(const std::string& text, uint32_t& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

}  // namespace

CommandLine CommandLine::Parse(const std::vector<std::string>& args) {
    CommandLine cl;
    for (size_t i = 0; i < args.size() && cl.error.empty(); ++i) {
        const std::string& arg = args[i];
        auto value = [&]() -> const std::string* {
            if (i + 1 >= args.size()) {
                cl.error = "option " + arg + " needs a value";
                return nullptr;
            }
            return &args[++i];
        };
        if (arg == "--help" || arg == "-h") {
            cl.help = true;
        } else if (arg == "--data-dir") {
            if (auto* v = value()) cl.dataDir = *v;
        } else if (arg == "--seconds") {
            if (auto* v = value(); v && (!ParseFloat(*v, cl.seconds) || cl.seconds <= 0 || cl.seconds > 3600))
                cl.error = "--seconds needs a number of seconds between 0 and 3600, got '" + *v + "'";
        } else if (arg == "--seed") {
            if (auto* v = value(); v && !ParseUInt(*v, cl.seed))
                cl.error = "--seed needs a whole number from 0 to 4294967295, got '" + *v + "'";
        } else {
            cl.error = "unknown option '" + arg + "'";
        }
    }
    return cl;
}

std::string CommandLine::Usage() {
    return "usage: ragrail [--data-dir DIR] [--seconds N] [--seed S] [--help]\n"
           "  --data-dir DIR  where saved progress and the analytics outbox live\n"
           "                  (default: $XDG_DATA_HOME/ragrail or ~/.local/share/ragrail)\n"
           "  --seconds N     game seconds the headless demo runs (default 4)\n"
           "  --seed S        seed of the game's random numbers (default 1)\n"
           "  --help          this text\n";
}
