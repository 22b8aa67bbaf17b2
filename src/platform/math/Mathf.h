#pragma once

// Scalar helpers shared by every engine and game folder. Angles are in degrees unless a name
// says otherwise; every function is pure and never logs.
namespace engine::Mathf {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float Deg2Rad = kPi / 180.0f;  // multiply degrees by this to get radians
inline constexpr float Rad2Deg = 180.0f / kPi;  // multiply radians by this to get degrees
// Tolerance below which a float difference counts as nothing (also the floor of Approximately).
inline constexpr float Epsilon = 1e-6f;

float Clamp(float value, float min, float max);  // expects min <= max
int Clamp(int value, int min, int max);
float Clamp01(float value);
float Lerp(float a, float b, float t);  // t clamped to [0,1]
float LerpUnclamped(float a, float b, float t);
float InverseLerp(float a, float b, float value);                     // clamped to [0,1]; 0 when a == b
float MoveTowards(float current, float target, float maxDelta);       // never overshoots target
float Repeat(float t, float length);                                  // wraps t into [0, length)
float PingPong(float t, float length);                                // 0 → length → 0 → ...
float DeltaAngle(float current, float target);                        // shortest signed turn, (-180, 180]
float NormalizeAngle(float degrees);                                  // same angle in (-180, 180]
float MoveTowardsAngle(float current, float target, float maxDelta);  // along the short way
float LerpAngle(float a, float b, float t);                           // t clamped, along the short way
bool Approximately(float a, float b);                                 // relative 1e-6, absolute Epsilon
float Sign(float value);                                              // 1 for value >= 0 (so 0 gives 1), else -1
float SmoothStep(float from, float to, float t);                      // Hermite ease from → to, t clamped

}  // namespace engine::Mathf
