/*
 * Checks how a character that has been hit knocks over the next one it touches and pushes props
 * aside. In most tests no physics contact is awaited: Arm raises the hit event that makes contacts
 * count, and Touch then hands a contact straight to the thrower's collision component. Results are
 * read from the hits counter, the dead state, the recorded knocks and the lines HubLog collects.
 * The parameterised test at the end punches a real line of three and lets the simulation make the
 * contacts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/IInteractable.h"
#include "platform/physics/Collision.h"
#include "support/CharacterFixture.h"

using engine::BoneId;
using engine::Vec3;

namespace {

// A prop that remembers every knock.
class KnockedProp : public engine::Behaviour, public IInteractable {
public:
    std::vector<Vec3> knocks;
    void Interact(Vec3 direction) override { knocks.push_back(direction); }
};

// What the knock-on raises on the hub, in order.
class HubLog : public engine::Behaviour {
public:
    std::vector<std::string> lines;

    void OnEnable() override {
        EventManager::ForceEvents::ApplyCustomForce.Subscribe(this, &HubLog::Force);
        EventManager::HitEvents::OnCharacterHit.Subscribe(this, &HubLog::Hit);
        EventManager::HitEvents::CharacterDeath.Subscribe(this, &HubLog::Death);
        EventManager::HitEvents::LookAt.Subscribe(this, &HubLog::Look);
    }
    // Mirrors OnEnable pair by pair. A subscription left behind would let the hub call into a log
    // that is disabled or gone.
    void OnDisable() override {
        EventManager::ForceEvents::ApplyCustomForce.Unsubscribe(this, &HubLog::Force);
        EventManager::HitEvents::OnCharacterHit.Unsubscribe(this, &HubLog::Hit);
        EventManager::HitEvents::CharacterDeath.Unsubscribe(this, &HubLog::Death);
        EventManager::HitEvents::LookAt.Unsubscribe(this, &HubLog::Look);
    }
    void Force(engine::BoneHandle* bone, engine::SceneNode* hitter, float amount) {
        // The cast drops the fraction, so 15.9 would be logged as 15. The expected lines can then
        // be compared as plain text.
        lines.push_back("force " + engine::EnumName(bone->boneId()) + " from " + hitter->gameObject().name + " " +
                        std::to_string(static_cast<int>(amount)));
    }
    void Hit(engine::SceneNode* root) { lines.push_back("hit " + root->gameObject().name); }
    void Death(engine::RagdollHandle* r) { lines.push_back("death " + r->gameObject().name); }
    void Look(engine::SceneNode* root, float seconds) {
        lines.push_back("look " + root->gameObject().name + " " + std::to_string(static_cast<int>(seconds)));
    }
};

class KnockOnTest : public CharacterTest {
protected:
    KnockOnTest() { MakeScene(); }

    // The ragdoll's report of a contact of one of `thrown`'s bones with `other`.
    static void Touch(const TestCharacter& thrown, engine::GameObject& other) {
        // Only the touched object is filled in, and the Hips report the contact whichever bone is
        // meant. The tests vary what is touched, not what touches it.
        engine::Collision contact;
        contact.gameObject = &other;
        thrown.collisions->OnBoneCollisionEnter(*thrown.Bone(BoneId::Hips), contact);
    }
    static engine::GameObject& BoneObject(const TestCharacter& c, BoneId id) { return c.Bone(id)->gameObject(); }
    // Raises the public hit event, so this is a full hit and not just a flag: it also kills the
    // character and earns its cash, which the totals below count.
    static void Arm(const TestCharacter& c) { EventManager::HitEvents::OnCharacterHit.Raise(c.node()); }

    KnockedProp* MakeProp(const char* name, Vec3 at, const char* tag = "Prop") {
        engine::GameObject* prop = h.Create(name);
        // The knock-on looks at the tag, so a test can pass another one to get an object that has
        // the behaviour but is no "Prop".
        prop->tag = tag;
        prop->transform().SetPosition(at);
        return prop->AddComponent<KnockedProp>();
    }
};

TEST_F(KnockOnTest, BeforeItsOwnHitACharacterPushesNothingAndKnocksNobodyOver) {
    TestCharacter a = MakeCharacter("A", {0, 0, 0});
    TestCharacter b = MakeCharacter("B", {0, 0, 2});
    KnockedProp* crate = MakeProp("Crate", {1, 0, 0});
    h.Step();
    // Five rounds, so that neither a first contact nor a repeated one can arm the character by
    // itself.
    for (int i = 0; i < 5; ++i) {
        Touch(a, crate->gameObject());
        Touch(a, BoneObject(b, BoneId::Chest));
    }
    EXPECT_TRUE(crate->knocks.empty());
    EXPECT_FALSE(b.dead());
    EXPECT_EQ(a.collisions->hits, 0);
}

TEST_F(KnockOnTest, AnArmedCharacterKillsTheFirstCharacterItTouchesAndNoOther) {
    TestCharacter a = MakeCharacter("A", {0, 0, 0});
    TestCharacter b = MakeCharacter("B", {0, 0, 2});
    TestCharacter c = MakeCharacter("C", {2, 0, 2});
    h.Step();
    Arm(a);
    // Added after Arm, so A's own hit and death stay out of the lines and only what the contacts
    // raise is left.
    HubLog* hub = h.Create("HubLog")->AddComponent<HubLog>();

    // Three contacts: a living character, another living one, then the first again, now dead. Only
    // the first may count, and the force must land on the very bone touched, LeftLowerArm.
    Touch(a, BoneObject(b, BoneId::LeftLowerArm));
    Touch(a, BoneObject(c, BoneId::Head));
    Touch(a, BoneObject(b, BoneId::Head));

    EXPECT_TRUE(b.dead());
    EXPECT_FALSE(c.dead());
    EXPECT_EQ(a.collisions->hits, 1);
    EXPECT_TRUE(b.collisions->isHitted) << "the one knocked over is armed in turn";
    // The other's death runs to its end inside the hit (this log hears the hit after B's own
    // state does), before the knock-on's LookAt.
    EXPECT_EQ(hub->lines, (std::vector<std::string>{"force LeftLowerArm from A 15", "death B", "hit B", "look B 1"}));
    // Each hit is worth 10 here, so a total of 20 also shows that the second and third contacts
    // raised no further hit.
    EXPECT_EQ(UserPrefs::totalCash(), 20) << "A's own hit and B's";
}

TEST_F(KnockOnTest, TheOneKnockedOverFallsLimpIntoItsFallPose) {
    TestCharacter a = MakeCharacter("A", {0, 0, 0});
    TestCharacter b = MakeCharacter("B", {0, 0, 2});
    h.Step();
    Arm(a);
    Touch(a, BoneObject(b, BoneId::Chest));
    // Read with no step in between: the fall pose and the muscle fade must begin inside the
    // contact call itself.
    EXPECT_FALSE(b.ragdoll->isStanding());
    EXPECT_TRUE(b.ragdoll->isFadingMuscles());
    EXPECT_TRUE(b.animator->IsInTransition(0));
    EXPECT_EQ(b.animator->GetCurrentStateName(0), "Fall");
    // Long enough for the muscle fade to run out, so the power is compared with exactly zero.
    h.StepSeconds(0.75f);
    EXPECT_FLOAT_EQ(b.ragdoll->musclePower(), 0);
    EXPECT_TRUE(b.animator->enabled()) << "the fade leaves the animator on";
}

TEST_F(KnockOnTest, PropsArePushedAtEveryContactAlsoAfterTheKnockOnIsUsedUp) {
    TestCharacter a = MakeCharacter("A", {1, 0, 0});
    TestCharacter b = MakeCharacter("B", {1, 0, 2});
    KnockedProp* crate = MakeProp("Crate", {4, 0, 4});
    h.Step();
    Arm(a);
    // One knock before the knock-on is spent and two after it. With A at (1, 0, 0) and the crate
    // at (4, 0, 4) the push is (1-4, 0, 0-4) = (-3, 0, -4), of length 5.
    Touch(a, crate->gameObject());
    Touch(a, BoneObject(b, BoneId::Chest));
    ASSERT_EQ(a.collisions->hits, 1);
    Touch(a, crate->gameObject());
    Touch(a, crate->gameObject());
    ASSERT_EQ(crate->knocks.size(), 3u);
    for (const Vec3& d : crate->knocks)
        EXPECT_TRUE(Vec3::ApproxEqual(d, {-3, 0, -4})) << "root minus prop, not normalised: " << d.ToString();
}

TEST_F(KnockOnTest, ContactsThatFindNoCharacterBoneDoNotUseUpTheKnockOn) {
    TestCharacter a = MakeCharacter("A", {0, 0, 0});
    TestCharacter b = MakeCharacter("B", {0, 0, 2});
    h.Step();
    Arm(a);
    engine::GameObject* boneless = h.Create("Boneless");
    // On the ragdoll layer but with no bone, so the layer alone must not be enough to count as a
    // character.
    boneless->SetLayer(engine::LayerMask::NameToLayer("RagdollCharacter"));
    engine::GameObject* plainProp = h.Create("PlainProp");  // tagged, but nothing to interact with
    plainProp->tag = "Prop";
    engine::GameObject& bOnDefaultLayer = BoneObject(b, BoneId::Spine);

    Touch(a, *boneless);
    Touch(a, *plainProp);
    const int layer = bOnDefaultLayer.layer();
    // The opposite case: a real bone of a living character on the wrong layer. The old layer is
    // put back before the last contact, which needs it.
    bOnDefaultLayer.SetLayer(0);
    Touch(a, bOnDefaultLayer);
    bOnDefaultLayer.SetLayer(layer);
    EXPECT_EQ(a.collisions->hits, 0);
    EXPECT_FALSE(b.dead());

    // The same bone now counts, which proves that the three contacts above left the knock-on
    // unspent.
    Touch(a, BoneObject(b, BoneId::Spine));
    EXPECT_TRUE(b.dead());
    EXPECT_EQ(a.collisions->hits, 1);
}

// The thrower is still tangled with the one it knocked over when that one is armed.
TEST_F(KnockOnTest, TouchingTheDeadDoesNotUseUpTheKnockOn) {
    TestCharacter a = MakeCharacter("A", {0, 0, 0});
    TestCharacter b = MakeCharacter("B", {0, 0, 2});
    TestCharacter c = MakeCharacter("C", {0, 0, 4});
    h.Step();
    Arm(a);
    Touch(a, BoneObject(b, BoneId::Chest));
    // A died of its own hit, so B, armed a moment ago, meets a dead body first. That contact must
    // leave B's count at 0, or C would survive the next one.
    Touch(b, BoneObject(a, BoneId::Chest));
    EXPECT_EQ(b.collisions->hits, 0);
    Touch(b, BoneObject(c, BoneId::Chest));
    EXPECT_TRUE(c.dead());
    EXPECT_EQ(b.collisions->hits, 1);
}

// A thrown character tumbling down a line of two: the first one it meets dies and flies on,
// and that one kills the last.
class KnockOnLineTest : public KnockOnTest, public ::testing::WithParamInterface<float> {};

TEST_P(KnockOnLineTest, AThrownCharacterKnocksOnDownALineOfThree) {
    MakeGround();
    TestCharacter a = MakeCharacter("A", {0, 0, 0});
    TestCharacter b = MakeCharacter("B", {0, 0, 0.8f});
    TestCharacter c = MakeCharacter("C", {0, 0, 1.6f});
    forces->forceAmount = GetParam();
    engine::GameObject* fist = h.Create("Fist");
    h.Step(5);
    // Behind A, on the side away from B and C, and a little above the chest, so the punch drives A
    // down the line along +z. The chest is read after the steps, once the bodies have settled.
    fist->transform().SetPosition(a.Bone(BoneId::Chest)->position() + Vec3(0, 0.6f, -1));
    // Placed before the events this time, because A's death has to be in the log too.
    HubLog* hub = h.Create("HubLog")->AddComponent<HubLog>();

    EventManager::ForceEvents::ApplyForcePunch.Raise(a.Bone(BoneId::Chest), &fist->transform());
    EventManager::HitEvents::OnCharacterHit.Raise(a.node());
    ASSERT_TRUE(h.StepUntil([&] { return c.dead(); }, 4.0f)) << "C never died";
    // Two more seconds of tumbling give a second knock-on by A or B, or one by C, time to happen.
    // The counts below rule these out.
    h.StepSeconds(2.0f);

    EXPECT_TRUE(b.dead());
    EXPECT_EQ(a.collisions->hits, 1);
    EXPECT_EQ(b.collisions->hits, 1);
    EXPECT_EQ(c.collisions->hits, 0);
    std::vector<std::string> order;
    // Keeps the lines that start with "death "; a match at position 0 is a prefix test. Forces,
    // hits and looks are left out, as only the order of deaths matters.
    for (const std::string& line : hub->lines)
        if (line.rfind("death ", 0) == 0) order.push_back(line);
    EXPECT_EQ(order, (std::vector<std::string>{"death A", "death B", "death C"}));
    EXPECT_EQ(UserPrefs::totalCash(), 30);
}

// A fourfold range of punch strengths, so the chain does not hang on one lucky throw.
INSTANTIATE_TEST_SUITE_P(Throws, KnockOnLineTest, ::testing::Values(100.0f, 200.0f, 400.0f));

}  // namespace
