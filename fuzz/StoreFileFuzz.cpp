// Arbitrary bytes as progress.db and as outbox.db in a data directory: the store and the outbox
// open them as the game does (a damaged file is moved aside), then read and write through them.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzScratch.h"
#include "platform/core/Log.h"
#include "platform/store/EventOutbox.h"
#include "platform/store/StoreOpener.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
        return true;
    }();
    (void)quiet;
    const std::filesystem::path dir = FuzzScratch::Dir() / "data";
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    FuzzScratch::Write("data/progress.db", data, size);
    FuzzScratch::Write("data/outbox.db", data, size);
    {
        auto store = engine::StoreOpener::Open(dir);
        volatile int level = store->GetInt("levelsPlayed", 0);
        (void)level;
        (void)store->GetString("EquippedWeapon", "");
        store->SetInt("levelsPlayed", 1);
        store->SetString("EquippedWeapon", "CandyRope");
    }
    {
        auto outbox = engine::EventOutbox::Open(dir);
        outbox->Append("GameAnalytics", "design", "Fuzz");
        (void)outbox->ReadAll();
    }
    return 0;
}
