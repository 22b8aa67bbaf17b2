#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A sound in memory: interleaved samples at one rate, 16-bit integers or 32-bit floats in
// [-1, 1]. Immutable once made, and shared by every source that plays it.
class AudioClip {
public:
    enum class SampleFormat { Int16, Float32 };

    // `samples` holds frames × channels values; its size must be a multiple of `channels`.
    AudioClip(std::string name, int sampleRate, int channels, std::vector<int16_t> samples);
    AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples);

    // Reads a RIFF/WAVE file: PCM of 8, 16, 24 or 32 bits, or IEEE float of 32 or 64 bits, plain
    // or WAVE_FORMAT_EXTENSIBLE, 1 to 8 channels. 8- and 16-bit data load as Int16, the rest as
    // Float32. The clip is named after the file's stem. A file that cannot be read or is not such
    // a WAV gives null and one error line with the path and what is wrong.
    static std::shared_ptr<AudioClip> LoadWav(const std::filesystem::path& path);

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }  // frames per second
    int channels() const { return channels_; }
    int64_t frameCount() const;  // samples per channel
    float length() const;        // seconds: frameCount / sampleRate
    SampleFormat format() const { return format_; }
    const std::vector<int16_t>& samples16() const { return samples16_; }      // empty unless Int16
    const std::vector<float>& samplesFloat() const { return samplesFloat_; }  // empty unless Float32

private:
    std::string name_;
    int sampleRate_;
    int channels_;
    SampleFormat format_;
    std::vector<int16_t> samples16_;
    std::vector<float> samplesFloat_;
};

}  // namespace engine
