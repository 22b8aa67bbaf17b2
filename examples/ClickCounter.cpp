/*
 * Answers a button click with a log line, a new count on the label, a sound and a haptic pulse,
 * and makes the sound's samples in code; a missing label, text, source or sound skips just its own
 * part.
 */
#include "examples/ClickCounter.h"

#include <cmath>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/haptics/HapticsSystem.h"
#include "platform/math/Mathf.h"
#include "platform/ui/Text.h"

namespace demo {

// The count rises first, so the log and the label both show the new number.
void ClickCounter::OnClick() {
    ++clicks;
    engine::Log::Info("Demo: button clicked (" + std::to_string(clicks) + ")");
    if (label)
        if (auto* text = label->GetComponent<engine::Text>()) text->SetText("开始 ×" + std::to_string(clicks));
    if (auto* source = GetComponent<engine::AudioSource>(); source && sound) source->PlayOneShot(sound);
    world().engine().GetSystem<engine::HapticsSystem>().Play(engine::HapticPulse::MediumImpact);
}

// The length is truncated to whole frames: 0.12 s at 48,000 Hz gives 5,760 mono samples. The peak
// of 12,000 stays well inside the 16-bit range.
std::shared_ptr<const engine::AudioClip> ClickCounter::Blip(float hertz, float seconds) {
    constexpr int rate = 48000;
    const int frames = static_cast<int>(seconds * rate);
    std::vector<int16_t> samples(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        const float t = static_cast<float>(i) / rate;
        const float envelope =
            1.0f - static_cast<float>(i) / static_cast<float>(frames);  // fades, so it ends without a click
        samples[static_cast<size_t>(i)] =
            static_cast<int16_t>(12000.0f * envelope * std::sin(2.0f * engine::Mathf::kPi * hertz * t));
    }
    return std::make_shared<engine::AudioClip>("Blip", rate, 1, std::move(samples));
}

}  // namespace demo
