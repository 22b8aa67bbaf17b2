#pragma once

namespace engine {

// Whether a ray or overlap query sees trigger colliders.
enum class QueryTriggerInteraction {
    UseGlobal,  // Physics::queriesHitTriggers() decides (off unless the game turns it on)
    Ignore,
    Collide,
};

}  // namespace engine
