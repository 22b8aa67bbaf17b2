/*
 * Works out a particle burst from its age alone. Play fixes the directions and sets the age to 0,
 * Update advances it until the duration is reached, and Positions computes every point afresh from
 * the age, origin and target.
 */
#include "platform/ui/UiParticles.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/ui/RectNode.h"

namespace engine {

namespace {

// The burst's shape repeats from play to play and leaves the game's Random alone.
Vec2 Direction(int index, int count) {
    const float angle = 6.2831853f * (static_cast<float>(index) + 0.37f) / static_cast<float>(count);
    // The fractional part scatters the reach between 0.55 and 1: index 1 gives 0.828, index 2
    // gives 0.656.
    const float reach = 0.55f + 0.45f * std::fmod(static_cast<float>(index) * 0.618034f, 1.0f);
    return {std::cos(angle) * reach, std::sin(angle) * reach};
}

float EaseOut(float t) { return 1 - (1 - t) * (1 - t); }
float EaseIn(float t) { return t * t; }

}  // namespace

UiParticles::UiParticles() : Graphic(Color{1.0f, 0.82f, 0.25f, 1}) { SetRaycastTarget(false); }

void UiParticles::SetCount(int count) {
    if (count < 1 || count > 64) {
        Log::Error("UiParticles \"" + gameObject().name + "\": count " + std::to_string(count) +
                   " is outside 1..64; keeping " + std::to_string(count_));
        return;
    }
    count_ = count;
}

void UiParticles::SetDuration(float seconds) {
    // Also refuses NaN. Positions divides by the duration, so it must stay above 0.
    if (!(seconds > 0)) {
        Log::Error("UiParticles \"" + gameObject().name + "\": duration must be above 0; keeping " +
                   std::to_string(duration_));
        return;
    }
    duration_ = seconds;
}

void UiParticles::Play() {
    directions_.clear();
    // The count is read here, so SetCount during a burst takes effect at the next Play.
    for (int i = 0; i < count_; ++i) directions_.push_back(Direction(i, count_));
    age_ = 0;
}

void UiParticles::Update() {
    if (age_ < 0) return;
    age_ += Time::deltaTime();
    if (age_ >= duration_) age_ = -1;
}

float UiParticles::PixelSize() const {
    return static_cast<float>(size_) * std::abs(RectNode::FrameOf(gameObject()).scale.y);
}

// Without a target the particles fall back to where they started.
Vec2 UiParticles::TargetPoint() const { return target_ ? target_->ScreenRect().center() : origin_; }

std::vector<Vec2> UiParticles::Positions() const {
    std::vector<Vec2> points;
    if (!isPlaying()) return points;
    const float t = age_ / duration_;
    const float pixels = spread_ * std::abs(RectNode::FrameOf(gameObject()).scale.y);
    const Vec2 to = TargetPoint();
    for (size_t i = 0; i < directions_.size(); ++i) {
        // At t = 0.15 half the burst share has passed, so a particle is at 0.75 of its full reach.
        const Vec2 out = origin_ + directions_[i] * (pixels * EaseOut(std::min(1.0f, t / kBurstShare)));
        // Later particles leave a little later, so the coins arrive as a stream.
        const float lag = 0.25f * static_cast<float>(i) / static_cast<float>(directions_.size());
        // With 10 particles the last has lag 0.225 and turns home at t = 0.3 + 0.225 * 0.7 =
        // 0.4575. The divisor shrinks by the same lag, so home still reaches 1 at t = 1.
        const float home =
            std::clamp((t - kBurstShare - lag * (1 - kBurstShare)) / ((1 - kBurstShare) * (1 - lag)), 0.0f, 1.0f);
        points.push_back(out + (to - out) * EaseIn(home));
    }
    return points;
}

}  // namespace engine
