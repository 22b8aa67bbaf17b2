/*
 * Starts and stops sounds on the engine's audio backend and remembers each as a voice paired with
 * the backend generation it began on. Play keeps one main sound, while one-shots gather in a list
 * beside it; both go through StartVoice, and Sounding decides whether a remembered voice still
 * counts.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace engine {

AudioSystem& AudioSource::System() const { return world().engine().GetSystem<AudioSystem>(); }

// The generation is compared first because a voice number means something only to the backend that
// issued it: after a swap, an old voice 3 could match an unrelated sound.
bool AudioSource::Sounding(const Started& started) const {
    AudioSystem& system = System();
    return started.generation == system.generation() && system.backend().IsPlaying(started.voice);
}

bool AudioSource::CanPlay(const char* operation) const {
    if (isActiveAndEnabled()) return true;
    Log::Warning(std::string("AudioSource on '") + gameObject().name + "': " + operation +
                 " on a disabled or inactive source plays nothing");
    return false;
}

AudioVoice AudioSource::StartVoice(const std::shared_ptr<const AudioClip>& what, float scale, bool oneShot) {
    AudioSystem& system = System();
    if (sourceId_ == 0) sourceId_ = system.NewSourceId();
    AudioVoiceRequest request;
    request.clip = what;
    request.sourceId = sourceId_;
    request.sourceName = gameObject().name;
    // Only the source's volume is capped at 1. A volume of 1.5 with scale 0.5 gives 0.5, a
    // negative scale gives 0, and volume 0.5 with scale 3 passes 1.5 to the backend.
    request.volume = std::clamp(volume, 0.f, 1.f) * std::max(scale, 0.f);
    request.loop = !oneShot && loop;
    request.oneShot = oneShot;
    return system.backend().Play(request);
}

void AudioSource::Play() {
    if (!CanPlay("Play")) return;
    if (main_ && Sounding(*main_)) System().backend().Stop(main_->voice);
    main_.reset();
    if (clip) main_ = Started{StartVoice(clip, 1, false), System().generation()};
}

void AudioSource::Stop() {
    if (!world().engine().FindSystem<AudioSystem>()) return;  // nothing was ever played
    if (main_ && Sounding(*main_)) System().backend().Stop(main_->voice);
    for (const Started& s : oneShots_)
        if (Sounding(s)) System().backend().Stop(s.voice);
    main_.reset();
    oneShots_.clear();
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale) {
    if (!oneShot) {
        Log::Warning("AudioSource on '" + gameObject().name + "': PlayOneShot was given no clip");
        return;
    }
    if (!CanPlay("PlayOneShot")) return;
    // Ended one-shots are dropped before the new one is added, so the list doesn't grow with every
    // shot.
    std::erase_if(oneShots_, [this](const Started& s) { return !Sounding(s); });
    oneShots_.push_back({StartVoice(oneShot, volumeScale, true), System().generation()});
}

bool AudioSource::isPlaying() const {
    if (main_ && Sounding(*main_)) return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(), [this](const Started& s) { return Sounding(s); });
}

}  // namespace engine
