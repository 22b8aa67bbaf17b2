/*
 * Holds decoded samples as 16-bit integers or floats and derives the clip's duration from them.
 * LoadWav reads a whole file, has WavFile parse it, and reports a failure of either step as a
 * logged error and a null pointer.
 */
#include "platform/audio/AudioClip.h"

#include <cassert>
#include <cerrno>
#include <cstring>

#include "platform/audio/WavFile.h"
#include "platform/core/FileBytes.h"
#include "platform/core/Log.h"

namespace engine {

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<int16_t> samples)
    : name_(std::move(name)),
      sampleRate_(sampleRate),
      channels_(channels),
      format_(SampleFormat::Int16),
      samples16_(std::move(samples)) {
    // The values must divide into whole frames, one value per channel: 6 values in stereo make 3
    // frames.
    assert(sampleRate > 0 && channels > 0 && samples16_.size() % static_cast<size_t>(channels) == 0);
}

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples)
    : name_(std::move(name)),
      sampleRate_(sampleRate),
      channels_(channels),
      format_(SampleFormat::Float32),
      samplesFloat_(std::move(samples)) {
    assert(sampleRate > 0 && channels > 0 && samplesFloat_.size() % static_cast<size_t>(channels) == 0);
}

int64_t AudioClip::frameCount() const {
    // Each constructor fills only the vector that matches format_; the other stays empty.
    size_t values = format_ == SampleFormat::Int16 ? samples16_.size() : samplesFloat_.size();
    return static_cast<int64_t>(values / static_cast<size_t>(channels_));
}

// Divides in double and narrows only the result: 22050 frames at 44100 Hz give 0.5 seconds.
float AudioClip::length() const { return static_cast<float>(static_cast<double>(frameCount()) / sampleRate_); }

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::filesystem::path& path) {
    std::vector<uint8_t> bytes;
    if (!FileBytes::Read(path, bytes)) {
        Log::Error("audio: " + path.string() + ": cannot read: " + std::strerror(errno) + "; the clip is not loaded");
        return nullptr;
    }
    // The clip takes the file's name without its extension, so step.wav becomes step.
    WavFile::Result result = WavFile::Parse(bytes, path.stem().string());
    if (!result.clip) Log::Error("audio: " + path.string() + ": " + result.error + "; the clip is not loaded");
    return result.clip;
}

}  // namespace engine
