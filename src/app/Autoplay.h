#pragma once
#include <cstdint>
#include <vector>

#include "platform/math/Vec2.h"

namespace engine {
class Camera;
class ScriptedPointer;
class ConsentDialog;
class RagdollHandle;
}  // namespace engine

// A finger that plays the rope weapons: when the rig stands at a stop, it picks a living
// character of the stage at random, lands on the screen position of one of its bones, drags
// up and to a side for a moment and lets go, then waits for the throw to settle. It reads the
// scene (level, stage, states, bones, camera) but acts only through the scripted pointer, as a
// player's finger would; it never calls the game. Its choices come from its own generator, so
// they do not disturb the game's random numbers.
class Autoplay {
public:
    static constexpr int kDragFrames = 18;     // finger down, moving
    static constexpr int kSettleFrames = 24;   // after a release, before the next look
    static constexpr int kLookEvery = 4;       // frames between looks while nobody is in reach
    static constexpr float kDragUp = 260;      // pixels the finger travels up
    static constexpr float kDragAside = 160;   // at most this far left or right
    static constexpr float kScreenMargin = 8;  // pixels: points closer to the edge are not used
    static constexpr int kAdTapWait = 12;      // frames after tapping an ad's close button
    static constexpr int kAdReactionFrames = 30;  // from the close button's turn to the tap

    Autoplay(engine::ScriptedPointer& pointer, uint32_t seed);

    // Call before each frame: queues what the finger does in it.
    void BeforeFrame();

    int presses() const { return presses_; }
    int adCloses() const { return adCloses_; }  // taps on an ad's close button
    int consentAnswers() const { return consentAnswers_; }

private:
    enum class Phase { Looking, Dragging, Settling };

    bool WatchAd();
    void AnswerConsent(const engine::ConsentDialog& dialog);
    void Look();
    void Drag();
    // Screen points (pixels) of the bones of the stage's living characters that the camera sees,
    // one list per character.
    std::vector<std::vector<engine::Vec2>> Targets() const;
    static std::vector<engine::Vec2> VisibleBones(const engine::RagdollHandle& ragdoll);
    static bool InSight(const engine::Camera& camera, engine::Vec2 screenPoint, const engine::RagdollHandle& ragdoll);
    uint32_t Next();               // xorshift32
    float Unit() { return static_cast<float>(Next() % 10001u) / 10000.0f; }

    engine::ScriptedPointer& pointer_;
    uint32_t state_;
    Phase phase_ = Phase::Looking;
    int frame_ = 0;
    engine::Vec2 from_, to_;
    int presses_ = 0;
    int adCloses_ = 0;
    int consentAnswers_ = 0;
    int adTapWait_ = 0;
    int adReaction_ = kAdReactionFrames;
};
