/*
 * Decodes WAV bytes in one forward walk over the chunks. Parse hands a 'fmt ' chunk to ReadFormat,
 * which validates it, then decodes the first 'data' chunk with that format and returns, so nothing
 * after the samples is looked at. The decoders repeat no checks: they rely on ReadFormat having
 * limited the sample codes and widths. Failures travel as text, and an empty string means success.
 */
#include "platform/audio/WavFile.h"

#include <bit>
#include <cstring>
#include <optional>
#include <vector>

namespace engine {
namespace {

static_assert(std::endian::native == std::endian::little, "the decoder reads little-endian samples in place");

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;
constexpr int kMaxChannels = 8;

struct Format {
    uint16_t code = 0;
    int channels = 0;
    int sampleRate = 0;
    int blockAlign = 0;
    int bits = 0;
};

// Low byte first: the bytes 0x44 0xAC give 0xAC44, which is 44100.
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
// Each byte is widened to unsigned before its shift, since a top byte of 0x80 or more shifted by
// 24 as an int would run into the sign bit.
uint32_t U32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}
std::string FourCC(const uint8_t* p) {
    std::string id(reinterpret_cast<const char*>(p), 4);
    // Ids end up in error lines, so unprintable bytes become '?'. Bytes above 127 are caught
    // whether char is signed (below 32) or unsigned (above 126).
    for (char& c : id)
        if (c < 32 || c > 126) c = '?';
    return id;
}

// Empty when the fmt chunk describes samples this decoder can read.
std::string ReadFormat(std::span<const uint8_t> chunk, Format& f) {
    if (chunk.size() < 16) return "'fmt ' chunk is too short (" + std::to_string(chunk.size()) + " bytes)";
    f.code = U16(&chunk[0]);
    f.channels = U16(&chunk[2]);
    f.sampleRate = static_cast<int>(U32(&chunk[4]));
    f.blockAlign = U16(&chunk[12]);
    f.bits = U16(&chunk[14]);
    if (f.code == kFormatExtensible) {
        // The sub-format GUID fills bytes 24 to 39, hence the 40-byte minimum.
        if (chunk.size() < 40)
            return "extensible 'fmt ' chunk is too short (" + std::to_string(chunk.size()) + " bytes)";
        f.code = U16(&chunk[24]);  // the sub-format GUID starts with the plain format code
    }
    if (f.code != kFormatPcm && f.code != kFormatFloat)
        return "unsupported sample format " + std::to_string(f.code) + " (only PCM and IEEE float)";
    bool pcmBits = f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32;
    bool floatBits = f.bits == 32 || f.bits == 64;
    if ((f.code == kFormatPcm && !pcmBits) || (f.code == kFormatFloat && !floatBits))
        return "unsupported bit depth " + std::to_string(f.bits) + (f.code == kFormatPcm ? " for PCM" : " for float");
    if (f.channels < 1 || f.channels > kMaxChannels)
        return "channel count " + std::to_string(f.channels) + " is not between 1 and " + std::to_string(kMaxChannels);
    // A stored rate above the int range has turned negative in the cast, so the lower bound
    // rejects it too.
    if (f.sampleRate < 1 || f.sampleRate > 768000)
        return "sample rate " + std::to_string(f.sampleRate) + " is out of range";
    // Two channels of 24 bits must give 2 * 24 / 8 = 6. Passing this also proves the block align
    // is not zero, which Parse needs when it divides by it.
    if (f.blockAlign != f.channels * f.bits / 8)
        return "block align " + std::to_string(f.blockAlign) + " does not match " + std::to_string(f.channels) +
               " channels of " + std::to_string(f.bits) + " bits";
    return {};
}

std::vector<int16_t> DecodeInt16(std::span<const uint8_t> data, int bits) {
    std::vector<int16_t> out(data.size() / static_cast<size_t>(bits / 8));
    if (bits == 8) {
        // 8-bit WAV samples are unsigned with silence at 128, so 0 becomes -32768, 128 becomes 0
        // and 255 becomes 32512.
        for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<int16_t>((data[i] - 128) * 256);
    } else if (!out.empty()) {  // an empty vector's data() may be null, which memcpy must not get
        std::memcpy(out.data(), data.data(), out.size() * 2);
    }
    return out;
}

// Integer samples are divided by the size of their most negative value, so that value maps to
// exactly -1. Float samples keep their value, apart from the rounding of 64-bit ones.
std::vector<float> DecodeFloat(std::span<const uint8_t> data, const Format& f) {
    const size_t width = static_cast<size_t>(f.bits / 8);
    std::vector<float> out(data.size() / width);
    for (size_t i = 0; i < out.size(); ++i) {
        const uint8_t* p = &data[i * width];
        if (f.code == kFormatFloat && f.bits == 32) {
            std::memcpy(&out[i], p, 4);
        } else if (f.code == kFormatFloat) {
            double d;
            std::memcpy(&d, p, 8);
            out[i] = static_cast<float>(d);
        } else if (f.bits == 24) {
            // The three bytes go into the top of the word so that their sign bit lands in bit 31,
            // and the shift back down copies it. FF FF FF becomes 0xFFFFFF00, then -1; 00 00 80
            // becomes -8388608, which scales to -1.0.
            int32_t v = static_cast<int32_t>((p[0] << 8) | (p[1] << 16) | (static_cast<uint32_t>(p[2]) << 24)) >> 8;
            out[i] = static_cast<float>(v) / 8388608.0f;
        } else {
            out[i] = static_cast<float>(static_cast<int32_t>(U32(p))) / 2147483648.0f;
        }
    }
    return out;
}

}  // namespace

WavFile::Result WavFile::Parse(std::span<const uint8_t> bytes, std::string clipName) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(&bytes[8], "WAVE", 4) != 0)
        return {nullptr, "not a WAV file (no RIFF/WAVE header)"};
    std::optional<Format> format;
    // The RIFF size field is often wrong in files from the wild; the chunks themselves are trusted.
    for (size_t at = 12; at < bytes.size();) {
        if (bytes.size() - at < 8)
            return {nullptr,
                    "truncated: " + std::to_string(bytes.size() - at) + " stray bytes where a chunk header belongs"};
        std::string id = FourCC(&bytes[at]);
        size_t size = U32(&bytes[at + 4]);
        // Cannot wrap, as at least 8 bytes are left here. The declared size is compared with this
        // remainder before subspan, which must not be asked for more than exists.
        size_t remain = bytes.size() - at - 8;
        if (size > remain)
            return {nullptr, "truncated: chunk '" + id + "' declares " + std::to_string(size) + " bytes but only " +
                                 std::to_string(remain) + " remain"};
        std::span<const uint8_t> chunk = bytes.subspan(at + 8, size);
        if (id == "fmt ") {
            Format f;
            if (std::string error = ReadFormat(chunk, f); !error.empty()) return {nullptr, error};
            format = f;
        } else if (id == "data") {
            if (!format) return {nullptr, "the 'data' chunk comes before any 'fmt ' chunk"};
            // Whole frames also meet AudioClip's rule that the sample count is a multiple of the
            // channels. With 4-byte frames, 10 bytes are refused; 0 bytes pass and give a clip
            // without samples.
            if (size % static_cast<size_t>(format->blockAlign) != 0)
                return {nullptr, "the 'data' chunk (" + std::to_string(size) + " bytes) is not a whole number of " +
                                     std::to_string(format->blockAlign) + "-byte frames"};
            if (format->code == kFormatPcm && format->bits <= 16)
                return {std::make_shared<AudioClip>(std::move(clipName), format->sampleRate, format->channels,
                                                    DecodeInt16(chunk, format->bits)),
                        {}};
            return {std::make_shared<AudioClip>(std::move(clipName), format->sampleRate, format->channels,
                                                DecodeFloat(chunk, *format)),
                    {}};
        }
        // A 5-byte chunk advances 8 + 5 + 1 = 14. If the file ends without the pad byte, the
        // position lands one past the end and the loop still stops.
        at += 8 + size + (size & 1);  // chunks are padded to an even length
    }
    return {nullptr, format ? "no 'data' chunk" : "no 'fmt ' chunk"};
}

}  // namespace engine
