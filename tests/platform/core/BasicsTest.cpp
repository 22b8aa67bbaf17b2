/*
 * Checks core pieces of the engine: enum names, seeded random numbers, events, object references
 * and the world pose of scene nodes. The event tests let listeners write to a shared log and
 * compare its exact order. Tests with live objects run inside a FrameHarness, where Destroy leaves
 * an object in place until h.Step() ends the frame. The cached-pose tests read a world value,
 * change something above it and read again, because only a filled cache can go stale.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/EnumNames.h"
#include "platform/core/Event.h"
#include "platform/core/Random.h"
#include "platform/core/Ref.h"
#include "support/FrameHarness.h"

using namespace engine;

// The values are out of order, with a gap and a negative one, so a test can tell listing order
// from numeric order: EnumValues gives Apple, Pear, Plum, whereas sorting would put Plum first.
enum class Fruit { Apple = 0, Pear = 3, Plum = -1 };
ENGINE_ENUM_NAMES(Fruit, {Fruit::Apple, "Apple"}, {Fruit::Pear, "Pear"}, {Fruit::Plum, "Plum"});

namespace {

TEST(EnumNamesTest, NamesAndValuesRoundTripExactly) {
    EXPECT_EQ(EnumName(Fruit::Pear), "Pear");
    EXPECT_EQ(EnumParse<Fruit>("Plum"), Fruit::Plum);
    EXPECT_EQ(EnumParse<Fruit>("pear"), std::nullopt) << "names are case-sensitive";
    EXPECT_EQ(EnumParse<Fruit>(""), std::nullopt);
    // 7 belongs to no enumerator, so the number itself is given as text.
    EXPECT_EQ(EnumName(static_cast<Fruit>(7)), "7");
    EXPECT_EQ(EnumValues<Fruit>(), (std::vector<Fruit>{Fruit::Apple, Fruit::Pear, Fruit::Plum}));
}

TEST(RandomTest, SameSeedSameSequence) {
    Random::InitState(42);
    std::vector<float> a;
    for (int i = 0; i < 5; ++i) a.push_back(Random::Range(0.f, 10.f));
    Random::InitState(42);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Random::Range(0.f, 10.f), a[static_cast<size_t>(i)]);
}

TEST(RandomTest, IntRangeExcludesMaxFloatRangeStaysInsideBothEnds) {
    Random::InitState(7);
    std::map<int, int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = Random::Range(2, 5);
        ASSERT_GE(v, 2);
        ASSERT_LT(v, 5);
        ++seen[v];
        const float f = Random::Range(-1.f, 1.f);
        ASSERT_GE(f, -1.f);
        ASSERT_LE(f, 1.f);
    }
    // Only 2, 3 and 4 can occur, and 2000 draws from a fixed seed are enough to show that each one
    // does.
    EXPECT_EQ(seen.size(), 3u);
    // With equal ends the exclusive range is empty, and the lower end is returned.
    EXPECT_EQ(Random::Range(4, 4), 4);
    EXPECT_EQ(Random::Range(3.f, 3.f), 3.f);
}

// Writes its id and the value to the log, so a hearing 2 leaves a2. When toAdd is set, event must
// be set too, because On subscribes toAdd through it while the raise is still running.
struct Listener {
    std::vector<std::string>* log;
    std::string id;
    Event<int>* event = nullptr;
    Listener* toAdd = nullptr;
    void On(int v) {
        log->push_back(id + std::to_string(v));
        if (toAdd) event->Subscribe(toAdd, &Listener::On);
    }
    void Other(int) { log->push_back(id + "other"); }
};

TEST(EventTest, RaiseCallsInSubscriptionOrderAndEmptyRaiseIsANoOp) {
    Event<int> e;
    e.Raise(1);
    std::vector<std::string> log;
    Listener a{&log, "a"}, b{&log, "b"};
    e.Subscribe(&a, &Listener::On);
    e.Subscribe(&b, &Listener::On);
    e.Raise(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a2", "b2"}));
}

TEST(EventTest, UnsubscribeRemovesTheLastEqualPairOnly) {
    Event<int> e;
    std::vector<std::string> log;
    Listener a{&log, "a"}, b{&log, "b"};
    e.Subscribe(&a, &Listener::On);
    e.Subscribe(&b, &Listener::On);
    e.Subscribe(&a, &Listener::On);
    // The list is a, b, a and the last a goes, leaving a1, b1; removing the first would give b1,
    // a1.
    e.Unsubscribe(&a, &Listener::On);
    e.Unsubscribe(&a, &Listener::Other);  // never subscribed: no change
    e.Raise(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1"}));
}

TEST(EventTest, ChangesDuringARaiseAffectOnlyLaterRaises) {
    Event<int> e;
    std::vector<std::string> log;
    Listener late{&log, "late"};
    Listener a{&log, "a", &e, &late};
    e.Subscribe(&a, &Listener::On);
    e.Raise(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a1"}));
    // Without this the second raise would subscribe late once more.
    a.toAdd = nullptr;
    e.Raise(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "a2", "late2"}));
}

// A listener that does something to the event it hears, once.
struct Actor {
    std::vector<std::string>* log;
    std::string id;
    std::function<void()> once = nullptr;
    void On(int v) {
        log->push_back(id + std::to_string(v));
        // once is emptied before its action is called, so an action that raises the same event
        // again does not run itself a second time.
        if (auto act = std::exchange(once, nullptr)) act();
    }
};

TEST(EventTest, ARemovalDuringARaiseSparesRaisesAlreadyRunningOnly) {
    struct Case {
        const char* what;
        bool clearAll;  // Clear() instead of removing b
        bool nested;    // raise again (7) from inside, after the removal
        std::vector<std::string> expected;
    };
    // Raise(1) calls a, which acts, and b is still called because that raise had begun. A nested
    // Raise(7) starts after the removal and so reaches only a, or nobody after Clear. Raise(2)
    // then finds just a, or an empty list: hence a1, a7, b1, a2 in the second case.
    const Case cases[] = {
        {"remove b", false, false, {"a1", "b1", "a2"}},
        {"remove b, then raise inside", false, true, {"a1", "a7", "b1", "a2"}},
        {"clear", true, false, {"a1", "b1"}},
        {"clear, then raise inside", true, true, {"a1", "b1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Event<int> e;
        std::vector<std::string> log;
        Actor a{&log, "a"}, b{&log, "b"};
        a.once = [&] {
            if (c.clearAll) e.Clear();
            else e.Unsubscribe(&b, &Actor::On);
            if (c.nested) e.Raise(7);
        };
        e.Subscribe(&a, &Actor::On);
        e.Subscribe(&b, &Actor::On);
        e.Raise(1);
        EXPECT_EQ(e.ListenerCount(), c.clearAll ? 0u : 1u);
        e.Raise(2);
        EXPECT_EQ(log, c.expected);
    }
}

TEST(EventTest, ASubscriptionAddedAndRemovedInsideARaiseIsNeverCalledByIt) {
    Event<int> e;
    std::vector<std::string> log;
    Actor a{&log, "a"}, late{&log, "late"};
    a.once = [&] {
        for (int i = 0; i < 64; ++i) e.Subscribe(&late, &Actor::On);  // moves the list under the raise
        // A raise goes on to call a listener removed under it only if that listener was there when
        // it began; late was not, so it stays silent here.
        e.Unsubscribe(&late, &Actor::On);
    };
    e.Subscribe(&a, &Actor::On);
    e.Raise(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a1"}));
    EXPECT_EQ(e.ListenerCount(), 64u) << "a and 63 of late";
}

class Ear : public Behaviour {
public:
    void Hear(int) { ++heard; }
    int heard = 0;
};

// The count lives outside the component because the component is gone by the time it is read. It
// outlives a test, so the test resets it first.
int earCalls = 0;
class CountingEar : public Behaviour {
public:
    void Hear(int) { ++earCalls; }
};

TEST(EventTest, AListenerWhoseComponentIsGoneIsNeverCalled) {
    test::FrameHarness h;
    Event<int> e;
    earCalls = 0;
    auto* ear = h.Create()->AddComponent<CountingEar>();
    e.Subscribe(ear, &CountingEar::Hear);  // never unsubscribes
    e.Raise(1);
    Destroy(&ear->gameObject());
    h.Step();
    // ear points to a destroyed component here, so the event has to find that out on its own; a
    // call would raise the count to 2.
    e.Raise(2);
    EXPECT_EQ(earCalls, 1);
    EXPECT_FALSE(e.HasListeners());
}

TEST(RefTest, ReadsNullOnceItsObjectIsGone) {
    test::FrameHarness h;
    GameObject* go = h.Create();
    auto* ear = go->AddComponent<Ear>();
    Ref<GameObject> objectRef = go;
    Ref<Ear> earRef = ear;
    Ref<Component> baseRef = earRef;
    Destroy(go);
    EXPECT_EQ(objectRef.get(), go) << "still there until the end of the frame";
    h.Step();
    // go and ear now dangle, so only the references are looked at, and only against null.
    EXPECT_EQ(objectRef, nullptr);
    EXPECT_EQ(earRef, nullptr);
    EXPECT_EQ(baseRef, nullptr);
}

// The protected destructor keeps outside code from deleting a component through a Greeter pointer.
class Greeter {
public:
    virtual int Greet() = 0;

protected:
    ~Greeter() = default;
};

class GreetingEar : public Behaviour, public Greeter {
public:
    int Greet() override { return 7; }
};

TEST(RefTest, ToAnInterfaceFollowsTheComponentThatImplementsIt) {
    test::FrameHarness h;
    GameObject* go = h.Create();
    // The Greeter part is a second base, so its address can differ from the component's own. The
    // Ref is given only this pointer and must still follow the lifetime of the component behind
    // it.
    Ref<Greeter> greeter = static_cast<Greeter*>(go->AddComponent<GreetingEar>());
    EXPECT_EQ(greeter->Greet(), 7);
    EXPECT_EQ(h.world().FindObjectOfType<Greeter>(), greeter.get());
    Destroy(go);
    h.Step();
    EXPECT_EQ(greeter, nullptr);
}

TEST(SceneNodeTest, WorldPoseFollowsTheParentChain) {
    test::FrameHarness h;
    GameObject* parent = h.Create("P");
    GameObject* child = h.Create("C", &parent->transform());
    parent->transform().SetPosition({1, 0, 0});
    parent->transform().SetRotation(Quat::Euler(0, 90, 0));
    parent->transform().SetLocalScale({2, 2, 2});
    child->transform().SetLocalPosition({0, 0, 1});
    // Local (0, 0, 1) is scaled by 2 to (0, 0, 2), turned 90 degrees about y to (2, 0, 0) and
    // moved by the parent's (1, 0, 0) to (3, 0, 0).
    EXPECT_TRUE(Vec3::ApproxEqual(child->transform().position(), {3, 0, 0}));
    EXPECT_TRUE(Vec3::ApproxEqual(child->transform().forward(), {1, 0, 0}));
    EXPECT_TRUE(Vec3::ApproxEqual(parent->transform().InverseTransformPoint({3, 0, 0}), {0, 0, 1}));

    // true keeps the world pose, so the parent's scale of 2 moves into the child's own local
    // scale.
    child->transform().SetParent(nullptr, true);
    EXPECT_TRUE(Vec3::ApproxEqual(child->transform().position(), {3, 0, 0}));
    EXPECT_TRUE(Vec3::ApproxEqual(child->transform().localScale(), {2, 2, 2}));
    EXPECT_EQ(parent->transform().childCount(), 0);

    // false keeps the local values: (3, 0, 0), a world position until now, becomes an offset from
    // the parent.
    child->transform().SetParent(&parent->transform(), false);
    EXPECT_TRUE(Vec3::ApproxEqual(child->transform().localPosition(), {3, 0, 0}));
    EXPECT_EQ(parent->transform().Find("C"), &child->transform());
}

// A chain whose world values were read before each change must show the change at once: the
// cached world pose is compared with a twin chain built fresh with the same local values.
struct Chain {
    GameObject* top;
    GameObject* middle;
    GameObject* leaf;
};

// The leaf sits 2 away from the middle, so a turn or scale above it moves it in the world and
// shows in its position.
Chain MakeChain(test::FrameHarness& h) {
    Chain c{h.Create("Top"), nullptr, nullptr};
    c.middle = h.Create("Middle", &c.top->transform());
    c.leaf = h.Create("Leaf", &c.middle->transform());
    c.top->transform().SetPosition({1, 2, 3});
    c.middle->transform().SetLocalRotation(Quat::Euler(10, 20, 30));
    c.leaf->transform().SetLocalPosition({0, 0, 2});
    return c;
}

// Only local values are copied, so the target works out its world pose from its own parents and
// takes over no cached result.
void CopyLocals(const SceneNode& from, SceneNode& to) {
    to.SetLocalPosition(from.localPosition());
    to.SetLocalRotation(from.localRotation());
    to.SetLocalScale(from.localScale());
}

struct ChainChange {
    const char* name;
    std::function<void(Chain&, GameObject* elsewhere)> apply;
};

void PrintTo(const ChainChange& c, std::ostream* os) { *os << c.name; }

class CachedWorldPoseTest : public ::testing::TestWithParam<ChainChange> {};

TEST_P(CachedWorldPoseTest, ShowsAChangeAboveAtOnce) {
    test::FrameHarness h;
    Chain c = MakeChain(h);
    GameObject* elsewhere = h.Create("Elsewhere");
    elsewhere->transform().SetPosition({-4, 0, 1});
    elsewhere->transform().SetRotation(Quat::Euler(0, 45, 0));
    (void)c.leaf->transform().position();  // read: the cache is filled
    GetParam().apply(c, elsewhere);

    Chain twin{h.Create("TwinTop"), nullptr, nullptr};
    SceneNode* topParent = c.top->transform().parent();
    twin.middle = h.Create("TwinMiddle", &twin.top->transform());
    twin.leaf = h.Create("TwinLeaf", &twin.middle->transform());
    CopyLocals(c.top->transform(), twin.top->transform());
    CopyLocals(c.middle->transform(), twin.middle->transform());
    CopyLocals(c.leaf->transform(), twin.leaf->transform());
    // Only the case that puts the top under elsewhere has a parent here; false leaves the copied
    // local values as they are.
    if (topParent) twin.top->transform().SetParent(topParent, false);

    const SceneNode& leaf = c.leaf->transform();
    const SceneNode& fresh = twin.leaf->transform();
    EXPECT_TRUE(Vec3::ApproxEqual(leaf.position(), fresh.position(), 1e-4f)) << leaf.position().ToString();
    EXPECT_TRUE(Quat::ApproxEqual(leaf.rotation(), fresh.rotation(), 1e-5f));
    EXPECT_TRUE(Vec3::ApproxEqual(leaf.lossyScale(), fresh.lossyScale(), 1e-5f));
    EXPECT_TRUE(Vec3::ApproxEqual(leaf.TransformPoint({1, 1, 1}), fresh.TransformPoint({1, 1, 1}), 1e-4f));
}

INSTANTIATE_TEST_SUITE_P(
    Changes, CachedWorldPoseTest,
    ::testing::Values(
        ChainChange{"TopMoves",
                    [](Chain& c, GameObject*) {
                        c.top->transform().SetLocalPosition({5, 0, 0});
                    }},
        ChainChange{"TopTurns", [](Chain& c, GameObject*) { c.top->transform().SetRotation(Quat::Euler(0, 90, 0)); }},
        ChainChange{"TopScales",
                    [](Chain& c, GameObject*) {
                        c.top->transform().SetLocalScale({2, 1, 3});
                    }},
        ChainChange{"MiddleMovesInWorld",
                    [](Chain& c, GameObject*) {
                        c.middle->transform().SetPosition({0, 9, 0});
                    }},
        ChainChange{"TopGoesUnderAnother",
                    [](Chain& c, GameObject* e) { c.top->transform().SetParent(&e->transform(), false); }},
        ChainChange{"MiddleLeavesTop",
                    [](Chain& c, GameObject*) {
                        // The middle keeps its local values and loses its parent, so its world
                        // pose becomes its local pose.
                        c.middle->transform().SetParent(nullptr, false);
                        c.top->transform().SetLocalPosition({0, 0, 0});  // the twin's top is then neutral
                        c.top->transform().SetLocalRotation(Quat::Identity());
                    }},
        ChainChange{"LeafTurnsItself",
                    [](Chain& c, GameObject*) {
                        c.leaf->transform().Rotate({0, 30, 0});
                    }}),
    [](const ::testing::TestParamInfo<ChainChange>& info) { return std::string(info.param.name); });

// Placing a node in the world lands it there whatever stands above it, also when a scale above
// was set after the chain's world pose was last read.
TEST(SceneNodeTest, SetsAWorldPoseUnderTurnedMovedAndScaledParents) {
    struct Above {
        const char* name;
        Vec3 topScale, middleScale;
    };
    // In the uneven case the middle's turn lies between two scales with different factors per
    // axis, so the axes they stretch do not line up.
    for (const Above& a : {Above{"unscaled", Vec3::one(), Vec3::one()}, Above{"even", {2, 2, 2}, Vec3::one()},
                           Above{"uneven", {2, 1, 3}, {1, 0.5f, 1}}}) {
        test::FrameHarness h;
        Chain c = MakeChain(h);
        SceneNode& leaf = c.leaf->transform();
        (void)leaf.position();
        c.top->transform().SetLocalScale(a.topScale);
        c.middle->transform().SetLocalScale(a.middleScale);
        const Vec3 p{-1, 4, 2};
        const Quat q = Quat::Euler(30, -60, 15);
        leaf.SetPositionAndRotation(p, q);
        EXPECT_TRUE(Vec3::ApproxEqual(leaf.position(), p, 1e-4f)) << a.name << " " << leaf.position().ToString();
        EXPECT_TRUE(Quat::ApproxEqual(leaf.rotation(), q, 1e-5f)) << a.name;
        leaf.SetPosition(p + Vec3{1, 0, 0});
        EXPECT_TRUE(Vec3::ApproxEqual(leaf.position(), p + Vec3{1, 0, 0}, 1e-4f)) << a.name;
        // Ties the two directions together: taking the world position back through the middle must
        // give the local position that was stored.
        EXPECT_TRUE(Vec3::ApproxEqual(c.middle->transform().InverseTransformPoint(leaf.position()),
                                      leaf.localPosition(), 1e-4f))
            << a.name;
    }
}

class CountingWatcher : public NodeWatcher {
public:
    void NodeChanged() override { ++told; }
    int told = 0;
};

TEST(NodeWatcherTest, HearsOfEachChangeAfterItsLastReadAndOfLayerChanges) {
    test::FrameHarness h;
    GameObject* parent = h.Create("Parent");
    GameObject* child = h.Create("Child", &parent->transform());
    CountingWatcher w;
    child->transform().AddWatcher(w);
    (void)child->transform().position();
    // The read above makes the watcher due for a notice again: one read allows one, however many
    // moves follow.
    parent->transform().SetLocalPosition({1, 0, 0});
    parent->transform().SetLocalPosition({2, 0, 0});  // not read in between: nothing new to tell
    EXPECT_EQ(w.told, 1);
    (void)child->transform().position();
    child->transform().SetLocalRotation(Quat::Euler(0, 10, 0));
    EXPECT_EQ(w.told, 2);
    // The layer change is told although nothing was read since the turn, so the need for a read
    // applies to pose changes only.
    child->SetLayer(3);
    child->SetLayer(3);  // the same layer again is no change
    EXPECT_EQ(w.told, 3);
    // w is declared after h and is destroyed before it, so the node has to let go of it first. The
    // read that follows makes a notice due again; without it the silence would prove nothing about
    // the removal.
    child->transform().RemoveWatcher(w);
    (void)child->transform().position();
    parent->transform().SetLocalPosition({3, 0, 0});
    EXPECT_EQ(w.told, 3);
}

TEST(SceneNodeTest, ReparentingUnderADescendantIsRefused) {
    test::FrameHarness h;
    GameObject* a = h.Create("A");
    GameObject* b = h.Create("B", &a->transform());
    // Accepting this would make a its own ancestor, and a walk up the parents would have no end.
    // The call changes nothing, and both links stay as they were.
    a->transform().SetParent(&b->transform());
    EXPECT_EQ(a->transform().parent(), nullptr);
    EXPECT_EQ(b->transform().parent(), &a->transform());
}

}  // namespace
