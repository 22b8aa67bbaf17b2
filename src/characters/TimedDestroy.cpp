/*
 * Schedules the removal in Start, so lifetime must be set before then.
 */
#include "characters/TimedDestroy.h"

#include "platform/core/World.h"

void TimedDestroy::Start() { engine::Destroy(&gameObject(), lifetime); }
