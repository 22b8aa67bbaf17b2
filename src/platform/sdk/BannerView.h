#pragma once
#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/math/Color.h"

namespace engine {

class Button;
class World;

// What a simulated ad network draws for a banner: a strip along the bottom of the screen over the
// game's canvas, in the background colour the game set. Clicking it is a banner click.
class BannerView : public Behaviour {
public:
    static constexpr int kSortingOrder = 30000;
    static constexpr float kHeight = 110;  // canvas units of a 720 × 1280 layout

    static BannerView* Open(World& world, const std::string& network, Color background, std::function<void()> onClick);
    void Close();

    Button* strip() const { return strip_; }

private:
    Button* strip_ = nullptr;
};

}  // namespace engine
