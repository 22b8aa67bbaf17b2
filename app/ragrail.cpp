#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/EngineDemo.h"

int main(int argc, char** argv) {
    const CommandLine options = CommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc));
    if (!options.error.empty()) {
        std::fprintf(stderr, "ragrail: %s\n%s", options.error.c_str(), CommandLine::Usage().c_str());
        return 2;
    }
    if (options.help) {
        std::printf("%s", CommandLine::Usage().c_str());
        return 0;
    }
    return EngineDemo::Run({options.seconds, options.seed, options.dataDir});
}
