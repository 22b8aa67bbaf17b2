#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/render/Material.h"
#include "platform/render/Particle.h"

namespace engine {

// A simple emitter: while playing it emits particles from its node into a cone around the
// node's forward, and every frame it moves them (velocity, gravity) and retires the old ones,
// so a drawer can show billboards. Emission runs in cycles of `duration` seconds: a burst at
// the start of each cycle, then `rateOverTime` per second; a non-looping system stops emitting
// after one cycle and stops playing once its last particle has died.
//
// Randomness comes from the system's own seeded generator, so effects never shift the game's
// random sequence.
class ParticleSystem : public Component {
public:
    // Settings (content).
    float duration = 5.0f;  // seconds of one emission cycle
    bool loop = true;
    bool playOnAwake = true;     // starts playing when the object becomes active
    float startLifetime = 5.0f;  // seconds each particle lives
    float startSpeed = 5.0f;     // metres per second
    float startSize = 1.0f;
    Color startColor = Color::white();
    float gravityModifier = 0.0f;  // multiple of 9.81 m/s² downward
    float rateOverTime = 10.0f;    // particles per second while emitting
    int burstCount = 0;            // particles emitted at once when a cycle starts
    int maxParticles = 1000;
    float shapeAngle = 25.0f;  // half-angle of the emission cone, degrees; 180 emits all round
    bool worldSpace = true;    // false: particles move with the node
    uint32_t randomSeed = 1;
    std::shared_ptr<Material> material;  // what the billboards show

    // Play, Stop and Clear act on the systems of child objects too unless told otherwise.
    // Play while already playing restarts the cycle (with its burst) where the node now is.
    void Play(bool withChildren = true);
    // Stops emitting; live particles finish their lives unless clear is set.
    void Stop(bool withChildren = true, bool clear = false);
    void Clear(bool withChildren = true);  // removes every live particle
    void Emit(int count);                  // now, playing or not, up to maxParticles

    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    float time() const { return cycleTime_; }  // seconds into the current cycle
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    Vec3 WorldPosition(const Particle& p) const;

    // Advances emission and particles by dt seconds; the frame calls it after LateUpdate.
    void Simulate(float dt);

    void OnEnable() override;
    void LateUpdate() override;

private:
    template <class F>
    void ForEachSystem(bool withChildren, F&& f);
    void PlaySelf();
    void EmitOne();
    float NextRandom();  // [0, 1)

    std::vector<Particle> particles_;
    bool playing_ = false;
    bool emitting_ = false;
    float cycleTime_ = 0;
    float emitCarry_ = 0;
    uint32_t rng_ = 0;
    bool seeded_ = false;
};

}  // namespace engine
