#pragma once

namespace engine {

// Tuning of a ragdoll's bodies and muscles; content can carry it on RagdollHandle::settings.
// Read when the ragdoll is built (drags, collisions) or at every step (muscles).
struct RagdollSettings {
    // The most a muscle at power 1 can turn its bone and what hangs on it, as an angular
    // acceleration of that load (rad/s²; its torque is power × strength × the load's inertia).
    // About 33 would hold a straight limb out level against gravity; the default keeps a falling
    // body's shape loosely without standing it up.
    float muscleStrength = 12.0f;
    float muscleSpeed = 8.0f;  // rad/s: the fastest a muscle turns its bone toward the pose
    // The torque (again per unit of load, rad/s²) with which every joint resists turning where
    // the muscle is weaker: what keeps a limp body from flailing and lets it settle.
    float jointFriction = 2.0f;
    // How many solver passes the joints get each step (the world's default is 10) and how much of
    // a joint's error each pass corrects: a light foot under a heavy body otherwise lets its joint
    // open and its limits slip. A joint between two bodies whose masses differ lopsidedMass times
    // or more (the light neck between the chest and the head) converges slowest; it takes
    // lopsidedIterations. The passes are most of the cost of a falling body.
    int jointIterations = 12;
    float lopsidedMass = 5;
    int lopsidedIterations = 20;
    float jointErp = 0.8f;
    // Leave out of each step's solve the joint limits no bone can reach in it (false keeps them
    // all in, as a plain Bullet world would).
    bool trimLimits = true;
    float boneDrag = 0.0f;         // Rigidbody drag of every bone
    float boneAngularDrag = 0.5f;  // Rigidbody angular drag of every bone
    bool selfCollision = false;    // false: the bones of one ragdoll never touch each other
    // Resistance to rolling and spinning on what a bone lies on, metres of lever (Bullet's rolling
    // friction): without it a round head or limb rolls on for seconds.
    float rollingFriction = 0.05f;
    // A falling body whose free bones all stay within restDrift metres of where they were, or
    // all move slower than restSpeed m/s, for restTime seconds is put to sleep (Bullet's own
    // sleeping rarely takes a jointed body).
    float restDrift = 0.03f;
    float restSpeed = 0.25f;
    float restTime = 0.4f;
};

}  // namespace engine
