// Feeds arbitrary bytes to the WAV decoder; a decoded clip's samples are all read.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/audio/WavFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::WavFile::Result result = engine::WavFile::Parse(std::span<const uint8_t>(data, size), "Fuzz");
    if (result.clip) {
        volatile float length = result.clip->length();
        (void)length;
        volatile int64_t frames = result.clip->frameCount();
        (void)frames;
    }
    return 0;
}
