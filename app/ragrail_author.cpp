// ragrail-author SUBCOMMAND [OPTIONS...]
// The designers' tools, one subcommand each. Exit status: the subcommand's; 2 for an unknown one.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "app/ContactSheet.h"
#include "platform/core/Log.h"

namespace {

// One row of the tool table. run gets the arguments after the subcommand's name and returns the
// process's exit status.
struct Subcommand {
    std::string_view name;
    std::string_view what;
    int (*run)(const std::vector<std::string>& args);
};

// Both Usage and the lookup in main walk this table, so a new row is enough to list and start
// another tool.
constexpr Subcommand kSubcommands[] = {
    {"contact-sheet", "every level's first stop in one picture, each named", &ContactSheet::Main},
};

// The stream decides the status: 0 for help that was asked for, on stdout, and 2 for a wrong call,
// on stderr.
int Usage(FILE* to) {
    std::fprintf(to, "usage: ragrail-author SUBCOMMAND [OPTIONS...]   (SUBCOMMAND --help for its options)\n");
    for (const Subcommand& s : kSubcommands)
        std::fprintf(to, "  %-15.*s %.*s\n", static_cast<int>(s.name.size()), s.name.data(), static_cast<int>(s.what.size()),
                     s.what.data());
    return to == stdout ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage(stderr);
    const std::string_view name = argv[1];
    if (name == "--help" || name == "-h") return Usage(stdout);
    // Installed before the tool runs, so its warnings and errors go to stderr and lower levels are
    // dropped.
    engine::Log::SetSink([](engine::LogLevel level, std::string_view line) {
        if (level >= engine::LogLevel::Warning)
            std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    });
    // argv + 2 skips the program and subcommand names: "ragrail-author contact-sheet --help"
    // passes on just --help.
    for (const Subcommand& s : kSubcommands)
        if (s.name == name) return s.run(std::vector<std::string>(argv + 2, argv + argc));
    std::fprintf(stderr, "ragrail-author: unknown subcommand '%.*s'\n", static_cast<int>(name.size()), name.data());
    return Usage(stderr);
}
