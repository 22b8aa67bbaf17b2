#pragma once
#include <cassert>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/MemberKey.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace engine {

class GameObject;
class SceneNode;
class World;
class Collision;
class Collider;

// Something attached to a GameObject. Every hook is optional. OnEnable/OnDisable follow the
// effective state (own flag and the object's activity in the hierarchy); Start runs once before
// the first update after the first enable; destroying runs OnDisable then OnDestroy.
class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject& gameObject() const { return *owner_; }
    SceneNode& transform() const { return *node_; }
    World& world() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // True while OnEnable has run and OnDisable has not: the component takes part in the frame.
    bool isActiveAndEnabled() const { return onEnabled_; }
    virtual bool EnabledSelf() const { return true; }

    // Routines: a coroutine member started here; it stops when the object is deactivated or
    // destroyed. Starting on an inactive object logs a warning and returns an empty handle.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();

    // Delayed calls by member, in game seconds: Invoke(&Door::Close, 1.5f).
    template <class T>
    void Invoke(void (T::*member)(), float delay) {
        ScheduleInvoke(MemberKey::Of(this, member), Bind(member), delay, -1);
    }
    template <class T>
    void InvokeRepeating(void (T::*member)(), float delay, float rate) {
        ScheduleInvoke(MemberKey::Of(this, member), Bind(member), delay, rate);
    }
    template <class T>
    void CancelInvoke(void (T::*member)()) {
        CancelInvokeKey(MemberKey::Of(this, member), true);
    }
    void CancelInvoke() { CancelInvokeKey(MemberKey{this}, false); }
    template <class T>
    bool IsInvoking(void (T::*member)()) const {
        return IsInvokingKey(MemberKey::Of(this, member), true);
    }
    bool IsInvoking() const { return IsInvokingKey(MemberKey{this}, false); }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // A class without its own step runs these defaults once; the frame loop then stops calling it.
    virtual void FixedUpdate() { lacks_ |= kLacksFixedUpdate; }
    virtual void Update() { lacks_ |= kLacksUpdate; }
    virtual void LateUpdate() { lacks_ |= kLacksLateUpdate; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnApplicationPause(bool) {}
    virtual void OnApplicationQuit() {}

protected:
    // Behaviour calls this when its flag changes.
    void RefreshEnabledState();

private:
    friend class World;
    friend class GameObject;

    template <class T>
    std::function<void()> Bind(void (T::*member)()) {
        T* self = dynamic_cast<T*>(this);
        assert(self && "Invoke names a member of another class");
        return [self, member] { (self->*member)(); };
    }
    void ScheduleInvoke(MemberKey key, std::function<void()> call, float delay, float rate);
    void CancelInvokeKey(const MemberKey& key, bool byMember);
    bool IsInvokingKey(const MemberKey& key, bool byMember) const;

    static constexpr uint8_t kLacksFixedUpdate = 1, kLacksUpdate = 2, kLacksLateUpdate = 4;
    static constexpr uint32_t kNoSlot = UINT32_MAX;

    GameObject* owner_ = nullptr;
    SceneNode* node_ = nullptr;
    uint32_t slots_[4] = {kNoSlot, kNoSlot, kNoSlot, kNoSlot};  // where the world lists it (World::lists_)
    uint8_t lacks_ = 0;
    bool awoken_ = false;
    bool onEnabled_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyPending_ = false;
};

// A component with an enabled flag.
class Behaviour : public Component {
public:
    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool EnabledSelf() const override { return enabled_; }

private:
    bool enabled_ = true;
};

}  // namespace engine

#include "platform/core/GameObject.h"
