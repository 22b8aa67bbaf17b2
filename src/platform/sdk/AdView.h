#pragma once
#include <functional>
#include <string>

#include "platform/core/Component.h"

namespace engine {

class Button;
class Text;
class World;

// What a simulated ad network draws for a full-screen ad: a panel over the game's canvas with
// the ad's kind, a count-down and a close button that works once the count-down is over (a
// rewarded ad then has its "Reward earned" moment). The simulated viewer closes it a little after the
// count-down, or half-way through a rewarded ad when the profile says so; the close button closes
// it at once. Counts real time, since the game stands still under it.
class AdView : public Behaviour {
public:
    enum class Kind { Interstitial, Rewarded, AppOpen };
    static constexpr int kSortingOrder = 31000;

    struct Script {
        Kind kind = Kind::Interstitial;
        float seconds = 5;               // the count-down
        float viewerClosesAfter = 1;     // after the count-down, the viewer's own close
        bool viewerClosesEarly = false;  // a rewarded ad is left half-way
        std::string network;             // who served it, as shown
    };

    // The panel, on its own persistent canvas. `onReward` runs at the reward moment of a rewarded
    // ad, `onClosed` once when it closes (then the panel goes).
    static AdView* Open(World& world, const Script& script, std::function<void()> onReward,
                        std::function<void()> onClosed);
    static const char* KindName(Kind kind);  // "Interstitial ad", "Rewarded ad", "App-open ad"

    void Close();  // by the close button, or the viewer

    Kind kind() const { return script_.kind; }
    float remaining() const { return remaining_; }
    bool rewardEarned() const { return rewardEarned_; }
    bool closed() const { return closed_; }
    Button* closeButton() const { return closeButton_; }  // interactable once it may be clicked

    void Update() override;

private:
    void Build();
    void EndCountDown();

    Script script_;
    std::function<void()> onReward_, onClosed_;
    float remaining_ = 0;
    float sinceEnd_ = 0;
    bool counting_ = true;
    bool rewardEarned_ = false;
    bool closed_ = false;
    Text* countDown_ = nullptr;
    Text* rewardLine_ = nullptr;
    Button* closeButton_ = nullptr;
};

}  // namespace engine
