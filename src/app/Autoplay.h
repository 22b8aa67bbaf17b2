#pragma once
#include <cstdint>
#include <vector>

#include "app/MenuPlay.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"

namespace engine {
class Camera;
class GameObject;
class ScriptedPointer;
class ConsentDialog;
class RagdollHandle;
}  // namespace engine
class CharacterStates;
class WeaponsManager;

// A finger that plays the menus first (MenuPlay: it waits out the HUD's sequence, unlocks a
// chapter by an ad and picks its chapter, visits the settings once, follows the shop tutorial,
// shops, takes or skips offers, and taps what a panel needs), then the equipped
// weapon: when the rig stands at a stop, it picks a living
// character of the stage at random and plays it as a player would with that weapon:
// - rope weapons and the whip: land on one of its bones, drag up and to a side for a moment and
//   let go (the whip's finger waits on the bone until the lash has landed);
// - punch and slime gun: hold on a bone a moment to aim, and let go;
// - freezing hand: hold on a standing character until it freezes, let go, then touch its statue.
// Then it waits for the blow to settle. It reads the scene (level, stage, states, bones, statues,
// camera, the weapon held) but acts only through the scripted pointer, as a player's finger
// would; it never calls the game. Its choices come from its own generator, so they do not
// disturb the game's random numbers.
class Autoplay {
public:
    static constexpr int kDragFrames = 18;         // finger down, moving
    static constexpr int kStrikeFrames = 14;       // whip: finger still on the bone until the lash lands
    static constexpr int kAimFrames = 8;           // punch, slime gun: finger held on the aimed bone
    static constexpr int kFreezeFrames = 12;       // freezing hand: held on a standing character
    static constexpr int kShatterFrames = 3;       // freezing hand: the touch on a statue
    static constexpr int kSettleFrames = 24;       // after a release, before the next look
    static constexpr int kThrowSettleFrames = 40;  // punch and slime gun: the arm back, the ball landed
    static constexpr int kLookEvery = 4;           // frames between looks while nobody is in reach
    static constexpr float kDragUp = 260;          // pixels the finger travels up
    static constexpr float kDragAside = 160;       // at most this far left or right
    static constexpr float kScreenMargin = 8;      // pixels: points closer to the edge are not used
    static constexpr int kAdTapWait = 12;          // frames after tapping an ad's close button
    static constexpr int kAdReactionFrames = 30;   // from the close button's turn to the tap

    // How a weapon is played.
    enum class Style { Drag, Whip, AimRelease, FreezeShatter };

    // Without `playMenus` the finger only plays the characters (a held drag's landing finder).
    Autoplay(engine::ScriptedPointer& pointer, uint32_t seed, bool playMenus = true);

    // Call before each frame: queues what the finger does in it.
    void BeforeFrame();

    int presses() const { return presses_; }
    const MenuPlay& menus() const { return menus_; }
    int adCloses() const { return adCloses_; }  // taps on an ad's close button
    int consentAnswers() const { return consentAnswers_; }

private:
    enum class Phase { Looking, Holding, Dragging, Settling };

    bool WatchAd();
    void AnswerConsent(const engine::ConsentDialog& dialog);
    void Look();
    void Hold();
    void Drag();
    void Release(int settleFrames);
    Style CurrentStyle();
    // Screen points (pixels) of the bones of the stage's living characters that the camera sees,
    // one list per character; with `standingOnly`, frozen ones are left out.
    std::vector<std::vector<engine::Vec2>> Targets(bool standingOnly) const;
    // Screen points of the ice statues of the stage that the camera sees.
    std::vector<engine::Vec2> Statues() const;
    static std::vector<engine::Vec2> VisibleBones(const engine::RagdollHandle& ragdoll);
    static bool InSight(const engine::Camera& camera, engine::Vec2 screenPoint, const engine::RagdollHandle& ragdoll);
    static bool OnScreen(const engine::Camera& camera, engine::Vec3 world, engine::Vec2& screen);
    uint32_t Next();  // xorshift32
    float Unit() { return static_cast<float>(Next() % 10001u) / 10000.0f; }

    engine::ScriptedPointer& pointer_;
    MenuPlay menus_;
    bool playMenus_;
    uint32_t state_;
    Phase phase_ = Phase::Looking;
    Style style_ = Style::Drag;
    int frame_ = 0;
    int holdFrames_ = 0;  // Holding: frames the finger stays where it landed
    int settleFrames_ = kSettleFrames;
    bool dragAfterHold_ = false;
    engine::Vec2 from_, to_;
    int presses_ = 0;
    int adCloses_ = 0;
    int consentAnswers_ = 0;
    int adTapWait_ = 0;
    int adReaction_ = kAdReactionFrames;
    engine::Ref<WeaponsManager> weapons_;
};
