/*
 * Pins down the rules of the static event hub: what a slot delivers, in which order, and what
 * happens when listeners come and go, even in the middle of a raise. Small components subscribe in
 * OnEnable and write their ids into the global calls list, which the tests compare with the
 * expected order. Probes cover the slots with other payloads. Slots and calls are shared by all
 * tests, so the fixture empties them around each one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "common/EventManager.h"
#include "support/FrameHarness.h"

using engine::LogCapture;
using engine::RagdollHandle;

namespace {

// The ragdoll types are opaque to the hub; tests only need distinct addresses.
char ragdollTokens[2];
// The pointers are only compared and never dereferenced, so the address of a char is enough. The
// index must be 0 or 1.
RagdollHandle* RagdollToken(int i) { return reinterpret_cast<RagdollHandle*>(&ragdollTokens[i]); }

// Ids in the order the listeners ran. Tests clear it between raises to look at each raise by
// itself.
std::vector<std::string> calls;

// Subscribes while enabled, as every game component does.
class DeathWatcher : public engine::Behaviour {
public:
    // Read only when a death arrives, so it may be set after AddComponent, although the component
    // has subscribed by then.
    std::string id = "watcher";
    RagdollHandle* last = nullptr;

    void OnEnable() override { EventManager::HitEvents::CharacterDeath.Subscribe(this, &DeathWatcher::OnDeath); }
    void OnDisable() override { EventManager::HitEvents::CharacterDeath.Unsubscribe(this, &DeathWatcher::OnDeath); }
    void OnDeath(RagdollHandle* ragdoll) {
        last = ragdoll;
        calls.push_back(id);
    }
};

// Subscribes and never unsubscribes: the hub must still never call it once it is gone.
class ForgetfulWatcher : public engine::Behaviour {
public:
    void OnEnable() override { EventManager::HitEvents::CharacterDeath.Subscribe(this, &ForgetfulWatcher::OnDeath); }
    void OnDeath(RagdollHandle*) { calls.push_back("forgetful"); }
};

// On a death, switches on another object (whose watcher then subscribes) and switches off a
// watcher that is already listening.
class DeathReactor : public engine::Behaviour {
public:
    engine::GameObject* toActivate = nullptr;
    DeathWatcher* toDisable = nullptr;

    void OnEnable() override { EventManager::HitEvents::CharacterDeath.Subscribe(this, &DeathReactor::OnDeath); }
    void OnDisable() override { EventManager::HitEvents::CharacterDeath.Unsubscribe(this, &DeathReactor::OnDeath); }
    void OnDeath(RagdollHandle*) {
        // Recorded before the two switches, so the list shows that the reactor ran ahead of
        // anything it changes.
        calls.push_back("reactor");
        if (toActivate) toActivate->SetActive(true);
        if (toDisable) toDisable->SetEnabled(false);
    }
};

// Records what one slot delivered.
template <class... Args>
struct Probe {
    int count = 0;
    // Starts with default values. A payload equal to those would compare equal without a delivery,
    // which is why count is checked as well.
    std::tuple<Args...> got{};
    void On(Args... args) {
        ++count;
        got = std::tuple<Args...>(args...);
    }
};

// The slot alone fixes Args, and the payload has a pack of its own. With one shared pack, an
// argument whose type differs slightly from the slot's would make deduction fail instead of being
// converted.
template <class... Args, class... Given>
void ExpectDelivers(engine::Event<Args...>& slot, Given... payload) {
    Probe<Args...> probe;
    slot.Subscribe(&probe, &Probe<Args...>::On);
    slot.Raise(payload...);
    EXPECT_EQ(probe.count, 1);
    EXPECT_EQ(probe.got, std::tuple<Args...>(payload...));
    slot.Unsubscribe(&probe, &Probe<Args...>::On);
    // Holds only if the slot was empty at the start, so this helper cannot be used on a slot that
    // has other listeners.
    EXPECT_FALSE(slot.HasListeners());
}

class EventManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        EventManager::ClearAll();
        calls.clear();
    }
    // Runs while h and its components still exist. An Unsubscribe that comes later finds nothing
    // to remove, which changes nothing.
    void TearDown() override { EventManager::ClearAll(); }

    // AddComponent enables the watcher at once, so the order of calls to this helper is the order
    // of subscription.
    DeathWatcher* Watcher(const char* id) {
        auto* watcher = h.Create(id)->AddComponent<DeathWatcher>();
        watcher->id = id;
        return watcher;
    }

    engine::test::FrameHarness h;
};

TEST_F(EventManagerTest, EverySlotDeliversItsPayloadToItsListener) {
    engine::SceneNode* node = &h.Create("Character")->transform();
    // One token serves as the bone here, since its address is all that gets compared.
    auto* bone = reinterpret_cast<engine::BoneHandle*>(&ragdollTokens[1]);
    ExpectDelivers(EventManager::OnWeaponSelect);
    ExpectDelivers(EventManager::OnLevelComplete);
    ExpectDelivers(EventManager::ForceEvents::ApplyForce, bone, node);
    ExpectDelivers(EventManager::ForceEvents::ApplyForcePunch, bone, node);
    ExpectDelivers(EventManager::ForceEvents::ApplyCustomForce, bone, node, 15.0f);
    ExpectDelivers(EventManager::HitEvents::OnHit);
    ExpectDelivers(EventManager::HitEvents::OnCharacterHit, node);
    ExpectDelivers(EventManager::HitEvents::CharacterDeath, RagdollToken(0));
    ExpectDelivers(EventManager::HitEvents::CharacterDragged, RagdollToken(1));
    ExpectDelivers(EventManager::HitEvents::ShakeCamera);
    ExpectDelivers(EventManager::HitEvents::LookAt, node, 1.5f);
    ExpectDelivers(EventManager::HitEvents::StopLookAt);
    ExpectDelivers(EventManager::HitEvents::CharacterFreeze, node);
    ExpectDelivers(EventManager::HitEvents::CharacterCut, node);
    ExpectDelivers(EventManager::Movement::MoveToNextStage);
    ExpectDelivers(EventManager::HitEnablerEvents::Init, RopeType::SpiderWeb);
    ExpectDelivers(EventManager::HitEnablerEvents::ActivateHitMesh, node, engine::BoneId::UpperChest);
    ExpectDelivers(EventManager::HitEnablerEvents::DeactivateHitMesh);
    ExpectDelivers(EventManager::CameraEvents::ShakeCamera);
    ExpectDelivers(EventManager::UIEvents::UI_Opened);
    ExpectDelivers(EventManager::UIEvents::UI_Closed);
}

// Every slot named one by one, so the hub's own list can be checked against it.
std::set<const void*> NamedSlots() {
    using E = EventManager;
    // The slots have different Event types, so their addresses are stored as const void* to fit
    // into one set.
    return {&E::OnWeaponSelect,
            &E::OnLevelComplete,
            &E::ForceEvents::ApplyForce,
            &E::ForceEvents::ApplyForcePunch,
            &E::ForceEvents::ApplyCustomForce,
            &E::HitEvents::OnHit,
            &E::HitEvents::OnCharacterHit,
            &E::HitEvents::CharacterDeath,
            &E::HitEvents::CharacterDragged,
            &E::HitEvents::ShakeCamera,
            &E::HitEvents::LookAt,
            &E::HitEvents::StopLookAt,
            &E::HitEvents::CharacterFreeze,
            &E::HitEvents::CharacterCut,
            &E::Movement::MoveToNextStage,
            &E::HitEnablerEvents::Init,
            &E::HitEnablerEvents::ActivateHitMesh,
            &E::HitEnablerEvents::DeactivateHitMesh,
            &E::CameraEvents::ShakeCamera,
            &E::UIEvents::UI_Opened,
            &E::UIEvents::UI_Closed};
}

template <class... Args>
void SubscribeProbe(engine::Event<Args...>& slot, std::vector<std::shared_ptr<void>>& keep) {
    // The slot gets a raw pointer, so keep must hold the probe for as long as it is subscribed. A
    // shared_ptr<void> still deletes the right Probe type, which lets one vector hold them all.
    auto probe = std::make_shared<Probe<Args...>>();
    slot.Subscribe(probe.get(), &Probe<Args...>::On);
    keep.push_back(probe);
}

TEST_F(EventManagerTest, ClearAllEmptiesEverySlot) {
    std::set<std::string_view> names;
    std::set<const void*> listed;
    std::vector<std::shared_ptr<void>> probes;
    // The auto parameter makes the lambda a template, as each slot may have its own argument
    // types.
    EventManager::ForEachSlot([&](std::string_view name, auto& slot) {
        names.insert(name);
        listed.insert(&slot);
        SubscribeProbe(slot, probes);
    });
    EXPECT_EQ(listed, NamedSlots()) << "ForEachSlot (and so ClearAll) must list every slot exactly once";
    // Two groups both have a ShakeCamera slot, so the reported names have to tell them apart or
    // this count falls short.
    EXPECT_EQ(names.size(), listed.size());
    // One probe for each of the 21 slots. The sets would hide a slot listed twice, but such a slot
    // would get two probes and push the total above 21.
    EXPECT_EQ(EventManager::TotalListenerCount(), 21u);

    EventManager::ClearAll();
    EXPECT_EQ(EventManager::TotalListenerCount(), 0u);
    EXPECT_FALSE(EventManager::HitEvents::CharacterDeath.HasListeners());
    EXPECT_FALSE(EventManager::UIEvents::UI_Closed.HasListeners());
}

TEST_F(EventManagerTest, RaisingEmptySlotsDoesNothingAndLogsNothing) {
    LogCapture capture;
    engine::SceneNode* node = &h.Create("Character")->transform();
    EventManager::OnLevelComplete.Raise();
    EventManager::HitEvents::StopLookAt.Raise();
    EventManager::HitEvents::CharacterDeath.Raise(RagdollToken(0));
    // Null nodes and an Unknown bone are among the payloads, since a raise passes values on
    // without needing them to be valid.
    EventManager::HitEvents::OnCharacterHit.Raise(nullptr);
    EventManager::HitEvents::LookAt.Raise(node, 2.0f);
    EventManager::ForceEvents::ApplyCustomForce.Raise(nullptr, node, 15.0f);
    EventManager::HitEnablerEvents::ActivateHitMesh.Raise(node, engine::BoneId::Unknown);
    EXPECT_TRUE(capture.Entries().empty());
    EXPECT_EQ(EventManager::TotalListenerCount(), 0u);
}

TEST_F(EventManagerTest, TwoComponentsReceiveTheSameRaiseInEnableOrder) {
    DeathWatcher* first = Watcher("first");
    DeathWatcher* second = Watcher("second");
    EventManager::HitEvents::CharacterDeath.Raise(RagdollToken(0));
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(first->last, RagdollToken(0));
    EXPECT_EQ(second->last, RagdollToken(0));

    // Re-enabling moves a component to the end: order follows enabling, not creation.
    calls.clear();
    first->SetEnabled(false);
    first->SetEnabled(true);
    EventManager::HitEvents::CharacterDeath.Raise(RagdollToken(1));
    EXPECT_EQ(calls, (std::vector<std::string>{"second", "first"}));
}

TEST_F(EventManagerTest, DisableAndEnableLeavesExactlyOneSubscription) {
    DeathWatcher* watcher = Watcher("watcher");
    // Each round switches the watcher off and on twice, once by the component and once by its
    // object. Over three rounds that makes 7 subscriptions and 6 removals, counting the first, and
    // leaves one.
    for (int i = 0; i < 3; ++i) {
        watcher->SetEnabled(false);
        watcher->SetEnabled(true);
        watcher->gameObject().SetActive(false);
        watcher->gameObject().SetActive(true);
    }
    h.Step();
    EXPECT_EQ(EventManager::HitEvents::CharacterDeath.ListenerCount(), 1u);
    EventManager::HitEvents::CharacterDeath.Raise(RagdollToken(0));
    EXPECT_EQ(calls, (std::vector<std::string>{"watcher"}));

    calls.clear();
    watcher->gameObject().SetActive(false);
    EventManager::HitEvents::CharacterDeath.Raise(RagdollToken(0));
    EXPECT_TRUE(calls.empty()) << "a disabled component is not subscribed";
}

TEST_F(EventManagerTest, AListenerSubscribedDuringARaiseOnlyHearsLaterRaises) {
    engine::GameObject* dormant = h.Create("late");
    // The object is switched off before it gets its watcher, so OnEnable does not run and nothing
    // is subscribed yet.
    dormant->SetActive(false);
    dormant->AddComponent<DeathWatcher>()->id = "late";
    h.Create("Reactor")->AddComponent<DeathReactor>()->toActivate = dormant;

    EventManager::HitEvents::CharacterDeath.Raise(RagdollToken(0));
    EXPECT_EQ(calls, (std::vector<std::string>{"reactor"}));
    calls.clear();
    // The reactor activates the object again, but it is already active, so the watcher hears this
    // raise once and not twice.
    EventManager::HitEvents::CharacterDeath.Raise(RagdollToken(0));
    EXPECT_EQ(calls, (std::vector<std::string>{"reactor", "late"}));
}

TEST_F(EventManagerTest, AListenerUnsubscribedDuringARaiseIsStillCalledByThatRaise) {
    // The reactor has to subscribe before the watcher, so that it disables a listener whose turn
    // is still to come in the same raise.
    auto* reactor = h.Create("Reactor")->AddComponent<DeathReactor>();
    reactor->toDisable = Watcher("watcher");

    EventManager::HitEvents::CharacterDeath.Raise(RagdollToken(0));
    EXPECT_EQ(calls, (std::vector<std::string>{"reactor", "watcher"}));
    calls.clear();
    EventManager::HitEvents::CharacterDeath.Raise(RagdollToken(0));
    EXPECT_EQ(calls, (std::vector<std::string>{"reactor"}));
}

// A plain struct and no Behaviour, so subscribing and removing are entirely up to the test.
struct Tagged {
    std::string id;
    void On() { calls.push_back(id); }
};

TEST_F(EventManagerTest, UnsubscribeRemovesTheLastEqualPairAndIgnoresAbsentOnes) {
    Tagged a{"a"}, b{"b"}, stranger{"stranger"};
    auto& slot = EventManager::Movement::MoveToNextStage;
    slot.Subscribe(&a, &Tagged::On);
    slot.Subscribe(&b, &Tagged::On);
    slot.Subscribe(&a, &Tagged::On);
    slot.Unsubscribe(&stranger, &Tagged::On);  // same member, other instance: not equal
    EXPECT_EQ(slot.ListenerCount(), 3u);

    // The slot holds a, b, a. Removing from the end leaves a, b; removing the first match would
    // have left b, a.
    slot.Unsubscribe(&a, &Tagged::On);
    slot.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"})) << "the last pair goes, the first stays ahead of b";

    calls.clear();
    slot.Unsubscribe(&b, &Tagged::On);
    slot.Unsubscribe(&b, &Tagged::On);  // no longer present: nothing changes
    // One entry for a is left in the slot when the test ends, and TearDown clears it without
    // calling it.
    slot.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
}

TEST_F(EventManagerTest, AComponentThatForgotToUnsubscribeIsNeverCalledOnceDestroyed) {
    engine::GameObject* forgetful = h.Create("Forgetful");
    forgetful->AddComponent<ForgetfulWatcher>();
    Watcher("watcher");
    EventManager::HitEvents::CharacterDeath.Raise(RagdollToken(0));
    EXPECT_EQ(calls, (std::vector<std::string>{"forgetful", "watcher"}));

    calls.clear();
    // Destruction is completed by the step, so the raise comes after it. The watcher shows that
    // dropping a dead listener leaves the others in place.
    h.world().Destroy(forgetful);
    h.Step();
    EventManager::HitEvents::CharacterDeath.Raise(RagdollToken(0));
    EXPECT_EQ(calls, (std::vector<std::string>{"watcher"}));
    EXPECT_EQ(EventManager::HitEvents::CharacterDeath.ListenerCount(), 1u);
}

TEST_F(EventManagerTest, DuringALevelSwapOldAndNewAreBothSubscribedUntilTheFrameEnds) {
    engine::GameObject* oldLevel = h.Create("OldLevel");
    oldLevel->AddComponent<DeathWatcher>()->id = "old";
    h.Step();

    // Destroy only marks the old level, whose watcher stays subscribed until the step ends the
    // frame. A raise in between reaches both levels, the old one first because it subscribed
    // first.
    h.world().Destroy(oldLevel);
    h.Create("NewLevel")->AddComponent<DeathWatcher>()->id = "new";
    EventManager::HitEvents::CharacterDeath.Raise(RagdollToken(0));
    EXPECT_EQ(calls, (std::vector<std::string>{"old", "new"}));

    calls.clear();
    h.Step();
    EventManager::HitEvents::CharacterDeath.Raise(RagdollToken(0));
    EXPECT_EQ(calls, (std::vector<std::string>{"new"}));
    EXPECT_EQ(EventManager::HitEvents::CharacterDeath.ListenerCount(), 1u);
}

}  // namespace
