#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/audio/AudioClip.h"

namespace engine {

// The RIFF/WAVE decoder behind AudioClip::LoadWav, apart so that bytes from anywhere (a test, a
// fuzzer, a packed archive) can be decoded without a file.
class WavFile {
public:
    struct Result {
        std::shared_ptr<AudioClip> clip;  // set exactly when error is empty
        std::string error;                // what is wrong, one line, without the file's name
    };

    static Result Parse(std::span<const uint8_t> bytes, std::string clipName);
};

}  // namespace engine
