/*
 * Turns a flat argument list into name and value pairs looked up by exact name, with Parse calling
 * Get on the pairs gathered so far to catch repeats, so out must start empty.
 */
#include "author/CommandArgs.h"

#include <algorithm>

bool CommandArgs::Parse(const std::vector<std::string>& args, const std::vector<std::string>& known,
                        std::vector<std::pair<std::string, std::string>>& out, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        if (std::find(known.begin(), known.end(), name) == known.end()) {
            error = "unknown option \"" + name + "\"";
            return false;
        }
        if (Get(out, name)) {
            error = name + " is given twice";
            return false;
        }
        if (i + 1 >= args.size()) {
            error = name + " needs a value";
            return false;
        }
        // Takes the next argument as the value whatever it looks like and steps past it, so it is
        // not read as a name.
        out.emplace_back(name, args[++i]);
    }
    return true;
}

std::optional<std::string> CommandArgs::Get(const std::vector<std::pair<std::string, std::string>>& options,
                                            const std::string& name) {
    for (const auto& [key, value] : options)
        if (key == name) return value;
    return std::nullopt;
}
