#include "platform/tween/TweenManager.h"

#include <utility>

#include "platform/core/Time.h"
#include "platform/tween/TweenCore.h"

namespace engine {
namespace {

bool Gone(const TweenCore& tween) { return tween.killed() || tween.sequenced(); }

}  // namespace

TweenManager::TweenManager(Engine&) {}

TweenManager::~TweenManager() {
    // Moved out first: a callback's captures may run code that asks for the manager while they go.
    auto doomed = std::move(tweens_);
    tweens_.clear();
}

void TweenManager::Animate() { Advance(Time::deltaTime(), Time::unscaledDeltaTime()); }

void TweenManager::Advance(float gameDelta, float realDelta) {
    // Tweens made by callbacks during this pass wait for the next one; the list may grow meanwhile,
    // so it is read by index.
    const size_t count = tweens_.size();
    bool anyGone = false;
    for (size_t i = 0; i < count; ++i) {
        TweenCore& tween = *tweens_[i];
        if (!Gone(tween)) tween.Advance(tween.realTime() ? realDelta : gameDelta);
        anyGone = anyGone || Gone(tween);
    }
    if (anyGone) DropFinished();
}

void TweenManager::DropFinished() {
    std::vector<std::shared_ptr<TweenCore>> dropped;
    size_t kept = 0;
    for (auto& tween : tweens_) {
        if (Gone(*tween)) dropped.push_back(std::move(tween));
        else tweens_[kept++] = std::move(tween);
    }
    tweens_.resize(kept);
    // `dropped` goes here, after the list is whole again.
}

void TweenManager::Add(std::shared_ptr<TweenCore> tween) {
    if (tween) tweens_.push_back(std::move(tween));
}

int TweenManager::Kill(const Object* target, bool complete) {
    if (!target) return 0;
    int killed = 0;
    // Completing runs callbacks that may make new tweens, on this target too; those live on.
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        TweenCore& tween = *tweens_[i];
        if (Gone(tween) || tween.target() != target) continue;
        tween.Kill(complete);
        ++killed;
    }
    return killed;
}

int TweenManager::KillAll(bool complete) {
    int killed = 0;
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        TweenCore& tween = *tweens_[i];
        if (Gone(tween)) continue;
        tween.Kill(complete);
        ++killed;
    }
    return killed;
}

bool TweenManager::IsTweening(const Object* target) const {
    if (!target) return false;
    for (const auto& tween : tweens_)
        if (!Gone(*tween) && tween->target() == target) return true;
    return false;
}

int TweenManager::ActiveCount() const {
    int live = 0;
    for (const auto& tween : tweens_) live += Gone(*tween) ? 0 : 1;
    return live;
}

}  // namespace engine
