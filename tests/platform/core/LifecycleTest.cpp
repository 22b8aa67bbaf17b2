/*
 * Steps a small engine by hand and checks when component hooks run, when a destroy takes effect
 * and what lookups return afterwards. Test components append "id.Hook" strings to one file-wide
 * journal, and a test compares that list, in order, with the sequence it expects. Changes such as
 * Destroy are only marked when called, so tests step the harness once more before looking at the
 * result. The journal, the sample event and a few flags are shared by the whole file, so a test
 * that relies on one must first bring it to a known state.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/SingleInstance.h"
#include "support/FrameHarness.h"

using namespace engine;

namespace {

// Entries stand in call order across all objects, so comparing the whole vector also checks how
// the hooks of different components interleave.
std::vector<std::string> journal;

// Update is counted, not journalled, so journal.back() still names the last lifecycle hook however
// many frames have run.
class Recorder : public Behaviour {
public:
    explicit Recorder(std::string id = "r") : id_(std::move(id)) {}
    void Awake() override { journal.push_back(id_ + ".Awake"); }
    void OnEnable() override { journal.push_back(id_ + ".OnEnable"); }
    void Start() override { journal.push_back(id_ + ".Start"); }
    void Update() override { ++updates; }
    void OnDisable() override { journal.push_back(id_ + ".OnDisable"); }
    void OnDestroy() override { journal.push_back(id_ + ".OnDestroy"); }
    int updates = 0;

private:
    std::string id_;
};

class LifecycleTest : public ::testing::Test {
protected:
    // Objects still alive when a fixture's harness goes away write their OnDisable and OnDestroy
    // after the test body has ended, so the journal has to be emptied before a test and not after
    // it.
    void SetUp() override { journal.clear(); }
    test::FrameHarness h;
};

TEST_F(LifecycleTest, HooksRunInOrderOnCreationAndStartBeforeFirstUpdate) {
    GameObject* go = h.Create("A");
    Recorder* r = go->AddComponent<Recorder>("a");
    // Awake and OnEnable have both run by the time AddComponent returns; Start waits for the first
    // frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    EXPECT_EQ(r->updates, 0);
    h.Step();
    EXPECT_EQ(journal.back(), "a.Start");
    EXPECT_EQ(r->updates, 1);
    h.Step(3);
    // Four frames have run by now, and the three later ones must not add a second Start.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "a.Start"), 1);
}

TEST_F(LifecycleTest, ConstructionBatchDefersHooksUntilTheTreeIsBuilt) {
    h.world().BeginConstruction();
    GameObject* root = h.Create("Root");
    root->AddComponent<Recorder>("root");
    GameObject* child = h.Create("Child", &root->transform());
    child->AddComponent<Recorder>("child");
    EXPECT_TRUE(journal.empty());
    h.world().EndConstruction();
    // The root's pair is complete before the child's begins: the batch runs object by object,
    // parent first, not all the Awakes and then all the OnEnables.
    EXPECT_EQ(journal, (std::vector<std::string>{"root.Awake", "root.OnEnable", "child.Awake", "child.OnEnable"}));
}

TEST_F(LifecycleTest, InactiveObjectDefersAwakeUntilActivated) {
    GameObject* go = h.Create();
    // The object is switched off before the component is added, so even Awake has to wait;
    // activating it then runs both hooks inside SetActive, without a frame.
    go->SetActive(false);
    go->AddComponent<Recorder>("a");
    EXPECT_TRUE(journal.empty());
    go->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
}

TEST_F(LifecycleTest, DisabledBehaviourIsAwakeButNotEnabled) {
    GameObject* go = h.Create();
    // Outside a batch AddComponent would run OnEnable at once, before SetEnabled(false) could be
    // called. The batch makes the component disabled by the time its hooks are due.
    h.world().BeginConstruction();
    auto* r = go->AddComponent<Recorder>("a");
    r->SetEnabled(false);
    h.world().EndConstruction();
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake"}));
    h.Step();
    EXPECT_EQ(r->updates, 0);
    r->SetEnabled(true);
    h.Step();
    EXPECT_EQ(r->updates, 1);
    // The frame spent disabled neither updated nor used up the Start: it comes once, after the
    // component is enabled.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "a.Start"), 1);
}

// A Start may switch on a component made before it; that one starts in the same frame, before
// its first Update, and disabling and enabling again never starts anything twice.
class Enabler : public Component {
public:
    void Start() override { target->SetEnabled(true); }
    // Must be set before the first frame, since Start uses it unchecked.
    Recorder* target = nullptr;
};

TEST_F(LifecycleTest, WhatAStartSwitchesOnStartsOnceBeforeItsFirstUpdate) {
    GameObject* go = h.Create();
    auto* late = go->AddComponent<Recorder>("late");
    // AddComponent has already run Awake and OnEnable, so this adds the OnDisable that stands
    // third in the expected journal.
    late->SetEnabled(false);
    go->AddComponent<Enabler>()->target = late;
    h.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"late.Awake", "late.OnEnable", "late.OnDisable", "late.OnEnable",
                                                 "late.Start"}));
    // Switched on by another component's Start, it still gets its own Start and one Update within
    // that same frame.
    EXPECT_EQ(late->updates, 1);
    late->SetEnabled(false);
    late->SetEnabled(true);
    h.Step();
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "late.Start"), 1);
}

// Loop never ends by itself and adds one tick each time it is resumed, so a tick count that stands
// still means the routine was stopped.
class Waiter : public Behaviour {
public:
    Routine Loop() {
        for (;;) {
            ++ticks;
            co_await NextFrame{};
        }
    }
    int ticks = 0;
};

TEST_F(LifecycleTest, DeactivatingAParentDisablesChildrenAndStopsTheirRoutines) {
    GameObject* parent = h.Create("Parent");
    GameObject* child = h.Create("Child", &parent->transform());
    auto* r = child->AddComponent<Recorder>("child");
    auto* w = child->AddComponent<Waiter>();
    w->StartRoutine(w->Loop());
    h.Step(2);
    // The count is taken here, not written as a number, so the test does not depend on whether
    // StartRoutine runs the first tick at once.
    const int ticks = w->ticks;
    journal.clear();

    parent->SetActive(false);
    EXPECT_EQ(journal, (std::vector<std::string>{"child.OnDisable"}));
    EXPECT_FALSE(child->activeInHierarchy());
    // Only the parent's own flag changed. The child keeps activeSelf, which is why reactivating
    // the parent is enough to bring it back.
    EXPECT_TRUE(child->activeSelf());
    h.Step(3);
    EXPECT_EQ(w->ticks, ticks);
    // Both updates come from the Step(2) above; the three frames spent inactive add none.
    EXPECT_EQ(r->updates, 2);

    parent->SetActive(true);
    EXPECT_EQ(journal.back(), "child.OnEnable");
    h.Step(3);
    EXPECT_EQ(w->ticks, ticks) << "a stopped routine does not come back with the object";
}

Event<int> sampleEvent;

// OnEnable and OnDisable must name the same object and method, so that each disable takes away
// what the enable before it added.
class Subscriber : public Behaviour {
public:
    void OnEnable() override { sampleEvent.Subscribe(this, &Subscriber::OnValue); }
    void OnDisable() override { sampleEvent.Unsubscribe(this, &Subscriber::OnValue); }
    void OnValue(int v) { received.push_back(v); }
    std::vector<int> received;
};

TEST_F(LifecycleTest, ReEnablingLeavesExactlyOneSubscription) {
    // The event outlives a single test, so listeners left from elsewhere would spoil the count
    // below.
    sampleEvent.Clear();
    auto* s = h.Create()->AddComponent<Subscriber>();
    s->SetEnabled(false);
    s->SetEnabled(true);
    s->gameObject().SetActive(false);
    s->gameObject().SetActive(true);
    // OnEnable has run three times by now (added, enabled again, reactivated) and OnDisable twice,
    // so 3 - 2 = 1 subscription is left and the value arrives once.
    sampleEvent.Raise(7);
    EXPECT_EQ(s->received, std::vector<int>{7});
    EXPECT_EQ(sampleEvent.ListenerCount(), 1u);
}

// Kept outside Spawner because the component is gone by the time the test can look.
bool bothExistedDuringFrame = false;

class Spawner : public Behaviour {
public:
    void Update() override {
        if (done) return;
        done = true;
        spawned = world().CreateGameObject("Spawned");
        // Destroy comes before the lookups on purpose: finding "Spawner" afterwards shows that a
        // marked object stays in the world for the rest of the frame. The new object must be
        // findable in the same frame too.
        Destroy(&gameObject());
        bothExistedDuringFrame = world().Find("Spawner") != nullptr && world().Find("Spawned") != nullptr;
    }
    bool done = false;
    GameObject* spawned = nullptr;
};

// Steps in creation order, from classes with and without each step (the loop drops a component
// from a step's list once it finds the class has none, and must not drop the wrong one).
class FixedOnly : public Component {
public:
    void FixedUpdate() override { journal.push_back(id + ".Fixed"); }
    std::string id;
};
class UpdateAndLate : public Component {
public:
    void Update() override { journal.push_back(id + ".Update"); }
    void LateUpdate() override { journal.push_back(id + ".Late"); }
    std::string id;
};
// Overrides nothing itself, so its steps are reached only if inherited overrides count as the
// class having them.
class InheritsUpdate : public UpdateAndLate {};

TEST_F(LifecycleTest, EachStepReachesExactlyTheClassesThatHaveItInCreationOrder) {
    GameObject* go = h.Create();
    go->AddComponent<FixedOnly>()->id = "a";
    go->AddComponent<UpdateAndLate>()->id = "b";
    go->AddComponent<InheritsUpdate>()->id = "c";
    go->AddComponent<FixedOnly>()->id = "d";
    // Sorted by step first and by creation within a step: d was made last, yet its Fixed comes
    // before b's Update.
    const std::vector<std::string> frame{"a.Fixed", "d.Fixed", "b.Update", "c.Update", "b.Late", "c.Late"};
    // Repeated because the lists shrink as the loop learns which classes lack a step; a wrong drop
    // would show only in a later frame.
    for (int i = 0; i < 3; ++i) {
        journal.clear();
        h.Step(1, 0.02f);
        EXPECT_EQ(journal, frame) << "frame " << i;
    }
    // The front one is "a", the first made. The next frame carries the destroy out, and the
    // journal is cleared after it so that only a settled frame is compared.
    Destroy(go->GetComponents<FixedOnly>().front());
    h.Step(1, 0.02f);
    journal.clear();
    h.Step(1, 0.02f);
    EXPECT_EQ(journal, (std::vector<std::string>{"d.Fixed", "b.Update", "c.Update", "b.Late", "c.Late"}));
}

// A behaviour switched off keeps its place in the frame's order while the ones before it go, and
// takes its turn again where it stood once switched back on.
class Switchable : public Behaviour {
public:
    void Update() override { journal.push_back(id + ".Update"); }
    void LateUpdate() override { journal.push_back(id + ".Late"); }
    std::string id;
};

TEST_F(LifecycleTest, ASwitchedOffBehaviourRejoinsTheFrameInItsPlaceAfterOthersWent) {
    GameObject* go = h.Create();
    std::vector<Switchable*> made;
    for (const char* id : {"a", "b", "c", "d"}) {
        made.push_back(go->AddComponent<Switchable>());
        made.back()->id = id;
    }
    // The frame after the one in which the change took effect.
    auto nextFrame = [&] {
        h.Step();
        journal.clear();
        h.Step();
        // Returns a copy, so later frames do not change what was compared.
        return journal;
    };
    h.Step();
    // "c" is off while "a", which stands before it, is removed, so its place moves without it
    // taking a turn.
    made[2]->SetEnabled(false);
    Destroy(made[0]);
    EXPECT_EQ(nextFrame(), (std::vector<std::string>{"b.Update", "d.Update", "b.Late", "d.Late"}));
    // "c" must come back ahead of "d". If enabling put it at the end of the list, the order would
    // be d, c.
    made[2]->SetEnabled(true);
    Destroy(made[1]);
    EXPECT_EQ(nextFrame(), (std::vector<std::string>{"c.Update", "d.Update", "c.Late", "d.Late"}));
}

TEST_F(LifecycleTest, ObjectsDestroyedInAnyOrderLeaveTheRestFindable) {
    std::vector<GameObject*> made;
    for (int i = 0; i < 6; ++i) made.push_back(h.Create(("O" + std::to_string(i)).c_str()));
    // Removed out of creation order, 4 before 1, which leaves 0, 2, 3 and 5 to be found by name.
    Destroy(made[4]);
    Destroy(made[1]);
    h.Step();
    EXPECT_EQ(h.world().ObjectCount(), 4u);
    for (int i : {0, 2, 3, 5}) EXPECT_EQ(h.world().Find("O" + std::to_string(i)), made[static_cast<size_t>(i)]);
    // Now the last and the first go, and the two middle objects must remain as roots in creation
    // order.
    Destroy(made[5]);
    Destroy(made[0]);
    h.Step();
    EXPECT_EQ(h.world().Roots(), (std::vector<GameObject*>{made[2], made[3]}));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrame) {
    GameObject* go = h.Create("Spawner");
    auto* s = go->AddComponent<Spawner>();
    // A Ref can be asked after the frame whether its target is gone, which the raw pointers go and
    // s cannot tell.
    Ref<GameObject> ref(go);
    Ref<Spawner> compRef(s);
    // A true left over from an earlier run would let the check below pass without Spawner having
    // run.
    bothExistedDuringFrame = false;
    h.Step();
    EXPECT_TRUE(bothExistedDuringFrame);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(compRef);
    EXPECT_NE(h.world().Find("Spawned"), nullptr);
}

TEST_F(LifecycleTest, DestroyRunsDisableThenDestroyOnTheWholeSubtree) {
    GameObject* root = h.Create("Root");
    root->AddComponent<Recorder>("root");
    GameObject* child = h.Create("Child", &root->transform());
    child->AddComponent<Recorder>("child");
    Ref<GameObject> childRef(child);
    h.Step();
    journal.clear();
    Destroy(root);
    EXPECT_TRUE(journal.empty()) << "nothing happens before the end of the frame";
    EXPECT_TRUE(childRef);
    h.Step();
    // The subtree is walked twice, parent first each time: every OnDisable runs before the first
    // OnDestroy, so no object is destroyed while another in the subtree is still enabled.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"root.OnDisable", "child.OnDisable", "root.OnDestroy", "child.OnDestroy"}));
    EXPECT_FALSE(childRef);
    EXPECT_EQ(h.world().ObjectCount(), 0u);
}

// A scene singleton's second copy destroys its own object in Awake; nothing of it may start.
class SelfDestroyingRecorder : public Recorder {
public:
    using Recorder::Recorder;
    void Awake() override {
        Recorder::Awake();
        Destroy(&gameObject());
    }
};

// Covers three ways of being marked before the first frame: from the object's own Awake, directly,
// and through a parent.
TEST_F(LifecycleTest, NothingMarkedForDestructionBeforeTheStartPassStarts) {
    GameObject* self = h.Create("Self");
    self->AddComponent<SelfDestroyingRecorder>("self");
    GameObject* marked = h.Create("Marked");
    marked->AddComponent<Recorder>("marked");
    GameObject* parent = h.Create("Parent");
    GameObject* child = h.Create("Child", &parent->transform());
    child->AddComponent<Recorder>("child");
    GameObject* kept = h.Create("Kept");
    kept->AddComponent<Recorder>("kept");
    Destroy(marked);
    Destroy(parent);
    h.Step();
    for (const char* id : {"self", "marked", "child"})
        EXPECT_EQ(std::count(journal.begin(), journal.end(), std::string(id) + ".Start"), 0) << id;
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "kept.Start"), 1);
    // Five objects were made; self, marked, parent and child are gone, which leaves Kept.
    EXPECT_EQ(h.world().ObjectCount(), 1u);
}

TEST_F(LifecycleTest, DestroyingOneComponentKeepsTheObject) {
    GameObject* go = h.Create();
    auto* r = go->AddComponent<Recorder>("a");
    Destroy(r);
    h.Step();
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    EXPECT_TRUE(go->IsAlive());
    EXPECT_EQ(journal.back(), "a.OnDestroy");
}

TEST_F(LifecycleTest, DelayedDestroyWaitsForGameTime) {
    GameObject* go = h.Create();
    Ref<GameObject> ref(go);
    h.world().Destroy(go, 0.5f);
    // 0.45 s is short of the 0.5 s delay and the next 0.1 s brings the total to 0.55 s, so the
    // deadline is passed with 0.05 s to spare on either side.
    h.StepSeconds(0.45f);
    EXPECT_TRUE(ref);
    h.StepSeconds(0.1f);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, PersistentObjectsSurviveASceneSweep) {
    GameObject* kept = h.Create("Kept");
    GameObject* child = h.Create("KeptChild", &kept->transform());
    h.world().DontDestroyOnLoad(child);  // applies to its root
    GameObject* gone = h.Create("Gone");
    Ref<GameObject> keptRef(kept), goneRef(gone);
    // Takes effect within the call, so the Refs are checked without stepping a frame.
    h.world().DestroySceneObjectsNow();
    EXPECT_TRUE(keptRef);
    EXPECT_FALSE(goneRef);
}

class OneManager : public Behaviour {
public:
    // Static, so it lasts beyond one harness; the test ends by destroying the registered object,
    // which sets it back to null.
    static inline OneManager* Instance = nullptr;
    void Awake() override { KeepSingleInstance(Instance, *this); }
    void OnDestroy() override { ForgetSingleInstance(Instance, *this); }
};

TEST_F(LifecycleTest, ASingleInstanceOutlivesScenesAndASecondCopyDestroysItsObject) {
    OneManager* first = h.Create("First")->AddComponent<OneManager>();
    Ref<GameObject> copy(h.Create("Copy"));
    // The copy's Awake runs here, finds the first one registered and marks its own object; the
    // Step below removes it.
    copy->AddComponent<OneManager>();
    h.Step();
    EXPECT_FALSE(copy);
    EXPECT_EQ(OneManager::Instance, first) << "the copy's end leaves the registration";
    // The registered object survives the sweep although the test never calls DontDestroyOnLoad for
    // it.
    h.world().DestroySceneObjectsNow();
    EXPECT_EQ(OneManager::Instance, first);
    Destroy(&first->gameObject());
    h.Step();
    EXPECT_EQ(OneManager::Instance, nullptr);
}

TEST_F(LifecycleTest, DestroyingTheEngineRunsTeardownHooks) {
    journal.clear();
    {
        // A second engine beside the fixture's own, closed by the end of the block. No frame runs
        // in it, so the expected journal has no Start.
        test::FrameHarness local;
        local.Create()->AddComponent<Recorder>("x");
    }
    EXPECT_EQ(journal, (std::vector<std::string>{"x.Awake", "x.OnEnable", "x.OnDisable", "x.OnDestroy"}));
}

// FindObjectOfType keeps its answer while the world stands still; each change below comes right
// after an answer was given, so an answer kept past a change would show.
TEST_F(LifecycleTest, FindObjectOfTypeSeesEveryChangeRightAfterAnAnswer) {
    World& world = h.world();
    GameObject* a = h.Create("A");
    GameObject* b = h.Create("B");
    // Asked before any Recorder exists, so that "none" is also an answer that must not be kept too
    // long.
    EXPECT_EQ(world.FindObjectOfType<Recorder>(), nullptr);
    Recorder* onB = b->AddComponent<Recorder>("b");
    EXPECT_EQ(world.FindObjectOfType<Recorder>(), onB) << "a component added";
    EXPECT_EQ(world.FindObjectOfType<Spawner>(), nullptr) << "each type has its own answer";
    Recorder* onA = a->AddComponent<Recorder>("a");
    // A was created before B, so its component wins although it was added later.
    EXPECT_EQ(world.FindObjectOfType<Recorder>(), onA) << "the first object in creation order wins";
    a->SetActive(false);
    EXPECT_EQ(world.FindObjectOfType<Recorder>(), onB) << "its object switched off";
    b->transform().SetParent(&a->transform());
    EXPECT_EQ(world.FindObjectOfType<Recorder>(), nullptr) << "moved under an inactive parent";
    b->transform().SetParent(nullptr);
    EXPECT_EQ(world.FindObjectOfType<Recorder>(), onB) << "moved out again";
    world.BeginConstruction();
    b->SetActive(false);
    EXPECT_EQ(world.FindObjectOfType<Recorder>(), nullptr) << "switched off inside a construction batch";
    world.EndConstruction();
    // A is still inactive here, so the answer has to be B's again.
    b->SetActive(true);
    EXPECT_EQ(world.FindObjectOfType<Recorder>(), onB);
    Destroy(onB);
    h.Step();
    EXPECT_EQ(world.FindObjectOfType<Recorder>(), nullptr) << "its component destroyed";
    a->SetActive(true);
    EXPECT_EQ(world.FindObjectOfType<Recorder>(), onA);
    Destroy(a);
    h.Step();
    EXPECT_EQ(world.FindObjectOfType<Recorder>(), nullptr) << "its object destroyed";
    GameObject* c = h.Create("C");
    // Asked once more between creating C and adding its component, so the last check follows
    // directly on a fresh "none".
    EXPECT_EQ(world.FindObjectOfType<Recorder>(), nullptr);
    Recorder* onC = c->AddComponent<Recorder>("c");
    EXPECT_EQ(world.FindObjectOfType<Recorder>(), onC) << "a new object's component";
}

}  // namespace
