// Arbitrary bytes as each of the game's data assets (level list, chapters, skies, sounds),
// loaded by name from a content folder as the game loads them.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "FuzzScratch.h"
#include "audio/SoundsData.h"
#include "game/ChaptersData.h"
#include "game/LevelsData.h"
#include "game/SkyboxData.h"
#include "gamecontent/GameContent.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/ResourceStore.h"
#include "platform/content/Resources.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace {

// Built on the first input and reused for the rest of the process, so the content root and type
// registration are set up just once.
engine::Engine& FuzzEngine() {
    static std::unique_ptr<engine::Engine> engine = [] {
        // Drops log messages, which malformed inputs could otherwise produce on every run.
        engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
        engine::Resources::SetContentRoot(FuzzScratch::Dir() / "content");
        auto e = std::make_unique<engine::Engine>();
        RegisterGameContent(engine::ComponentRegistry::Of(*e));
        return e;
    }();
    return *engine;
}

template <typename T>
void Load(engine::Engine& engine, const uint8_t* data, size_t size) {
    // Written below the content root set in FuzzEngine, under the name that LoadAsset asks for.
    FuzzScratch::Write("content/data/Fuzz.json", data, size);
    // Every input and type uses the same name, so without this an earlier cached result could be
    // returned instead of reading the new bytes.
    engine::ResourceStore::Of(engine).ClearCache();
    (void)engine::Resources::LoadAsset<T>("Fuzz");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Engine& engine = FuzzEngine();
    // The same bytes are tried as each type in turn.
    Load<LevelsData>(engine, data, size);
    Load<ChaptersData>(engine, data, size);
    Load<SkyboxData>(engine, data, size);
    Load<SoundsData>(engine, data, size);
    return 0;
}
