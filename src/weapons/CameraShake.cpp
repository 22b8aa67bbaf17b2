/*
 * Shakes the object it sits on by offsetting its local position at random around a rest position.
 * OnEnable records that position and subscribes to the shake event; each trigger starts a routine
 * that puts the position back when it ends. _running counts the active routines so that OnDisable
 * knows whether there is a shake to undo.
 */
#include "weapons/CameraShake.h"

#include "common/EventManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"

namespace {
// TriggerShake is overloaded, and this pointer type picks the version without arguments for both
// Subscribe and Unsubscribe.
constexpr void (CameraShake::*kShakeHandler)() = &CameraShake::TriggerShake;
}

void CameraShake::OnEnable() {
    originalPosition = transform().localPosition();
    EventManager::CameraEvents::ShakeCamera.Subscribe(this, kShakeHandler);
}

void CameraShake::OnDisable() {
    EventManager::CameraEvents::ShakeCamera.Unsubscribe(this, kShakeHandler);
    if (_running == 0) return;
    // Stopped routines never reach their closing lines, so the count and the position are reset
    // here instead.
    StopAllRoutines();
    _running = 0;
    transform().SetLocalPosition(originalPosition);
}

void CameraShake::TriggerShake() { TriggerShake(duration, magnitude, reduceFactor); }

void CameraShake::TriggerShake(float shakeDuration, float shakeMagnitude, float shakeReduceFactor) {
    StartRoutine(Shake(shakeDuration, shakeMagnitude, shakeReduceFactor));
}

// These calls do not wait for one another, so the three shakes overlap.
void CameraShake::ExampleUsage() {
    TriggerShake(0.25f, 0.1f, 0.5f);
    TriggerShake(0.3f, 0.2f, 0.5f);
    TriggerShake(0.5f, 0.3f, 0.3f);
}

engine::Routine CameraShake::Shake(float d, float m, float r) {
    ++_running;
    engine::SceneNode& node = transform();
    float t = 0;
    while (t < d) {
        const float a = engine::Random::Range(-1.0f, 1.0f);
        const float b = engine::Random::Range(-1.0f, 1.0f);
        // The offset is added to the rest position, not the current one, so the steps do not add
        // up to a drift.
        node.SetLocalPosition(originalPosition + engine::Vec3(a * m, b * m, 0));
        // The decay share grows with elapsed time: with d = 0.5, r = 0.5 and t = 0.25, k is 0.25
        // and a magnitude of 0.1 drops to 0.075. It is applied once per frame.
        const float k = engine::Mathf::Clamp01(t / d * r);
        m += (0 - m) * k;
        t += engine::Time::deltaTime();
        co_await engine::NextFrame{};
    }
    node.SetLocalPosition(originalPosition);
    --_running;
}
