/*
 * Plays audio clips through SDL_mixer. Open starts the device and records its real format; Play
 * converts a clip to that format on first use, caches the result and starts it on a free channel.
 * Callers hold voice numbers instead of channels, and channelVoice_ maps them back, so a voice
 * whose channel was reused is no longer found. Converted sample memory belongs to clips_ and must
 * stay in place while a channel plays it.
 */
#include "platform/desktop/MixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace engine {

namespace {

constexpr int kRate = 48000;
constexpr int kChunkFrames = 1024;  // about 21 ms of latency at 48 kHz

// Samples are in the machine's own byte order, hence the SYS formats. Anything but Int16 is read
// as float, here and in SourceData.
SDL_AudioFormat SourceFormat(const AudioClip& clip) {
    return clip.format() == AudioClip::SampleFormat::Int16 ? AUDIO_S16SYS : AUDIO_F32SYS;
}

const void* SourceData(const AudioClip& clip, size_t& bytes) {
    if (clip.format() == AudioClip::SampleFormat::Int16) {
        bytes = clip.samples16().size() * sizeof(int16_t);
        return clip.samples16().data();
    }
    bytes = clip.samplesFloat().size() * sizeof(float);
    return clip.samplesFloat().data();
}

}  // namespace

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("Audio: no audio device (") + SDL_GetError() +
                     "); sounds are recorded, not heard. SDL_AUDIODRIVER=dummy runs without a sound card");
        return nullptr;
    }
    if (Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, kChunkFrames) != 0) {
        Log::Warning(std::string("Audio: the mixer cannot open the device (") + Mix_GetError() +
                     "); sounds are recorded, not heard");
        // Balances the successful init above, since no object exists whose destructor would do it.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int rate = 0, channels = 0;
    Uint16 format = 0;
    // The device may have opened with other values than requested; ChunkFor converts to what is
    // reported here.
    Mix_QuerySpec(&rate, &format, &channels);
    Mix_AllocateChannels(kChannels);
    Log::Info("Audio: " + std::string(SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?") + " device at " +
              std::to_string(rate) + " Hz, " + std::to_string(channels) + " channels");
    return std::unique_ptr<MixerAudioBackend>(new MixerAudioBackend(rate, format, channels));
}

bool MixerAudioBackend::Install(Engine& engine) {
    auto mixer = Open();
    // On failure the engine keeps the backend it already had.
    if (!mixer) return false;
    engine.GetSystem<AudioSystem>().SetBackend(std::move(mixer));
    return true;
}

MixerAudioBackend::~MixerAudioBackend() {
    // Order matters: channels stop before their chunks are freed, chunks go before the mixer
    // closes, and the audio subsystem quits last. The sample bytes are released with clips_ after
    // this body.
    Mix_HaltChannel(-1);
    for (const auto& c : clips_) Mix_FreeChunk(c->chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

MixerAudioBackend::Converted* MixerAudioBackend::ChunkFor(const std::shared_ptr<const AudioClip>& clip) {
    // An expired entry locks to null and so cannot match the clip asked for, even if a new clip
    // sits at an old address.
    for (const auto& c : clips_)
        if (c->clip.lock() == clip) return c.get();
    size_t bytes = 0;
    const void* data = SourceData(*clip, bytes);
    SDL_AudioCVT cvt;
    // Negative means the conversion is impossible, 0 that the samples already fit the device, and
    // positive that SDL_ConvertAudio has to run.
    const int build = SDL_BuildAudioCVT(&cvt, SourceFormat(*clip), static_cast<Uint8>(clip->channels()),
                                        clip->sampleRate(), format_, static_cast<Uint8>(channels_), rate_);
    if (build < 0 || bytes == 0) {
        Log::Error("Audio: clip \"" + clip->name() + "\" (" + std::to_string(clip->channels()) + " channels at " +
                   std::to_string(clip->sampleRate()) + " Hz) cannot be played on the device: " +
                   (bytes == 0 ? std::string("it has no samples") : std::string(SDL_GetError())));
        return nullptr;
    }
    auto converted = std::make_unique<Converted>();
    converted->clip = clip;
    // SDL converts in place, so the buffer must hold the largest intermediate size, len_mult times
    // the input. With 1000 bytes and a len_mult of 4 it gets 4000, though the result in len_cvt
    // may be shorter.
    converted->bytes.resize(bytes * static_cast<size_t>(build > 0 ? cvt.len_mult : 1));
    std::memcpy(converted->bytes.data(), data, bytes);
    size_t length = bytes;
    if (build > 0) {
        cvt.buf = converted->bytes.data();
        cvt.len = static_cast<int>(bytes);
        SDL_ConvertAudio(&cvt);
        length = static_cast<size_t>(cvt.len_cvt);
    }
    // The chunk points into bytes without copying, so that vector must not be resized while the
    // chunk exists. Moving the unique_ptr into clips_ leaves the buffer where it is.
    converted->chunk = Mix_QuickLoad_RAW(converted->bytes.data(), static_cast<Uint32>(length));
    clips_.push_back(std::move(converted));
    return clips_.back().get();
}

// Clips that are gone and sound on no channel give their memory back (the mixer plays from
// this backend's own copy, so a sound outlives its clip).
void MixerAudioBackend::ReleaseUnusedClips() {
    std::set<const Mix_Chunk*> sounding;
    // A channel still reports its last chunk after it finishes, so only channels that are playing
    // count.
    for (int c = 0; c < kChannels; ++c)
        if (Mix_Playing(c)) sounding.insert(Mix_GetChunk(c));
    std::erase_if(clips_, [&](const std::unique_ptr<Converted>& c) {
        if (!c->clip.expired() || sounding.count(c->chunk)) return false;
        Mix_FreeChunk(c->chunk);
        return true;
    });
}

AudioVoice MixerAudioBackend::Play(const AudioVoiceRequest& request) {
    if (!request.clip) return 0;
    // Runs on each play request, so memory of vanished clips is reclaimed here rather than by a
    // timer.
    ReleaseUnusedClips();
    Converted* converted = ChunkFor(request.clip);
    if (!converted || !converted->chunk) return 0;
    // The first -1 asks for any free channel. The last argument counts repeats: -1 loops without
    // end, 0 plays once.
    const int channel = Mix_PlayChannel(-1, converted->chunk, request.loop ? -1 : 0);
    if (channel < 0 || channel >= kChannels) {
        // Warns only the first time, so a busy scene does not fill the log; later sounds are
        // dropped quietly.
        if (!warnedBusy_)
            Log::Warning("Audio: all " + std::to_string(kChannels) + " mixer channels busy; \"" + request.clip->name() +
                         "\" on " + request.sourceName + " is not heard");
        warnedBusy_ = true;
        return 0;
    }
    // Set on each play because a channel keeps the volume of its previous sound. The 0 to 1 range
    // maps to 0 to 128, so 0.5 becomes 64.
    Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(request.volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    const AudioVoice voice = next_++;
    // Overwrites the voice that used this channel before. If voice 5 ended on channel 2 and voice
    // 9 starts there, Stop(5) finds no channel and cannot cut off voice 9.
    channelVoice_[static_cast<size_t>(channel)] = voice;
    return voice;
}

int MixerAudioBackend::ChannelOf(AudioVoice voice) const {
    // 0 marks an empty slot in channelVoice_, so searching for it would return an unused channel.
    if (voice == 0) return -1;
    const auto it = std::find(channelVoice_.begin(), channelVoice_.end(), voice);
    return it == channelVoice_.end() ? -1 : static_cast<int>(it - channelVoice_.begin());
}

void MixerAudioBackend::Stop(AudioVoice voice) {
    const int channel = ChannelOf(voice);
    if (channel < 0) return;
    Mix_HaltChannel(channel);
    channelVoice_[static_cast<size_t>(channel)] = 0;
}

bool MixerAudioBackend::IsPlaying(AudioVoice voice) const {
    const int channel = ChannelOf(voice);
    // A voice that ends by itself keeps its slot until the channel is reused, so the mixer has to
    // be asked as well.
    return channel >= 0 && Mix_Playing(channel) != 0;
}

}  // namespace engine
