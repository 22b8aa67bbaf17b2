/*
 * These tests check that collisions of single bones reach receivers on a character, naming the
 * right bone and the right other side. A logging behaviour is attached to a character, the scene
 * is run through a drop, a fall or a throw, and the recorded contacts are then searched. The log
 * keeps growing for as long as the scene runs, so the tests look for a matching entry instead of
 * expecting a fixed count.
 */
#include "RagdollScene.h"

#include "platform/physics/SphereCollider.h"

namespace engine::test {
namespace {

// Keeps every bone contact it hears of.
class BoneContactLog : public Behaviour, public IBoneCollisionReceiver {
public:
    // Holds plain pointers that own nothing, so an entry is useful only while the scene's objects
    // exist. Of the contact points just the number is kept.
    struct Heard {
        BoneHandle* bone;
        Collider* other;
        GameObject* otherObject;
        size_t points;
    };
    void OnBoneCollisionEnter(BoneHandle& bone, const Collision& contact) override {
        heard.push_back({&bone, contact.collider, contact.gameObject, contact.contacts.size()});
    }
    // Matches by collider identity and returns false for an empty log.
    bool HeardFrom(const Collider* other) const {
        for (const Heard& h : heard)
            if (h.other == other) return true;
        return false;
    }
    std::vector<Heard> heard;
};

TEST(BoneContacts, AContactReachesTheReceiversWithTheBoneAndTheOtherCollider) {
    RagdollScene s;
    RagdollCharacter c = s.Character();
    auto* onRoot = c.root->AddComponent<BoneContactLog>();
    // A second receiver sits on a child object, to show that delivery goes down the hierarchy and
    // not just to the root.
    auto* onChild = s.h.Create("Hat", &c.root->transform())->AddComponent<BoneContactLog>();
    GameObject* ball = s.h.Create("Ball");
    // With a radius of 0.15 the ball's lowest point starts at y = 2.05, so it has to drop onto the
    // character.
    ball->transform().SetPosition({0, 2.2f, 0.02f});
    auto* ballCollider = ball->AddComponent<SphereCollider>();
    ballCollider->SetRadius(0.15f);
    ball->AddComponent<Rigidbody>()->SetMass(2);
    s.Seconds(1);

    ASSERT_TRUE(onRoot->HeardFrom(ballCollider));
    // The assertion above guarantees a match, so the iterator can be dereferenced without
    // comparing it to end().
    const auto first = std::find_if(onRoot->heard.begin(), onRoot->heard.end(),
                                    [&](const BoneContactLog::Heard& h) { return h.other == ballCollider; });
    EXPECT_EQ(first->bone, c.ragdoll->GetBone(BoneId::Head)) << "the ball lands on the head";
    EXPECT_EQ(first->otherObject, ball);
    EXPECT_GT(first->points, 0u);
    EXPECT_TRUE(onChild->HeardFrom(ballCollider)) << "receivers below the root hear it too";
}

TEST(BoneContacts, AFallingBodyReportsItsBonesMeetingTheGround) {
    RagdollScene s;
    RagdollCharacter c = s.Character();
    auto* log = c.root->AddComponent<BoneContactLog>();
    s.Steps(5);
    c.ragdoll->SetFalling();
    c.ragdoll->AddImpulseToAllBones({0, 0, 60}, 0.05f);
    s.Seconds(2);
    ASSERT_TRUE(log->HeardFrom(s.groundCollider));
    // Every entry is checked, whatever was touched: the reported bone must belong to the character
    // that was hit, never to the other side.
    for (const auto& h : log->heard) EXPECT_EQ(h.bone->ragdoll(), c.ragdoll);
}

TEST(BoneContacts, ADisabledReceiverHearsNothingAndOneCharacterMeetingAnotherNamesItsBone) {
    RagdollScene s;
    RagdollCharacter a = s.Character("A", {0, 0, 0});
    RagdollCharacter b = s.Character("B", {0, 0, 1.2f});
    auto* heardByA = a.root->AddComponent<BoneContactLog>();
    auto* heardByB = b.root->AddComponent<BoneContactLog>();
    // Disabled before the first step, so the log must stay empty even though B is struck.
    heardByB->SetEnabled(false);
    s.Steps(5);
    a.ragdoll->SetFalling();
    // B stands 1.2 m away along z, and the push is mostly along z so that A flies into it.
    a.ragdoll->AddImpulseToAllBones({0, 10, 90}, 0.05f);
    s.Seconds(1.5f);
    const auto met = std::find_if(heardByA->heard.begin(), heardByA->heard.end(), [&](const BoneContactLog::Heard& h) {
        // The ground and other plain objects carry no BoneHandle and give null here, which leaves
        // only contacts with a bone to be matched against B.
        const BoneHandle* other = h.otherObject ? h.otherObject->GetComponent<BoneHandle>() : nullptr;
        return other && other->ragdoll() == b.ragdoll;
    });
    ASSERT_NE(met, heardByA->heard.end()) << "A was thrown into B";
    EXPECT_EQ(met->bone->ragdoll(), a.ragdoll);
    EXPECT_TRUE(heardByB->heard.empty());
}

TEST(BoneContacts, BonesOfOneRagdollDoNotTouchEachOther) {
    RagdollScene s;
    RagdollCharacter c = s.Character("Character", Vec3::zero(), "Laying");
    auto* log = c.root->AddComponent<BoneContactLog>();
    s.Steps(5);
    c.ragdoll->SetFalling();
    s.Seconds(2);
    for (const BoneContactLog::Heard& h : log->heard) {
        const BoneHandle* other = h.otherObject ? h.otherObject->GetComponent<BoneHandle>() : nullptr;
        // The message is evaluated only on failure, and failure requires other to be non-null, so
        // it never dereferences a null pointer.
        EXPECT_TRUE(!other || other->ragdoll() != c.ragdoll)
            << EnumName(h.bone->boneId()) << " touched " << EnumName(other->boneId());
    }
}

}  // namespace
}  // namespace engine::test
