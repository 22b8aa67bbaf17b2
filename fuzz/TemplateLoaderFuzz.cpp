// Feeds arbitrary bytes to the template loader as a template file, and builds, steps and
// destroys whatever loads. Nested templates and assets it names come from fuzz/content.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "gamecontent/GameContent.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/ContentTestTypes.h"
#include "platform/content/ResourceStore.h"
#include "platform/content/Resources.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace {

engine::Engine& FuzzEngine() {
    static std::unique_ptr<engine::Engine> engine = [] {
        engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
        engine::Resources::SetContentRoot(RAGRAIL_FUZZ_CONTENT);
        auto e = std::make_unique<engine::Engine>();
        contenttest::RegisterContentTestTypes(engine::ComponentRegistry::Of(*e));
        RegisterGameContent(engine::ComponentRegistry::Of(*e));
        return e;
    }();
    return *engine;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Engine& engine = FuzzEngine();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::Prefab prefab = engine::ResourceStore::Of(engine).ParseTemplate(text, "Fuzz", "Fuzz.json");
    if (prefab) {
        if (engine::GameObject* root = engine::Resources::Instantiate(prefab)) engine::Destroy(root);
        engine.Tick(1.0f / 60.0f);
    }
    return 0;
}
