/*
 * Builds WAV files byte by byte, writes them to a temporary folder and checks what
 * AudioClip::LoadWav makes of them. Small helpers nest: numbers go into chunks, chunks into a RIFF
 * file, so a test can break one layer and keep the rest valid. One table lists good files with the
 * expected fields, another lists bad ones with the text their single error must contain. The last
 * tests load the shipped sounds from the source tree and hold them to limits on length, rate and
 * total size.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"
#include "support/TempDir.h"

using engine::AudioClip;
using engine::LogLevel;
namespace fs = std::filesystem;

namespace {

// WAV stores numbers with the low byte first. Bits above the 16th are dropped.
void Put16(std::string& out, uint32_t v) {
    out += static_cast<char>(v & 0xFF), out += static_cast<char>((v >> 8) & 0xFF);
}
// The low half goes first, so 8000, which is 0x1F40, becomes the bytes 40 1F 00 00.
void Put32(std::string& out, uint32_t v) { Put16(out, v & 0xFFFF), Put16(out, v >> 16); }

// The id must have exactly four characters, which is why "fmt " carries a space.
std::string Chunk(const std::string& id, const std::string& body) {
    std::string out = id;
    Put32(out, static_cast<uint32_t>(body.size()));
    out += body;
    // The padding byte is not counted in the size: "abc" declares 3 bytes but takes up 4, and a
    // reader has to skip the extra one to find the next chunk.
    if (body.size() % 2) out += '\0';
    return out;
}

// The defaults describe valid 16-bit mono PCM, so a test names just the fields it cares about.
// Code 1 is integer PCM and code 3 is floating point.
struct Fmt {
    uint16_t code = 1;
    uint16_t channels = 1;
    uint32_t rate = 8000;
    uint16_t bits = 16;
    bool extensible = false;
};

std::string FmtBody(const Fmt& f) {
    std::string body;
    // The extensible form puts a marker here and moves the real code into the extension below.
    Put16(body, f.extensible ? 0xFFFE : f.code);
    Put16(body, f.channels);
    Put32(body, f.rate);
    // Bytes per second, then bytes per frame: 22050 Hz stereo at 16 bits gives 88200 and 4.
    Put32(body, f.rate * f.channels * f.bits / 8);
    Put16(body, static_cast<uint16_t>(f.channels * f.bits / 8));
    Put16(body, f.bits);
    if (f.extensible) {
        // The size of what follows: 2 bytes of valid bits, 4 of channel mask and 16 of format id,
        // the first 2 of which hold the real code.
        Put16(body, 22);
        Put16(body, f.bits);
        Put32(body, 0);
        Put16(body, f.code);
        // The length is passed explicitly because the text contains zero bytes, which would
        // otherwise end it at once.
        body += std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
    }
    return body;
}

std::string Riff(const std::string& chunks) {
    std::string out = "RIFF";
    // The size counts "WAVE" and the chunks but not the 8 bytes of "RIFF" and the size itself.
    Put32(out, static_cast<uint32_t>(4 + chunks.size()));
    return out + "WAVE" + chunks;
}

std::string Wav(const Fmt& f, const std::string& data) { return Riff(Chunk("fmt ", FmtBody(f)) + Chunk("data", data)); }

// Copies the values as they lie in memory, which is the file's byte order on a little-endian
// machine.
template <class T>
std::string Bytes(std::initializer_list<T> values) {
    std::string out(values.size() * sizeof(T), '\0');
    std::memcpy(out.data(), std::data(values), out.size());
    return out;
}

fs::path Write(const TempDir& dir, const std::string& name, const std::string& bytes) {
    fs::path file = dir / name;
    TempDir::Write(file, bytes);
    return file;
}

struct GoodCase {
    const char* name;
    std::string bytes;
    int rate, channels;
    int64_t frames;
    AudioClip::SampleFormat format;
    float firstSample;  // as a float in [-1, 1]
};

// GoogleTest finds this overload by the argument's type and prints the name instead of the raw
// bytes of the case.
void PrintTo(const GoodCase& c, std::ostream* os) { *os << c.name; }

// Brings both sample formats to one scale: -32768 becomes exactly -1. The clip must have at least
// one sample.
float First(const AudioClip& clip) {
    return clip.format() == AudioClip::SampleFormat::Int16 ? clip.samples16()[0] / 32768.f : clip.samplesFloat()[0];
}

}  // namespace

class WavGood : public ::testing::TestWithParam<GoodCase> {};

TEST_P(WavGood, LoadsHeaderFieldsAndSamples) {
    const GoodCase& c = GetParam();
    TempDir dir;
    engine::LogCapture capture;
    // The file is named after the case because the clip takes its name from the file, without the
    // extension.
    auto clip = AudioClip::LoadWav(Write(dir, std::string(c.name) + ".wav", c.bytes));
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(capture.Entries().empty());
    EXPECT_EQ(clip->name(), c.name);
    EXPECT_EQ(clip->sampleRate(), c.rate);
    EXPECT_EQ(clip->channels(), c.channels);
    EXPECT_EQ(clip->frameCount(), c.frames);
    EXPECT_EQ(clip->format(), c.format);
    EXPECT_FLOAT_EQ(clip->length(), static_cast<float>(c.frames) / static_cast<float>(c.rate));
    EXPECT_NEAR(First(*clip), c.firstSample, 1e-4);
}

// First samples by hand: 8-bit data is unsigned around 128, so 0xC0 gives (192 - 128) / 128 = 0.5.
// The 24-bit bytes 00 00 40 are 0x400000, half of the full 0x800000. Six stereo values make three
// frames. Depths up to 16 bits are kept as Int16; 24-bit and both floating-point kinds become
// Float32.
INSTANTIATE_TEST_SUITE_P(
    Formats, WavGood,
    ::testing::Values(GoodCase{"Pcm8", Wav({1, 1, 8000, 8}, std::string("\xC0\x80\x40\x80", 4)), 8000, 1, 4,
                               AudioClip::SampleFormat::Int16, 0.5f},
                      GoodCase{"Pcm16Stereo", Wav({1, 2, 22050, 16}, Bytes<int16_t>({-16384, 1, 2, 3, 4, 5})), 22050, 2,
                               3, AudioClip::SampleFormat::Int16, -0.5f},
                      GoodCase{"Pcm24", Wav({1, 1, 16000, 24}, std::string("\x00\x00\x40\x00\x00\x00", 6)), 16000, 1, 2,
                               AudioClip::SampleFormat::Float32, 0.5f},
                      GoodCase{"Float32", Wav({3, 1, 11025, 32}, Bytes<float>({0.25f, -1.f})), 11025, 1, 2,
                               AudioClip::SampleFormat::Float32, 0.25f},
                      GoodCase{"Float64", Wav({3, 1, 11025, 64}, Bytes<double>({-0.75})), 11025, 1, 1,
                               AudioClip::SampleFormat::Float32, -0.75f},
                      GoodCase{"Extensible", Wav({1, 1, 8000, 16, true}, Bytes<int16_t>({8192, 0})), 8000, 1, 2,
                               AudioClip::SampleFormat::Int16, 0.25f},
                      // An odd-sized chunk before the data is padded to an even length.
                      GoodCase{"ListChunkFirst",
                               Riff(Chunk("fmt ", FmtBody({1, 1, 8000, 16})) + Chunk("LIST", "abc") +
                                    Chunk("data", Bytes<int16_t>({-32768}))),
                               8000, 1, 1, AudioClip::SampleFormat::Int16, -1.f}),
    [](const auto& info) { return std::string(info.param.name); });

struct BadCase {
    const char* name;
    // A function, so the bytes are built when the test runs and not when the table is set up.
    std::function<std::string()> bytes;
    const char* problem;
};

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class WavBad : public ::testing::TestWithParam<BadCase> {};

TEST_P(WavBad, GivesNullAndOneErrorNamingFileAndProblem) {
    TempDir dir;
    fs::path file = Write(dir, "bad.wav", GetParam().bytes());
    engine::LogCapture capture;
    EXPECT_EQ(AudioClip::LoadWav(file), nullptr);
    // Stops the test here unless there is exactly one entry, since the lines below read the first
    // one.
    ASSERT_EQ(capture.Entries().size(), 1u);
    const std::string& line = capture.Entries()[0].message;
    EXPECT_EQ(capture.Entries()[0].level, LogLevel::Error);
    EXPECT_NE(line.find(file.string()), std::string::npos) << line;
    EXPECT_NE(line.find(GetParam().problem), std::string::npos) << line;
}

std::string TruncatedClip() {
    // The header still declares 2000 bytes after the last 500 are cut, which leaves the 1500 named
    // in the expected message.
    std::string bytes = Wav({1, 1, 8000, 16}, std::string(2000, '\x01'));
    return bytes.substr(0, bytes.size() - 500);
}

// Each file breaks one rule and the message must name that rule. In TruncatedChunkHeader the three
// bytes "dat" are too few for the 8 bytes of a chunk header. DataBeforeFmt has both chunks, but
// the samples cannot be read before their format is known.
INSTANTIATE_TEST_SUITE_P(
    Files, WavBad,
    ::testing::Values(
        BadCase{"Empty", [] { return std::string(); }, "not a WAV file"},
        BadCase{"Garbage", [] { return std::string(300, '\x5A'); }, "not a WAV file"},
        BadCase{"TruncatedData", TruncatedClip, "truncated: chunk 'data' declares 2000 bytes but only 1500 remain"},
        BadCase{"TruncatedChunkHeader", [] { return Riff(Chunk("fmt ", FmtBody({})) + "dat"); }, "truncated"},
        BadCase{"NoData", [] { return Riff(Chunk("fmt ", FmtBody({}))); }, "no 'data' chunk"},
        BadCase{"NoFmt", [] { return Riff(Chunk("LIST", "ab")); }, "no 'fmt ' chunk"},
        BadCase{"DataBeforeFmt", [] { return Riff(Chunk("data", "ab") + Chunk("fmt ", FmtBody({}))); },
                "before any 'fmt '"},
        BadCase{"Adpcm",
                [] {
                    return Wav({2, 1, 8000, 4}, "ab");
                },
                "unsupported sample format 2"},
        BadCase{"TwelveBits",
                [] {
                    return Wav({1, 1, 8000, 12}, "ab");
                },
                "unsupported bit depth 12"},
        BadCase{"NoChannels",
                [] {
                    // With no channels a frame would have 0 bytes, so the count has to be refused
                    // before anything is divided by the frame size.
                    return Wav({1, 0, 8000, 16}, "");
                },
                "channel count 0"},
        BadCase{"PartialFrame",
                [] {
                    // Two channels of 16 bits make 4-byte frames, and 6 bytes are one and a half
                    // of them.
                    return Wav({1, 2, 8000, 16}, "abcdef");
                },
                "not a whole number of 4-byte frames"}),
    [](const auto& info) { return std::string(info.param.name); });

// Found by the fuzzer: an empty data chunk is a clip of no length, decoded without handing a
// null pointer to memcpy (the sanitizer build checks that).
TEST(Wav, AnEmptyDataChunkIsAClipOfNoLength) {
    // Runs each integer depth, including 32 bits, which the table of good formats does not cover.
    for (int bits : {8, 16, 24, 32}) {
        TempDir dir;
        engine::LogCapture capture;
        auto clip = AudioClip::LoadWav(Write(dir, "Empty.wav", Wav({1, 1, 11025, static_cast<uint16_t>(bits)}, "")));
        ASSERT_NE(clip, nullptr) << bits;
        EXPECT_EQ(clip->frameCount(), 0);
        EXPECT_EQ(clip->length(), 0.f);
        EXPECT_TRUE(capture.Entries().empty());
    }
}

TEST(Wav, MissingFileGivesOneError) {
    TempDir dir;
    engine::LogCapture capture;
    EXPECT_EQ(AudioClip::LoadWav(dir / "absent.wav"), nullptr);
    ASSERT_EQ(capture.Count(LogLevel::Error), 1);
    EXPECT_TRUE(capture.Contains("absent.wav: cannot read"));
}

// The shipped clips: one per named clip type of the sound table, and the music loop.
TEST(WavContent, EveryShippedClipLoadsAsSmallMonoAudio) {
    // Each entry is a file name without its extension and must match the clip's name letter for
    // letter.
    const char* names[] = {"Hit1",
                           "Hit2",
                           "Hit3",
                           "RopeStretch",
                           "PunchCharacter",
                           "PunchGround",
                           "GroundHit",
                           "PunchSound",
                           "UI_Click",
                           "UI_CashCollect",
                           "UI_CashSpend",
                           "LevelComplete",
                           "PurchaseSuccess",
                           "Impact1",
                           "Impact2",
                           "Impact3",
                           "Impact4",
                           "Impact5",
                           "Whoosh",
                           "CandyRope",
                           "Wheee",
                           "GlassShatter",
                           "ObjectBreak",
                           "Ouch",
                           "SlimeExplosion",
                           "SlimeShoot",
                           "WhipWeapon",
                           "ElectricHit",
                           "ElectricLoop",
                           "BrainRotSound",
                           "Ice_Loop",
                           "Ice_break",
                           "Ice_hit"};
    fs::path dir = fs::path(RAGRAIL_SOURCE_DIR) / "content" / "audio";
    // One capture spans all the loads, so a warning from any shipped file fails the check near the
    // end.
    engine::LogCapture capture;
    uintmax_t total = 0;
    for (const char* name : names) {
        fs::path file = dir / (std::string(name) + ".wav");
        auto clip = AudioClip::LoadWav(file);
        // A missing clip ends the whole test at once, because the lines below use it.
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_EQ(clip->name(), name);
        EXPECT_EQ(clip->channels(), 1) << name;
        EXPECT_GE(clip->sampleRate(), 8000) << name;
        EXPECT_LE(clip->sampleRate(), 16000) << name;
        EXPECT_GT(clip->length(), 0.02f) << name;
        EXPECT_LE(clip->length(), 1.5f) << name;
        total += fs::file_size(file);
    }
    // The music is kept out of the list because it may last 3 to 10 s, while an effect must end
    // within 1.5 s. Its size still counts toward the common limit of one million bytes.
    auto music = AudioClip::LoadWav(dir / "Music.wav");
    ASSERT_NE(music, nullptr);
    EXPECT_GE(music->length(), 3.f);
    EXPECT_LE(music->length(), 10.f);
    total += fs::file_size(dir / "Music.wav");
    EXPECT_TRUE(capture.Entries().empty());
    EXPECT_LT(total, 1000u * 1000u);
}

TEST(WavContent, GeneratedClickHasTheGeneratorsHeader) {
    auto clip = AudioClip::LoadWav(fs::path(RAGRAIL_SOURCE_DIR) / "content/audio/UI_Click.wav");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->sampleRate(), 11025);
    EXPECT_EQ(clip->format(), AudioClip::SampleFormat::Int16);
    // 0.035 s × 11025 Hz is 385.9, rounded to 386 whole frames. The length is therefore slightly
    // over 35 ms, which the tolerance below allows.
    EXPECT_EQ(clip->frameCount(), 386);  // 35 ms
    EXPECT_NEAR(clip->length(), 0.035f, 1e-4f);
}
