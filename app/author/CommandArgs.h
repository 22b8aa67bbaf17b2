#pragma once
#include <optional>
#include <string>
#include <vector>

// The options of a subcommand: "--name VALUE" pairs, each known name once.
class CommandArgs {
public:
    // False with `error` set for an unknown option, a repeated one or one without its value.
    static bool Parse(const std::vector<std::string>& args, const std::vector<std::string>& known,
                      std::vector<std::pair<std::string, std::string>>& out, std::string& error);
    static std::optional<std::string> Get(const std::vector<std::pair<std::string, std::string>>& options,
                                          const std::string& name);
};
