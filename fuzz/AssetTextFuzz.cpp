// Arbitrary bytes as the text of every data asset that the store reads straight from its text:
// whatever that read takes must be what the parsed read makes of the same bytes, field for field.
// A difference stops the run with both records printed.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gamecontent/GameContent.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/ResourceStore.h"
#include "platform/content/Resources.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "support/AssetReads.h"

namespace {

struct Probe {
    std::unique_ptr<engine::Engine> engine;
    std::vector<const engine::TypeInfo*> types;
};

Probe& Setup() {
    static Probe probe = [] {
        engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
        engine::Resources::SetContentRoot(engine::Resources::DefaultContentRoot());
        Probe p{std::make_unique<engine::Engine>(), {}};
        RegisterGameContent(engine::ComponentRegistry::Of(*p.engine));
        const auto& registry = engine::ComponentRegistry::Of(*p.engine);
        for (const char* name : {"PoseLibrary", "HumanoidRig", "AnimatorController", "LevelsData", "ChaptersData",
                                 "SkyboxData", "SoundsData"})
            if (const engine::TypeInfo* info = registry.Find(name); info && info->ReadsText()) p.types.push_back(info);
        if (p.types.empty()) {
            std::fprintf(stderr, "no data asset type reads straight from text\n");
            std::abort();
        }
        return p;
    }();
    return probe;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Probe& probe = Setup();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto& store = engine::ResourceStore::Of(*probe.engine);
    const auto& registry = engine::ComponentRegistry::Of(*probe.engine);
    for (const engine::TypeInfo* info : probe.types) {
        const AssetReads reads(store, registry, *info);
        const auto straight = reads.Straight(text);
        if (!straight) continue;
        const auto parsed = reads.Parsed(text);
        if (parsed == straight) continue;
        std::fprintf(stderr, "%s read straight:\n%s\nparsed:\n%s\n", info->name.c_str(), straight->c_str(),
                     parsed ? parsed->c_str() : "(refused)");
        std::abort();
    }
    return 0;
}
