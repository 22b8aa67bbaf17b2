/*
 * Checks two components that sit on a character: HitDetector, which turns a point into the
 * collider of a bone, and HitEnabler, which shows the objects mapped to a bone while that bone is
 * held. The detector tests build a character with MakeDetected and mostly query the detector
 * directly. The enabler tests build wraps, map them with MakeEnabler, then raise holds and
 * releases as events and look at which objects are active. Order matters because state is kept
 * between calls: a detector remembers its best distance, an enabler its rope and shown object, and
 * the stick's rope is static.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/HitDetector.h"
#include "characters/HitEnabler.h"
#include "platform/physics/Collider.h"
#include "support/CharacterFixture.h"
#include "weapons/StretchyStick.h"

using engine::BoneId;
using engine::GameObject;
using engine::Vec3;

namespace {

class HitDetectionTest : public CharacterTest {
protected:
    HitDetectionTest() { MakeScene(); }
    // The rope is static, so a value set by one test would still be there for the next one in the
    // same process, where a hold without an Init would pick it up.
    ~HitDetectionTest() override { StretchyStick::currentRope = RopeType::None; }

    // A character in its rest pose (arms out, symmetric), with its hit area box around it.
    HitDetector* MakeDetected(TestCharacter& c, std::vector<BoneId> ignored = {}) {
        // The character comes back through the parameter because the return value is the detector;
        // tests need both, to read bone positions and to query.
        c = MakeCharacter("Guy", {0, 0, 0});
        // With the animator off, no animation moves the bones out of the rest pose that the
        // position and symmetry checks count on.
        c.animator->SetEnabled(false);
        HitDetector* detector = nullptr;
        Build([&] {
            GameObject* area = h.Create("HitArea", c.node());
            // Raised by 1, half the box height of 2, so a box centred on this object runs from y 0
            // to y 2.
            area->transform().SetLocalPosition({0, 1, 0});
            area->AddComponent<engine::BoxCollider>()->SetSize({1.8f, 2, 0.8f});
            detector = area->AddComponent<HitDetector>();
            detector->_ragdoll = c.ragdoll;
            // The list is moved out of the parameter, so this lambda is good for a single run.
            detector->bonesToIgnore = std::move(ignored);
        });
        h.Step();
        return detector;
    }

    // Gives Unknown both for no collider and for a collider without a BoneHandle, so a comparison
    // with a real bone fails cleanly instead of dereferencing null. A test that only rules bones
    // out must rule out Unknown too.
    static BoneId BoneOf(const engine::Collider* collider) {
        if (!collider) return BoneId::Unknown;
        auto* bone = collider->gameObject().GetComponent<engine::BoneHandle>();
        return bone ? bone->boneId() : BoneId::Unknown;
    }

    // The wrap shown on a held hand: normally hidden, with a candy and a spider-web look under it.
    struct Wrap {
        GameObject* wrap;
        GameObject* candy;
        GameObject* web;
    };
    Wrap MakeWrap(const TestCharacter& c, const char* name) {
        GameObject* wrap = h.Create(name, c.node());
        GameObject* candy = h.Create("Candy", &wrap->transform());
        GameObject* web = h.Create("SpiderWeb", &wrap->transform());
        // All three start inactive, so whatever is active later was switched on by the enabler or
        // by the test itself.
        wrap->SetActive(false);
        candy->SetActive(false);
        web->SetActive(false);
        return {wrap, candy, web};
    }
    // The wraps must already have their children, since AddReferences reads them here to fill the
    // rope list that each mapping starts with empty.
    HitEnabler* MakeEnabler(const TestCharacter& c, const std::vector<std::pair<BoneId, GameObject*>>& mappings) {
        HitEnabler* enabler = nullptr;
        Build([&] {
            // Placed under the character because an enabler with no RagdollHandle above it logs
            // that and shows nothing.
            enabler = h.Create("HitMeshes", c.node())->AddComponent<HitEnabler>();
            for (const auto& [bone, object] : mappings) enabler->boneMappings.push_back(BoneMapping{bone, object, {}});
            enabler->AddReferences();
        });
        return enabler;
    }
    static void Hold(const TestCharacter& c, BoneId bone) {
        EventManager::HitEnablerEvents::ActivateHitMesh.Raise(c.node(), bone);
    }
    // Unlike a hold, a release names no character or bone, so an enabler has to go by the object
    // it remembers showing.
    static void Release() { EventManager::HitEnablerEvents::DeactivateHitMesh.Raise(); }
};

// ---- the hit area ----

TEST_F(HitDetectionTest, ABoxHitTurnsIntoTheNearestBoneCollider) {
    TestCharacter guy;
    HitDetector* detector = MakeDetected(guy);
    // The offset puts the point about 0.23 from the bone's position (the root of 0.0025 + 0.01 +
    // 0.04), so the hand has to win by being nearest.
    const Vec3 nearRightHand = guy.Bone(BoneId::RightHand)->position() + Vec3(0.05f, 0.1f, 0.2f);
    EXPECT_EQ(BoneOf(detector->GetClosestHitCollider(nearRightHand)), BoneId::RightHand);
}

TEST_F(HitDetectionTest, IgnoredBonesAreNeverTheAnswer) {
    TestCharacter guy;
    HitDetector* detector = MakeDetected(guy, {BoneId::Head, BoneId::Neck});
    EXPECT_TRUE(detector->IsIgnoreBone(BoneId::Neck));
    EXPECT_FALSE(detector->IsIgnoreBone(BoneId::Chest));
    // Asked at the head's own position, where the head would win if it were not ignored.
    const BoneId found = BoneOf(detector->GetClosestHitCollider(guy.Bone(BoneId::Head)->position()));
    EXPECT_NE(found, BoneId::Head);
    EXPECT_NE(found, BoneId::Neck);
    // Without this check a null result would pass the two above, because BoneOf turns it into
    // Unknown.
    EXPECT_NE(found, BoneId::Unknown);
}

TEST_F(HitDetectionTest, ARagdollWhoseBonesAreAllIgnoredGivesNone) {
    TestCharacter guy;
    std::vector<BoneId> all;
    for (BoneId id : engine::EnumValues<BoneId>()) all.push_back(id);
    HitDetector* detector = MakeDetected(guy, all);
    EXPECT_EQ(detector->GetClosestHitCollider({0, 1, 0}), nullptr);
}

TEST_F(HitDetectionTest, OfTwoCollidersAtTheSameDistanceTheFirstInBoneOrderIsReturned) {
    TestCharacter guy;
    HitDetector* detector = MakeDetected(guy);
    const Vec3 left = guy.Bone(BoneId::LeftHand)->position();
    const Vec3 right = guy.Bone(BoneId::RightHand)->position();
    const Vec3 above{0, left.y + 5, left.z};  // midway between the hands, which alone compete
    // Exact equality is needed: with even a tiny difference the nearer hand would win by distance
    // and the tie would go untested. For hands at x -0.7 and 0.7, both distances are the root of
    // 0.49 + 25.
    ASSERT_EQ(Vec3::Distance(above, left), Vec3::Distance(above, right)) << "the rest pose is symmetric";
    BoneId first = BoneId::Unknown;
    // The expected winner is read from the ragdoll's own bone list, so the test does not assume
    // that left comes before right.
    for (const engine::BoneHandle* bone : guy.ragdoll->bones())
        if (bone->boneId() == BoneId::LeftHand || bone->boneId() == BoneId::RightHand) {
            first = bone->boneId();
            break;
        }
    std::vector<BoneId> ignored;
    for (const engine::BoneHandle* bone : guy.ragdoll->bones())
        if (bone->boneId() != BoneId::LeftHand && bone->boneId() != BoneId::RightHand)
            ignored.push_back(bone->boneId());
    // Set only now because the list is built from the ragdoll that MakeDetected creates. No query
    // has run yet, so no kept distance can affect the tie.
    detector->bonesToIgnore = ignored;
    EXPECT_EQ(BoneOf(detector->GetClosestHitCollider(above)), first);
}

TEST_F(HitDetectionTest, TheBestFoundIsKeptAcrossQueries) {
    TestCharacter guy;
    HitDetector* detector = MakeDetected(guy);
    engine::Collider* head = detector->GetClosestHitCollider(guy.Bone(BoneId::Head)->position());
    ASSERT_EQ(BoneOf(head), BoneId::Head);
    // A distance of 0 cannot be beaten, so the query by the foot below still returns the head. A
    // test that wants an independent answer needs a new detector.
    EXPECT_FLOAT_EQ(detector->_closestDistance, 0);
    EXPECT_EQ(detector->GetClosestHitCollider(guy.Bone(BoneId::LeftFoot)->position() + Vec3(0, 0, 0.5f)), head)
        << "a farther point never beats the distance kept";
}

TEST_F(HitDetectionTest, TheHitAreaGoesWithItsCharactersDeathOnly) {
    TestCharacter guy;
    HitDetector* detector = MakeDetected(guy);
    TestCharacter other = MakeCharacter("Other", {4, 0, 0});
    h.Step();
    // The other character's hit has to come first: once the area is switched off by its own
    // character, this check could no longer tell the two apart.
    EventManager::HitEvents::OnCharacterHit.Raise(other.node());
    EXPECT_TRUE(detector->gameObject().activeSelf());
    EventManager::HitEvents::OnCharacterHit.Raise(guy.node());
    EXPECT_FALSE(detector->gameObject().activeSelf());
}

// ---- hit meshes ----

TEST_F(HitDetectionTest, AHoldShowsTheBonesObjectOnlyOnTheHeldCharacter) {
    TestCharacter a = MakeCharacter("A", {0, 0, 0});
    TestCharacter b = MakeCharacter("B", {4, 0, 0});
    Wrap wrapA = MakeWrap(a, "HandWrap");
    Wrap wrapB = MakeWrap(b, "HandWrap");
    MakeEnabler(a, {{BoneId::RightHand, wrapA.wrap}});
    MakeEnabler(b, {{BoneId::RightHand, wrapB.wrap}});
    // Init names no character, so this one call gives the rope to both enablers.
    EventManager::HitEnablerEvents::Init.Raise(RopeType::Candy);

    Hold(a, BoneId::RightHand);
    EXPECT_TRUE(wrapA.wrap->activeSelf());
    EXPECT_FALSE(wrapB.wrap->activeSelf());
    Hold(a, BoneId::LeftHand);  // a bone without a mapping shows nothing more
    EXPECT_FALSE(wrapB.wrap->activeSelf());
}

TEST_F(HitDetectionTest, WithNoRopeGivenTheSticksRopeIsShownAndKept) {
    TestCharacter guy = MakeCharacter("Guy", {0, 0, 0});
    Wrap wrap = MakeWrap(guy, "HandWrap");
    HitEnabler* enabler = MakeEnabler(guy, {{BoneId::RightHand, wrap.wrap}});
    // No Init is raised here, so the hold has to fall back on this static rope.
    StretchyStick::currentRope = RopeType::Candy;

    Hold(guy, BoneId::RightHand);
    EXPECT_TRUE(wrap.wrap->activeSelf());
    EXPECT_TRUE(wrap.candy->activeSelf());
    EXPECT_FALSE(wrap.web->activeSelf());
    // The hold stores the rope it took from the stick, and also the object it showed, which is
    // what a release hides.
    EXPECT_EQ(enabler->currentRope, RopeType::Candy);
    EXPECT_EQ(enabler->_enabledObj.get(), wrap.wrap);
}

TEST_F(HitDetectionTest, TheRopeOfTheLastInitChoosesTheLook) {
    TestCharacter guy = MakeCharacter("Guy", {0, 0, 0});
    Wrap wrap = MakeWrap(guy, "HandWrap");
    HitEnabler* enabler = MakeEnabler(guy, {{BoneId::RightHand, wrap.wrap}});
    // Differs from the rope given to Init, so a hold that wrongly read the stick would show the
    // candy and fail.
    StretchyStick::currentRope = RopeType::Candy;
    EventManager::HitEnablerEvents::Init.Raise(RopeType::SpiderWeb);
    EXPECT_EQ(enabler->currentRope, RopeType::SpiderWeb);

    Hold(guy, BoneId::RightHand);
    EXPECT_TRUE(wrap.web->activeSelf());
    EXPECT_FALSE(wrap.candy->activeSelf());
}

TEST_F(HitDetectionTest, AReleaseHidesTheBonesObjectAndTheNextHoldShowsItAgainWithItsLook) {
    TestCharacter guy = MakeCharacter("Guy", {0, 0, 0});
    Wrap wrap = MakeWrap(guy, "HandWrap");
    MakeEnabler(guy, {{BoneId::RightHand, wrap.wrap}});
    EventManager::HitEnablerEvents::Init.Raise(RopeType::Candy);

    Hold(guy, BoneId::RightHand);
    Release();
    EXPECT_FALSE(wrap.wrap->activeSelf());
    EXPECT_TRUE(wrap.candy->activeSelf()) << "the look stays on, hidden with its parent";
    // Only the wrap is switched off; the candy keeps its own flag and is hidden through its
    // parent, so it returns with the wrap on the next hold.
    EXPECT_FALSE(wrap.candy->activeInHierarchy());
    Hold(guy, BoneId::RightHand);
    EXPECT_TRUE(wrap.wrap->activeSelf());
    EXPECT_TRUE(wrap.candy->activeInHierarchy());
}

TEST_F(HitDetectionTest, AReleaseWithNothingShownDoesNothing) {
    TestCharacter guy = MakeCharacter("Guy", {0, 0, 0});
    Wrap wrap = MakeWrap(guy, "HandWrap");
    wrap.wrap->SetActive(true);  // shown by something else: not this enabler's to hide
    HitEnabler* enabler = MakeEnabler(guy, {{BoneId::RightHand, wrap.wrap}});
    engine::LogCapture capture;
    Release();
    EXPECT_TRUE(wrap.wrap->activeSelf());
    EXPECT_EQ(enabler->_enabledObj.get(), nullptr);
    EXPECT_TRUE(capture.Lines(engine::LogLevel::Warning).empty());
}

// The enabler remembers one object, so with two mappings the glove replaces the sleeve as the one
// to hide, and the sleeve stays active after the release.
TEST_F(HitDetectionTest, SeveralMappingsOfOneBoneAreAllShownAndTheLastIsTheOneHidden) {
    TestCharacter guy = MakeCharacter("Guy", {0, 0, 0});
    Wrap sleeve = MakeWrap(guy, "Sleeve");
    Wrap glove = MakeWrap(guy, "Glove");
    MakeEnabler(guy, {{BoneId::RightHand, sleeve.wrap}, {BoneId::RightHand, glove.wrap}});
    EventManager::HitEnablerEvents::Init.Raise(RopeType::Candy);
    Hold(guy, BoneId::RightHand);
    EXPECT_TRUE(sleeve.wrap->activeSelf());
    EXPECT_TRUE(glove.wrap->activeSelf());
    Release();
    EXPECT_TRUE(sleeve.wrap->activeSelf());
    EXPECT_FALSE(glove.wrap->activeSelf());
}

TEST_F(HitDetectionTest, AddingReferencesAppendsTheCandyAndWebChildrenEveryTime) {
    TestCharacter guy = MakeCharacter("Guy", {0, 0, 0});
    Wrap wrap = MakeWrap(guy, "HandWrap");
    HitEnabler* enabler = MakeEnabler(guy, {{BoneId::RightHand, wrap.wrap}});
    const auto& ropes = enabler->boneMappings[0].ropeMapping;
    ASSERT_EQ(ropes.size(), 2u);
    EXPECT_EQ(ropes[0].ropeType, RopeType::Candy);
    EXPECT_EQ(ropes[0].objToEnable.get(), wrap.candy);
    EXPECT_EQ(ropes[1].ropeType, RopeType::SpiderWeb);
    EXPECT_EQ(ropes[1].objToEnable.get(), wrap.web);
    // MakeEnabler has already made the first call, which gave two entries; this one adds two more
    // without clearing or matching the old ones, hence 4.
    enabler->AddReferences();
    EXPECT_EQ(enabler->boneMappings[0].ropeMapping.size(), 4u);
}

TEST_F(HitDetectionTest, AddingReferencesToAnObjectWithoutChildrenSaysWhichMapping) {
    TestCharacter guy = MakeCharacter("Guy", {0, 0, 0});
    GameObject* bare = h.Create("BareWrap", guy.node());
    // Has to exist before MakeEnabler, because the errors are logged by the AddReferences call
    // inside it.
    engine::LogCapture capture;
    HitEnabler* enabler = MakeEnabler(guy, {{BoneId::LeftFoot, bare}});
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 2);
    EXPECT_TRUE(capture.Contains("LeftFoot"));
    EXPECT_EQ(enabler->boneMappings[0].ropeMapping.size(), 2u) << "entries kept for the designer to fill in";
}

TEST_F(HitDetectionTest, AnEnablerOutsideAnyCharacterSaysSoAndShowsNothing) {
    engine::LogCapture capture;
    HitEnabler* enabler = nullptr;
    // Created without a parent, so there is no character above it to find.
    Build([&] { enabler = h.Create("Stray")->AddComponent<HitEnabler>(); });
    EXPECT_TRUE(capture.Contains("no RagdollHandle"));
    EventManager::HitEnablerEvents::ActivateHitMesh.Raise(nullptr, BoneId::Head);
    EXPECT_EQ(enabler->_enabledObj.get(), nullptr);
}

}  // namespace
