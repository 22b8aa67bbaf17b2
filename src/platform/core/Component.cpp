/*
 * Passes a component's requests on to the engine that runs its world: routines and delayed calls
 * go to the schedulers, changes of the enabled flag to the world.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace engine {

// The owner is null until GameObject::AddComponent sets it, so a component's constructor cannot
// use this or the calls built on it.
World& Component::world() const { return owner_->world(); }

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!owner_->activeInHierarchy()) {
        Log::Warning("Routine couldn't be started because the game object '" + owner_->name + "' is inactive");
        return {};
    }
    return world().engine().routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle& handle) {
    if (!handle) return;
    world().engine().routines().Stop(handle);
    // Emptying the caller's handle makes a second stop return at the check above.
    handle = {};
}

void Component::StopAllRoutines() { world().engine().routines().StopAll(this); }

void Component::ScheduleInvoke(MemberKey key, std::function<void()> call, float delay, float rate) {
    world().engine().invokes().Schedule(this, key, std::move(call), delay, rate);
}

void Component::CancelInvokeKey(const MemberKey& key, bool byMember) {
    world().engine().invokes().Cancel(key, byMember);
}

bool Component::IsInvokingKey(const MemberKey& key, bool byMember) const {
    return world().engine().invokes().IsPending(key, byMember);
}

void Component::RefreshEnabledState() {
    // A flag set before the component is attached, or while the world is constructing, is only
    // stored.
    if (owner_ && !world().Constructing()) world().RefreshComponent(*this);
}

void Behaviour::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    RefreshEnabledState();
}

}  // namespace engine
