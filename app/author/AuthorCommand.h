#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// One subcommand of ragrail-author: it changes a content template in place (the JSON tree) and
// says what it changed, one line each; or it fails with one line saying what and where, and the
// file is left as it was.
struct AuthorCommand {
    const char* name;
    const char* usage;    // the arguments after FILE, for the help text
    const char* summary;  // one line for the help text
    // `args` are the arguments after FILE (other than --out). Returns false with `error` set
    // when the template cannot take the command.
    bool (*run)(const std::vector<std::string>& args, nlohmann::json& root, std::vector<std::string>& changes,
                std::string& error);
};

// Each subcommand's file defines its entry.
extern const AuthorCommand kAddReferencesCommand;
extern const AuthorCommand kBreakCommand;
extern const AuthorCommand kDismemberCommand;
extern const AuthorCommand kReplaceMeshCommand;
