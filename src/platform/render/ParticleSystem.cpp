/*
 * Emits, moves and retires particles, with LateUpdate passing each frame's time to Simulate.
 * Simulate emits first and moves second, so a new particle already ages by the full step in which
 * it appears. Play, Stop and Clear go through ForEachSystem, so one call can drive a whole
 * subtree, while Simulate handles its own system alone. Bursts, steady emission and outside
 * callers all use Emit, which drops what exceeds maxParticles.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/SceneNode.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quat.h"

namespace engine {

namespace {
constexpr float kGravity = 9.81f;
}

template <class F>
void ParticleSystem::ForEachSystem(bool withChildren, F&& f) {
    if (!withChildren) {
        f(*this);
        return;
    }
    for (ParticleSystem* s : gameObject().GetComponentsInChildren<ParticleSystem>(true)) f(*s);
}

void ParticleSystem::Play(bool withChildren) {
    ForEachSystem(withChildren, [](ParticleSystem& s) { s.PlaySelf(); });
}

void ParticleSystem::PlaySelf() {
    playing_ = true;
    emitting_ = true;
    cycleTime_ = 0;
    emitCarry_ = 0;
    Emit(burstCount);
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
    ForEachSystem(withChildren, [clear](ParticleSystem& s) {
        s.playing_ = false;
        s.emitting_ = false;
        if (clear) s.particles_.clear();
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEachSystem(withChildren, [](ParticleSystem& s) { s.particles_.clear(); });
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count && particleCount() < maxParticles; ++i) EmitOne();
}

float ParticleSystem::NextRandom() {
    if (!seeded_) {
        // xorshift never leaves zero, so a zero seed needs a replacement. The seed is read at the
        // first draw; changing randomSeed afterwards has no effect.
        rng_ = randomSeed ? randomSeed : 0x9E3779B9u;
        seeded_ = true;
    }
    // xorshift32: small and fast; quality is ample for scattering sparks.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The top 24 bits fit a float exactly, so the largest result stays below 1.
    return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::EmitOne() {
    const float angle = std::clamp(shapeAngle, 0.0f, 180.0f) * Mathf::Deg2Rad;
    // Drawing the cosine evenly, not the angle, spreads directions evenly over the cap; at 60
    // degrees a draw of 0.5 gives 0.75.
    const float cosTheta = 1.0f - NextRandom() * (1.0f - std::cos(angle));
    const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    const float phi = NextRandom() * 2.0f * Mathf::kPi;
    const Vec3 local{sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta};
    Particle p;
    p.lifetime = startLifetime;
    p.size = startSize;
    p.color = startColor;
    if (worldSpace) {
        p.position = transform().position();
        p.velocity = transform().rotation() * local * startSpeed;
    } else {
        p.velocity = local * startSpeed;
    }
    particles_.push_back(p);
}

Vec3 ParticleSystem::WorldPosition(const Particle& p) const {
    return worldSpace ? p.position : transform().TransformPoint(p.position);
}

void ParticleSystem::Simulate(float dt) {
    if (dt < 0) return;
    if (emitting_) {
        float remaining = dt;
        // Walk cycle boundaries so a long frame still emits each cycle's burst.
        while (emitting_ && remaining > 0) {
            // In a looping system with duration 5, cycle time 4.9 and 0.3 s left, this takes 0.1,
            // then 0.2 in the next cycle.
            const float step = std::min(remaining, std::max(0.0f, duration - cycleTime_));
            // Fractions carry over: 10 per second at 0.016 s adds 0.16 a frame, so the seventh
            // frame reaches 1.12, emits one and keeps 0.12.
            emitCarry_ += rateOverTime * step;
            const int n = static_cast<int>(emitCarry_);
            emitCarry_ -= static_cast<float>(n);
            Emit(n);
            cycleTime_ += step;
            remaining -= step;
            if (cycleTime_ >= duration) {
                // A zero duration would give zero steps for ever, so it ends emission even when
                // looping.
                if (loop && duration > 0) {
                    cycleTime_ = 0;
                    Emit(burstCount);
                } else {
                    emitting_ = false;
                }
            }
        }
    }
    const Vec3 gravity = Vec3::down() * (kGravity * gravityModifier);
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::OnEnable() {
    // A system still playing when re-enabled carries on without a new burst.
    if (playOnAwake && !playing_) PlaySelf();
}

void ParticleSystem::LateUpdate() { Simulate(Time::deltaTime()); }

}  // namespace engine
