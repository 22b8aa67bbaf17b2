#pragma once
#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/math/Vec3.h"

// A short jitter of the camera's local x and y that dies down and ends exactly where it
// started, at every CameraEvents.ShakeCamera. Shakes that overlap run side by side; the first
// to end puts the camera back at rest and the others go on from there.
class CameraShake : public engine::Behaviour {
public:
    float duration = 0.25f;         // seconds
    float magnitude = 0.1f;         // first jitter amplitude, local units
    float reduceFactor = 0.5f;      // how fast the amplitude dies down
    engine::Vec3 originalPosition;  // the local rest position, taken at every enable

    // A shake with the authored settings; the hub's ShakeCamera calls it.
    void TriggerShake();
    // A shake with these settings. Each frame the offset is (a, b, 0) × m with a, b drawn from
    // [-1, 1] (engine::Random), then m loses the fraction clamp(t / duration × reduceFactor, 0, 1).
    void TriggerShake(float shakeDuration, float shakeMagnitude, float shakeReduceFactor);
    // Three shakes at once: (0.25, 0.1, 0.5), (0.3, 0.2, 0.5) and (0.5, 0.3, 0.3). Nothing calls it.
    void ExampleUsage();
    int runningShakes() const { return _running; }

    void OnEnable() override;
    // Also ends shakes still running (routines stop with the object), back at rest, so the next
    // enable does not take a jittered place as its rest.
    void OnDisable() override;

private:
    engine::Routine Shake(float d, float m, float r);

    int _running = 0;
};
