#pragma once
#include <filesystem>
#include <map>
#include <string>

namespace engine {

// The GameAnalytics simulator's stand-in for the server's remote configuration, read from a
// JSON settings file in content:
//   { "readyAfterSeconds": 2.0, "neverReady": false, "values": { "canShowAO": "1", ... } }
// Values are text as the server sends them; a number or true/false is taken as its JSON text.
struct RemoteConfigFile {
    static constexpr double kDefaultReadySeconds = 2.0;

    double readyAfterSeconds = kDefaultReadySeconds;  // real seconds after Initialize
    bool neverReady = false;
    std::map<std::string, std::string, std::less<>> values;

    // A file that is missing or not JSON gives the defaults with no values; a field of the wrong
    // type keeps its default and an entry of `values` that is not text, a number or a flag is left
    // out. Whatever is wrong is told in one error line naming the file.
    static RemoteConfigFile Load(const std::filesystem::path& file);
};

}  // namespace engine
