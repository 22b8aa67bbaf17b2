/*
 * Scales the turn by frame time, so speed doesn't depend on frame rate.
 */
#include "examples/Spinner.h"

#include "platform/core/SceneNode.h"
#include "platform/core/Time.h"

namespace demo {

void Spinner::Update() { transform().Rotate(degreesPerSecond * engine::Time::deltaTime()); }

}  // namespace demo
