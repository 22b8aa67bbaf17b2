#pragma once
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class AudioClip;
}

namespace demo {

// Counts a button's clicks on a label, with a click sound (from an AudioSource on the same
// object) and a haptic pulse, so a tap visibly and audibly lands.
class ClickCounter : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> label;  // has the Text
    std::shared_ptr<const engine::AudioClip> sound;
    int clicks = 0;
    void OnClick();

    // A short sine blip, made in code so the demo needs no files.
    static std::shared_ptr<const engine::AudioClip> Blip(float hertz = 880, float seconds = 0.12f);
};

}  // namespace demo
