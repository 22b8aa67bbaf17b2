/*
 * Turns linear progress into eased progress with pure functions that share no state. EaseValue
 * settles both ends itself and passes only values strictly between 0 and 1 to Interior, which
 * holds one formula per ease. Most in-out eases are built by InOut from their in curve, and the
 * bounces all come from OutBounce.
 */
#include "platform/tween/Ease.h"

#include <cmath>

#include "platform/math/Mathf.h"

namespace engine {
namespace {

constexpr float kPi = Mathf::kPi;
constexpr float kBack = 1.70158f;  // the classic 10% overshoot
constexpr float kBackInOut = kBack * 1.525f;
constexpr float kElastic = 2 * kPi / 3;  // a period of 0.3
constexpr float kElasticInOut = 2 * kPi / 4.5f;

// Float parameters make a call such as Pow(1 - t, 3) use the float overload; std::pow with an int
// exponent would compute in double.
float Pow(float base, float exponent) { return std::pow(base, exponent); }

// Four parabolas, each shifted to the middle of its arc and lifted so that neighbours meet at 1.
// For t = 0.5 the second applies: 0.5 - 0.5455 = -0.0455, squared times 7.5625 is 0.0156, plus
// 0.75 gives 0.7656.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// In-out from an in curve: the in curve on the first half, its mirror on the second.
template <class F>
float InOut(float t, F in) {
    // The halves meet only if in(1) is 1. With x * x, 0.25 gives 0.125 and 0.75 gives 0.875.
    return t < 0.5f ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
}

float Interior(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine: return std::sin(t * kPi / 2);
        case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad: return InOut(t, [](float x) { return x * x; });
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: return 1 - Pow(1 - t, 3);
        case Ease::InOutCubic: return InOut(t, [](float x) { return x * x * x; });
        case Ease::InQuart: return t * t * t * t;
        case Ease::OutQuart: return 1 - Pow(1 - t, 4);
        case Ease::InOutQuart: return InOut(t, [](float x) { return x * x * x * x; });
        // At t = 0 this would be 2^-10, about 0.001 and not 0, so it relies on EaseValue for the
        // exact end.
        case Ease::InExpo: return Pow(2, 10 * t - 10);
        case Ease::OutExpo: return 1 - Pow(2, -10 * t);
        case Ease::InOutExpo: return InOut(t, [](float x) { return Pow(2, 10 * x - 10); });
        case Ease::InBack: return (kBack + 1) * t * t * t - kBack * t * t;
        case Ease::OutBack: return 1 + (kBack + 1) * Pow(t - 1, 3) + kBack * Pow(t - 1, 2);
        case Ease::InOutBack:
            return InOut(t, [](float x) { return (kBackInOut + 1) * x * x * x - kBackInOut * x * x; });
        // At t = 1 the sine's argument is -0.75 * kElastic, or -pi/2, which brings the curve to 1.
        case Ease::InElastic: return -Pow(2, 10 * t - 10) * std::sin((10 * t - 10.75f) * kElastic);
        case Ease::OutElastic: return Pow(2, -10 * t) * std::sin((10 * t - 0.75f) * kElastic) + 1;
        case Ease::InOutElastic:
            return InOut(t,
                         [](float x) { return -Pow(2, 10 * x - 10) * std::sin((10 * x - 11.125f) * kElasticInOut); });
        case Ease::InBounce: return 1 - OutBounce(1 - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce: return InOut(t, [](float x) { return 1 - OutBounce(1 - x); });
    }
    return t;
}

}  // namespace

// The negated comparison also sends NaN to 0.
float EaseValue(Ease ease, float t) {
    // The ends are exact so a finished tween lands on its end value to the bit.
    if (!(t > 0)) return 0;
    if (t >= 1) return 1;
    return Interior(ease, t);
}

}  // namespace engine
