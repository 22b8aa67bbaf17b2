#pragma once
#include "platform/core/Component.h"

namespace engine {
class GameObject;
class Text;
class World;
}  // namespace engine

// The ad service's waiting overlay: a dimmed screen with a turning hourglass and a line, shown
// while a requested ad is being prepared or is on screen. Made hidden; the ad service shows and
// hides it. It turns in real time, since it is up while the game stands still.
class AdSpinner : public engine::Behaviour {
public:
    static constexpr int kSortingOrder = 29000;  // over the game's screens, under the ad views

    static engine::GameObject* Make(engine::World& world);

    void Update() override;

private:
    engine::Text* glyph_ = nullptr;
    float turn_ = 0;
};
