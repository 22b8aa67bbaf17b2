/*
 * Takes the angle from the game clock, not the previous angle, so no error builds up.
 */
#include "examples/Swayer.h"

#include <cmath>

#include "platform/core/SceneNode.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"

namespace demo {

void Swayer::Update() {
    const float phase = 2.0f * engine::Mathf::kPi * engine::Time::time() / periodSeconds;
    // With the defaults, 0.5 s gives the full 35 degrees.
    transform().SetLocalEulerAngles({0, 0, amplitudeDegrees * std::sin(phase)});
}

}  // namespace demo
