/*
 * Reads the simulator's remote configuration from a JSON file, tolerating mistakes field by field:
 * a bad entry is left out or keeps its default while the rest still counts. Load checks that the
 * file opens and holds an object, then ReadFields and ReadValues fill the result and collect
 * problems, which are logged together as one error. Callers get a usable result in each case, with
 * plain defaults when the file can't be read.
 */
#include "platform/sdk/RemoteConfigFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/content/JsonFile.h"
#include "platform/core/Log.h"

namespace engine {
namespace {

using nlohmann::json;

std::string Join(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& part : parts) text += (text.empty() ? "" : "; ") + part;
    return text;
}

// Flattens each value to text, whatever its JSON type. Null, arrays and objects are skipped and
// named together in one problem.
void ReadValues(const json& values, RemoteConfigFile& out, std::vector<std::string>& problems) {
    if (!values.is_object()) {
        problems.push_back("\"values\" is not an object");
        return;
    }
    std::vector<std::string> skipped;
    for (const auto& [key, value] : values.items()) {
        // Strings are taken with get because dump would keep the quotes. Numbers and booleans use
        // their JSON spelling: 0.5 becomes "0.5", true becomes "true".
        if (value.is_string()) out.values[key] = value.get<std::string>();
        else if (value.is_number() || value.is_boolean()) out.values[key] = value.dump();
        else skipped.push_back("\"" + key + "\"");
    }
    if (!skipped.empty()) {
        std::string names;
        for (const std::string& s : skipped) names += (names.empty() ? "" : ", ") + s;
        problems.push_back("values " + names + " are not text, a number or true/false and are left out");
    }
}

void ReadFields(const json& root, RemoteConfigFile& out, std::vector<std::string>& problems) {
    for (const auto& [key, value] : root.items()) {
        if (key == "readyAfterSeconds") {
            // A negative number or a wrong type leaves the default in place; 0 is accepted.
            if (value.is_number() && value.get<double>() >= 0) out.readyAfterSeconds = value.get<double>();
            else
                problems.push_back("\"readyAfterSeconds\" is not a number >= 0 (using " +
                                   json(RemoteConfigFile::kDefaultReadySeconds).dump() + ")");
        } else if (key == "neverReady") {
            if (value.is_boolean()) out.neverReady = value.get<bool>();
            else problems.push_back("\"neverReady\" is not true or false (using false)");
        } else if (key == "values") {
            ReadValues(value, out, problems);
        } else {
            problems.push_back("unknown field \"" + key + "\" is ignored");
        }
    }
}

}  // namespace

RemoteConfigFile RemoteConfigFile::Load(const std::filesystem::path& file) {
    RemoteConfigFile out;
    auto fail = [&](const std::string& what) {
        Log::Error("GameAnalytics simulator: remote configuration " + file.string() + ": " + what);
    };
    // Opened here only to learn why a file can't be read; the reader below takes the path and
    // opens it itself.
    std::ifstream in(file);
    if (!in) {
        fail(std::string("cannot read: ") + std::strerror(errno) + "; every remote value reads as its default");
        return out;
    }
    in.close();
    // The same reader, and so the same rules (// comments), as every content file.
    json root;
    std::string error;
    // Valid JSON whose root is, say, an array is rejected too, since ReadFields walks named
    // fields.
    if (!JsonFile::Read(file, file.filename().string(), root, error) || !root.is_object()) {
        fail("not a JSON object" + (error.empty() ? std::string() : " (" + error + ")") +
             "; every remote value reads as its default");
        return out;
    }
    std::vector<std::string> problems;
    ReadFields(root, out, problems);
    // Problems don't discard the result: the fields that were read correctly are still returned.
    if (!problems.empty()) fail(Join(problems));
    return out;
}

}  // namespace engine
