// Writes the stock humanoid's rig, poses and controller from the C++ defaults
// (platform/anim/HumanoidDefaults.h) into content/anim/, which is what the game loads:
//
//   cmake --build BUILD --target animexport && BUILD/src/platform/bindings/animexport [CONTENT_DIR]
//
// Run it after changing the defaults; tests/bindings checks that the files match them.
#include <cstdio>
#include <filesystem>

#include "platform/bindings/AnimContent.h"
#include "platform/bindings/HumanoidAssets.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/Resources.h"

int main(int argc, char** argv) {
    if (argc > 2) {
        std::fprintf(stderr, "usage: animexport [CONTENT_DIR]\n");
        return 2;
    }
    const std::filesystem::path root = argc == 2 ? std::filesystem::path(argv[1]) : engine::Resources::DefaultContentRoot();
    engine::ComponentRegistry registry;
    engine::RegisterAnimContent(registry);
    if (!engine::HumanoidAssets::Write(root, registry)) return 1;
    for (auto name : {engine::HumanoidAssets::kRig, engine::HumanoidAssets::kPoses, engine::HumanoidAssets::kController})
        std::printf("wrote %s\n", (root / (std::string(name) + ".json")).string().c_str());
    return 0;
}
