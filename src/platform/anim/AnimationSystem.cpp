/*
 * Keeps raw pointers to animators and constraints and walks both lists once a frame, animators
 * first. An animation event may add or remove entries during the walk, so new ones go at the end
 * and removed ones leave their slot in place until both loops are done.
 */
#include "platform/anim/AnimationSystem.h"

#include <algorithm>

#include "platform/anim/Animator.h"
#include "platform/anim/LookAtConstraint.h"
#include "platform/core/Time.h"

namespace engine {

namespace {

template <class T>
void AddOnce(std::vector<T*>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

template <class T>
void Forget(std::vector<T*>& list, T* item, bool running) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return;
    // Erasing during a pass would move the next entry into the current index, and the loop would
    // then step over it.
    if (running) *it = nullptr;
    else list.erase(it);
}

}  // namespace

void AnimationSystem::Add(Animator& animator) { AddOnce(animators_, &animator); }
void AnimationSystem::Remove(Animator& animator) { Forget(animators_, &animator, running_); }
void AnimationSystem::Add(LookAtConstraint& constraint) { AddOnce(constraints_, &constraint); }
void AnimationSystem::Remove(LookAtConstraint& constraint) { Forget(constraints_, &constraint, running_); }

int AnimationSystem::animatorCount() const {
    return static_cast<int>(std::count_if(animators_.begin(), animators_.end(), [](auto* a) { return a != nullptr; }));
}

void AnimationSystem::Animate() {
    running_ = true;
    const float dt = Time::deltaTime();
    // The count is fixed before the loop, so an animator added by an event first evaluates next
    // frame. Indexing keeps working if that addition reallocates the vector.
    for (size_t i = 0, n = animators_.size(); i < n; ++i)
        if (Animator* a = animators_[i]) a->Evaluate(dt);
    for (size_t i = 0, n = constraints_.size(); i < n; ++i)
        if (LookAtConstraint* c = constraints_[i]) c->Apply();
    running_ = false;
    std::erase(animators_, nullptr);
    std::erase(constraints_, nullptr);
}

}  // namespace engine
