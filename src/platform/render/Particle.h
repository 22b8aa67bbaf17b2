#pragma once
#include "platform/math/Color.h"
#include "platform/math/Vec3.h"

namespace engine {

// One live particle of a ParticleSystem, drawn as a camera-facing quad.
struct Particle {
    Vec3 position;       // world, or local to the system's node when it simulates in local space
    Vec3 velocity;       // metres per second, same space
    float age = 0;       // seconds since emission
    float lifetime = 1;  // seconds it lives in all
    float size = 1;      // world units across
    Color color = Color::white();

    float NormalizedAge() const { return lifetime > 0 ? age / lifetime : 1.0f; }
};

}  // namespace engine
