// Makes the game's sound clips: short synthesised effects, one per named clip type, and a
// loopable music tune, as 16-bit mono WAV files at 11025 Hz. Deterministic: the same source gives
// the same bytes, so the clips in content/ can be checked against it.
//
//   g++ -std=c++20 -O2 -Wall -Wextra -o /tmp/wavgen tools/wavgen/wavgen.cpp && /tmp/wavgen content/audio
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

// Durations become frame counts through this rate, and WriteWav puts the same value in the header.
// Partials should stay below half of it, 5512.5 Hz, or they fold back to lower pitches.
constexpr int kRate = 11025;
constexpr double kPi = 3.14159265358979323846;

using Wave = std::vector<double>;

// Rounds to the nearest frame: 0.15 s is 1653.75 frames and gives 1654.
int Frames(double seconds) { return static_cast<int>(std::lround(seconds * kRate)); }

// xorshift32: the same noise on every machine.
struct Noise {
    // Must not be zero, because shifting and xoring zero gives zero for ever. The constructor
    // replaces a zero seed with 1.
    uint32_t state;
    explicit Noise(uint32_t seed) : state(seed ? seed : 1) {}
    double Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Scales the state, 1 to 4294967295, to 0..2 and shifts it to the range -1 to 1.
        return state / 2147483647.5 - 1.0;
    }
};

// A tone whose frequency moves from f0 to f1 (exponentially), with a shape of its phase.
Wave Sweep(double seconds, double f0, double f1, const std::function<double(double)>& shape) {
    Wave w(static_cast<size_t>(Frames(seconds)));
    double phase = 0;
    for (size_t i = 0; i < w.size(); ++i) {
        double t = static_cast<double>(i) / static_cast<double>(w.size());
        // Equal times give equal pitch ratios: a sweep from 180 to 260 Hz passes about 216 Hz
        // halfway, not 220. Both frequencies must be above zero. Since t stays below 1, f1 is
        // approached but not reached.
        double f = f0 * std::pow(f1 / f0, t);
        w[i] = shape(phase);
        // Adding up the phase keeps the wave continuous while the frequency changes. Wrapping it
        // keeps it in 0..1, the range for which Square, Saw and Triangle are defined.
        phase += f / kRate;
        phase -= std::floor(phase);
    }
    return w;
}

double Sine(double p) { return std::sin(2 * kPi * p); }
double Square(double p) { return p < 0.5 ? 0.8 : -0.8; }
double Saw(double p) { return 2 * p - 1; }
// Climbs from -1 at phase 0 to 1 at 0.5, then falls back to -1, so it joins up across the wrap.
double Triangle(double p) { return p < 0.5 ? 4 * p - 1 : 3 - 4 * p; }

Wave Tone(double seconds, double f, const std::function<double(double)>& shape = Sine) {
    return Sweep(seconds, f, f, shape);
}

Wave WhiteNoise(double seconds, uint32_t seed) {
    Noise n(seed);
    Wave w(static_cast<size_t>(Frames(seconds)));
    for (double& s : w) s = n.Next();
    return w;
}

// One-pole low-pass; `cutoff` in Hz.
Wave LowPass(Wave w, double cutoff) {
    // The factor a is the share of the gap to the input that y closes at each sample; a cutoff of
    // 2000 Hz gives about 0.68. The filter starts at zero, as if silence came before the wave.
    double a = 1 - std::exp(-2 * kPi * cutoff / kRate), y = 0;
    for (double& s : w) s = y += a * (s - y);
    return w;
}

Wave HighPass(Wave w, double cutoff) {
    // What the low-pass removes is the high part, so subtracting the filtered copy leaves just
    // that. LowPass takes its wave by value, so w is still unfiltered here.
    Wave low = LowPass(w, cutoff);
    for (size_t i = 0; i < w.size(); ++i) w[i] -= low[i];
    return w;
}

// Exponential decay to about -60 dB over the wave, after a short attack that avoids a click.
Wave Decay(Wave w, double attack = 0.003, double sharpness = 6.9) {
    // At least one frame, so that an attack that rounds to zero does not divide by zero below.
    int a = std::max(1, Frames(attack));
    for (size_t i = 0; i < w.size(); ++i) {
        double t = static_cast<double>(i) / static_cast<double>(w.size());
        double rise = std::min(1.0, static_cast<double>(i) / a);
        // The factor (1 - t) brings the end close to silence even with a low sharpness: at 3 the
        // exponential alone would still leave about 5 percent and end in a click.
        w[i] *= rise * std::exp(-sharpness * t) * (1 - t);
    }
    return w;
}

// Rises and falls like a breath: half a sine over the wave.
Wave Swell(Wave w) {
    for (size_t i = 0; i < w.size(); ++i) w[i] *= std::sin(kPi * static_cast<double>(i) / static_cast<double>(w.size()));
    return w;
}

Wave Gain(Wave w, double g) {
    for (double& s : w) s *= g;
    return w;
}

// Adds `part` into `into` starting at `at` seconds, growing `into` as needed.
void Mix(Wave& into, const Wave& part, double at = 0) {
    // The offset must not be negative, as it is converted to an unsigned index.
    size_t start = static_cast<size_t>(Frames(at));
    if (into.size() < start + part.size()) into.resize(start + part.size());
    for (size_t i = 0; i < part.size(); ++i) into[start + i] += part[i];
}

Wave Sum(std::initializer_list<Wave> parts) {
    // Starts empty and grows in Mix, so the result is as long as the longest part.
    Wave w;
    for (const Wave& p : parts) Mix(w, p);
    return w;
}

// MIDI note 69 is 440 Hz and twelve steps double the frequency, so 81 gives 880 Hz.
double Note(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

Wave Thud(double seconds, double f0, double f1, double noiseCutoff, uint32_t seed, double noiseGain = 0.6) {
    // The noise lasts half as long as the tone and has a faster attack and decay, so it marks the
    // strike while the falling tone carries on. The factor 3 offsets level lost in the low-pass.
    return Sum({Decay(Sweep(seconds, f0, f1, Sine)),
                Decay(Gain(LowPass(WhiteNoise(seconds * 0.5, seed), noiseCutoff), noiseGain * 3), 0.001, 9)});
}

Wave Voice(double seconds, double f0, double f1, double vibratoHz) {
    Wave w(static_cast<size_t>(Frames(seconds)));
    double phase = 0;
    for (size_t i = 0; i < w.size(); ++i) {
        double t = static_cast<double>(i) / static_cast<double>(w.size());
        // The vibrato moves the gliding pitch by 3 percent either way. It runs on real time, i /
        // kRate, so its speed stays in Hz whatever the clip's length.
        double f = f0 * std::pow(f1 / f0, t) * (1 + 0.03 * std::sin(2 * kPi * vibratoHz * i / kRate));
        w[i] = Saw(phase);
        phase += f / kRate;
        phase -= std::floor(phase);
    }
    // Two low-passes in a row cut the sawtooth's upper partials more steeply than one would.
    return Swell(LowPass(LowPass(w, 1400), 1800));
}

Wave Shatter(double seconds, uint32_t seed, double lowest) {
    Noise n(seed);
    Wave w = Decay(HighPass(WhiteNoise(seconds, seed), lowest), 0.001, 5);
    for (int k = 0; k < 7; ++k) {
        // A ping starts within the first 70 percent of the clip. For 0.5 s that is 0.35 s at the
        // latest, so its 0.08 s still fit. The two draws stay in separate statements because their
        // order determines the output bytes.
        double at = (n.Next() + 1) * 0.35 * seconds;
        // Spreads the pings between lowest and 4800 Hz, which is below half the sample rate.
        double f = lowest + (n.Next() + 1) * 0.5 * (4800 - lowest);
        Mix(w, Gain(Decay(Tone(0.08, f)), 0.5), at);
    }
    return w;
}

Wave Chime(const std::vector<int>& notes, double step, double last) {
    Wave w;
    for (size_t i = 0; i < notes.size(); ++i) {
        // Notes before the last ring for 1.6 steps and overlap the next one. With a step of 0.15
        // and a last of 0.5, four notes start at 0, 0.15, 0.3 and 0.45 s and the clip ends at 0.95
        // s.
        double length = i + 1 == notes.size() ? last : step * 1.6;
        double f = Note(notes[i]);
        Mix(w, Decay(Sum({Tone(length, f, Triangle), Gain(Tone(length, 2 * f), 0.25)}), 0.004, 4), step * static_cast<double>(i));
    }
    return w;
}

// Whole cycles of every partial fit the length, so the clip repeats without a seam.
Wave IceLoop() {
    const double seconds = 1.0;
    Wave w(static_cast<size_t>(Frames(seconds)));
    for (size_t i = 0; i < w.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // With a length of one second, a whole number of Hz is a whole number of cycles; 2250.5 Hz
        // would break the seam. The sum can exceed 1, which Normalise scales down later.
        w[i] = (0.5 + 0.5 * std::sin(2 * kPi * 3 * t)) * std::sin(2 * kPi * 1000 * t) +
               (0.5 + 0.5 * std::sin(2 * kPi * 5 * t)) * 0.6 * std::sin(2 * kPi * 1500 * t) +
               0.3 * std::sin(2 * kPi * 2250 * t);
    }
    return w;
}

// Made twice over and filtered, keeping the second copy: the filter then enters the loop in the
// state it leaves it.
Wave ElectricLoop() {
    const double seconds = 0.4;  // 40 cycles of 100 Hz, 20 of the 50 Hz hum
    Noise n(77);
    const size_t frames = static_cast<size_t>(Frames(seconds));
    Wave w(2 * frames);
    for (size_t i = 0; i < w.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double p = std::fmod(100 * t, 1.0);
        // About one sample in twenty exceeds 0.9, as the noise spans -1 to 1. The second draw,
        // made just for those, sets the click's height and sign.
        double crackle = n.Next() > 0.9 ? n.Next() : 0;
        w[i] = (0.6 + 0.4 * std::sin(2 * kPi * 50 * t)) * Square(p) * 0.7 + crackle * 0.5;
    }
    w = LowPass(w, 3000);
    return Wave(w.begin() + static_cast<std::ptrdiff_t>(frames), w.end());
}

// A four-bar tune at 150 beats a minute (6.4 s): eighth-note melody over a quarter-note bass
// and an off-beat hat. Every note ends inside the loop, so the end meets the start in silence.
Wave Music() {
    const double eighth = 0.2;
    // MIDI notes, one per eighth, two bars to a row; 0 is a rest. The 32 entries fill the loop
    // exactly.
    const std::vector<int> melody = {76, 79, 84, 79, 76, 79, 81, 79, 76, 81, 84, 81, 76, 72, 74, 76,
                                     77, 81, 84, 81, 77, 81, 79, 77, 74, 79, 83, 79, 77, 74, 71, 0};
    const int roots[] = {48, 45, 41, 43};
    Wave w(static_cast<size_t>(Frames(eighth * 32)));
    for (size_t i = 0; i < melody.size(); ++i) {
        if (melody[i] == 0) continue;
        Mix(w, Gain(Decay(Tone(eighth * 0.95, Note(melody[i]), Triangle), 0.005, 3), 0.5), eighth * static_cast<double>(i));
    }
    for (int beat = 0; beat < 16; ++beat) {
        // One root per bar of four beats, with odd beats seven semitones higher: the first bar
        // alternates 48 and 55.
        int root = roots[beat / 4] + (beat % 2 ? 7 : 0);
        Mix(w, Gain(Decay(Tone(eighth * 1.9, Note(root), Triangle), 0.005, 2.5), 0.6), eighth * 2 * beat);
        // A seed per beat makes the hats differ from each other yet come out the same on each run.
        Mix(w, Gain(Decay(HighPass(WhiteNoise(0.04, 900 + beat), 3000), 0.001, 8), 0.25), eighth * (2 * beat + 1));
    }
    // Holds the loop to exactly 32 eighths should Mix have grown it. The last bass note starts at
    // 6.0 s and ends at 6.38 s, so nothing is cut now.
    w.resize(static_cast<size_t>(Frames(eighth * 32)));
    return w;
}

struct Clip {
    // Becomes the file name, so it must be unique: a repeated name would overwrite the earlier
    // clip.
    const char* name;
    std::function<Wave()> make;
    // Largest absolute sample after Normalise, as a share of full scale.
    double peak = 0.8;
};

std::vector<Clip> Clips() {
    return {
        {"Hit1", [] { return Thud(0.12, 140, 60, 2000, 11); }},
        {"Hit2", [] { return Thud(0.12, 170, 80, 2500, 12); }},
        {"Hit3", [] { return Thud(0.14, 110, 50, 1600, 13, 0.8); }},
        {"RopeStretch", [] { return Swell(LowPass(Sweep(0.35, 180, 260, Saw), 1200)); }},
        {"PunchCharacter", [] { return Thud(0.15, 95, 45, 1200, 21); }},
        {"PunchGround", [] { return Thud(0.2, 65, 35, 700, 22, 0.9); }},
        {"GroundHit", [] { return Thud(0.18, 75, 40, 500, 23, 1.0); }},
        {"PunchSound", [] { return Thud(0.15, 160, 75, 3000, 24, 0.7); }},
        {"UI_Click", [] { return Decay(Sum({Tone(0.035, 2000), Gain(WhiteNoise(0.006, 31), 0.2)}), 0.001, 5); }},
        {"UI_CashCollect", [] { return Chime({88, 93}, 0.09, 0.22); }},
        {"UI_CashSpend", [] { return Chime({86, 81}, 0.09, 0.22); }},
        {"LevelComplete", [] { return Chime({72, 76, 79, 84}, 0.15, 0.5); }},
        {"PurchaseSuccess", [] { return Chime({79, 83, 86, 91}, 0.08, 0.3); }},
        {"Impact1", [] { return Thud(0.15, 120, 55, 1800, 41); }},
        {"Impact2", [] { return Thud(0.17, 100, 50, 1400, 42); }},
        {"Impact3", [] { return Thud(0.2, 85, 40, 1100, 43, 0.8); }},
        {"Impact4", [] { return Thud(0.22, 70, 35, 900, 44, 0.9); }},
        {"Impact5", [] { return Thud(0.25, 60, 30, 800, 45, 1.0); }},
        {"Whoosh", [] { return Swell(LowPass(HighPass(WhiteNoise(0.3, 51), 400), 1800)); }},
        {"CandyRope", [] { return Decay(Sweep(0.3, 500, 900, [](double p) { return Sine(p) + 0.3 * Sine(2 * p); }), 0.01, 3); }},
        {"Wheee", [] { return Voice(0.6, 300, 700, 6); }},
        {"GlassShatter", [] { return Shatter(0.5, 61, 2500); }},
        {"ObjectBreak", [] { return Sum({Thud(0.2, 90, 45, 1500, 62), Decay(LowPass(WhiteNoise(0.3, 63), 2500), 0.001, 4)}); }},
        {"Ouch", [] { return Voice(0.3, 420, 250, 8); }},
        {"SlimeExplosion", [] { return Sum({Decay(Sweep(0.4, 90, 40, Sine), 0.004, 4), Decay(LowPass(WhiteNoise(0.35, 71), 900), 0.002, 5)}); }},
        {"SlimeShoot", [] { return Decay(Sweep(0.15, 900, 250, Sine), 0.002, 3); }},
        {"WhipWeapon", [] {
             Wave w = Gain(Swell(LowPass(HighPass(WhiteNoise(0.12, 81), 600), 2500)), 0.5);
             // The crack starts 0.01 s before the 0.12 s swish ends, which makes the clip 0.17 s
             // long.
             Mix(w, Decay(HighPass(WhiteNoise(0.06, 82), 1500), 0.0005, 12), 0.11);
             return w;
         }},
        {"ElectricHit", [] { return Decay(Sum({Tone(0.25, 110, Square), Gain(HighPass(WhiteNoise(0.25, 91), 2000), 0.5)}), 0.002, 4); }},
        {"ElectricLoop", ElectricLoop, 0.6},
        {"BrainRotSound", [] {
             // Square needs a phase within 0..1, so the doubled phase is wrapped here. Sine
             // repeats by itself and needs no such step.
             Wave w = Sweep(0.5, 300, 300, [](double p) { return Sine(p) + 0.3 * Square(std::fmod(2 * p, 1.0)); });
             // Pulses the volume between 0.2 and 1 eight times a second, four pulses over this
             // clip.
             for (size_t i = 0; i < w.size(); ++i) w[i] *= 0.6 + 0.4 * std::sin(2 * kPi * 8 * i / kRate);
             return Swell(w);
         }},
        {"Ice_Loop", IceLoop, 0.5},
        {"Ice_break", [] { return Sum({Shatter(0.4, 101, 1800), Thud(0.15, 200, 90, 3000, 102, 0.4)}); }},
        {"Ice_hit", [] { return Decay(Sum({Tone(0.25, 2637), Gain(Tone(0.25, 3951), 0.5), Gain(WhiteNoise(0.01, 111), 0.3)}), 0.001, 5); }},
        {"Music", Music, 0.6},
    };
}

Wave Normalise(Wave w, double peak) {
    double top = 0;
    for (double s : w) top = std::max(top, std::abs(s));
    // A silent wave is returned unchanged, which avoids dividing by zero.
    return top > 0 ? Gain(std::move(w), peak / top) : w;
}

// Low byte first, as WAV requires, whatever the machine's own byte order: 0x1234 is written as 34
// 12.
void Put16(std::string& out, uint32_t v) { out += static_cast<char>(v & 0xFF), out += static_cast<char>((v >> 8) & 0xFF); }
void Put32(std::string& out, uint32_t v) { Put16(out, v & 0xFFFF), Put16(out, v >> 16); }

bool WriteWav(const std::filesystem::path& file, const Wave& w) {
    std::string out = "RIFF";
    uint32_t dataBytes = static_cast<uint32_t>(w.size() * 2);
    // The size of what follows this field: 4 bytes for WAVE, 24 for the format chunk, 8 for the
    // data chunk's header, then the samples.
    Put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, 1);  // mono
    Put32(out, kRate);
    // Bytes per second, followed by bytes per frame and bits per sample. The three must agree with
    // the 16-bit mono samples written below.
    Put32(out, kRate * 2);
    Put16(out, 2);
    Put16(out, 16);
    out += "data";
    Put32(out, dataBytes);
    // Clamping first keeps the rounded value within -32767..32767, so the cast to int16_t cannot
    // overflow. A sample of 0.8 becomes 26214.
    for (double s : w) Put16(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::clamp(s, -1.0, 1.0) * 32767))));
    // The temporary stream is closed at the end of this statement, so the size read next includes
    // all flushed bytes and a short write shows up as a mismatch.
    std::ofstream(file, std::ios::binary) << out;
    return std::filesystem::file_size(file) == out.size();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);
    size_t total = 0;
    for (const Clip& clip : Clips()) {
        Wave w = Normalise(clip.make(), clip.peak);
        std::filesystem::path file = dir / (std::string(clip.name) + ".wav");
        // Stops at the first failed clip; those written before it stay in the directory.
        if (!WriteWav(file, w)) {
            std::fprintf(stderr, "wavgen: could not write %s\n", file.c_str());
            return 1;
        }
        total += std::filesystem::file_size(file);
        std::printf("%-16s %6.3f s\n", clip.name, static_cast<double>(w.size()) / kRate);
    }
    std::printf("%zu bytes in all\n", total);
    return 0;
}
