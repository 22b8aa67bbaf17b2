// Arbitrary bytes as the settings files: the remote configuration the analytics simulator
// reads, and the build settings (game_keys.json) the ad and analytics keys come from.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzScratch.h"
#include "common/GameKeys.h"
#include "platform/content/Resources.h"
#include "platform/core/Log.h"
#include "platform/sdk/RemoteConfigFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
        return true;
    }();
    (void)quiet;
    engine::RemoteConfigFile remote =
        engine::RemoteConfigFile::Load(FuzzScratch::Write("remote_config.json", data, size));
    volatile size_t values = remote.values.size();
    (void)values;

    FuzzScratch::Write("content/settings/game_keys.json", data, size);
    engine::Resources::SetContentRoot(FuzzScratch::Dir() / "content");  // a new root: the keys are read again
    (void)GameKeys::GetGAGameKey();
    (void)GameKeys::GetBannerAdKey(false);
    return 0;
}
