/*
 * Builds the shipped character templates through the resource loader and checks them as the game
 * would meet them. The fixture points the global content root at the default content, registers
 * the component types and makes the scene, and Spawn then gathers the components the template put
 * on a look. Tests step a few frames so the parts can start, raise events on the shared hub or
 * press a scripted pointer, and read the result from the components. The parameterized tests run
 * once per look, and the last test stands three looks in a line and lets one punch travel through
 * them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "characters/CharacterSounds.h"
#include "characters/ExpressionHandler.h"
#include "characters/HitDetector.h"
#include "characters/HitEnabler.h"
#include "platform/audio/AudioSource.h"
#include "platform/bindings/PlatformContent.h"
#include "platform/content/Resources.h"
#include "platform/input/ScriptedPointer.h"
#include "platform/physics/Physics.h"
#include "platform/ragdoll/RagdollContent.h"
#include "platform/render/Camera.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "support/CharacterFixture.h"
#include "weapons/DragController_Mesh.h"

using engine::BoneId;
using engine::GameObject;
using engine::LogCapture;
using engine::LogLevel;
using engine::Vec3;

namespace {

// The shipped character looks, made from their templates.
class CharacterLooksTest : public CharacterTest, public ::testing::WithParamInterface<const char*> {
protected:
    // The content root is process-wide state, so the old value is saved in the initializer list,
    // before the body replaces it. The component types are registered here because Spawn builds
    // its objects from templates and needs them known first.
    CharacterLooksTest() : previousRoot_(engine::Resources::ContentRoot()) {
        engine::Resources::SetContentRoot(engine::Resources::DefaultContentRoot());
        auto& registry = engine::ComponentRegistry::Of(h.engine());
        engine::RegisterPlatformContent(registry);
        engine::RegisterRagdollContent(registry);
        MakeScene();
    }
    ~CharacterLooksTest() override { engine::Resources::SetContentRoot(previousRoot_); }

    // The look's parts as the template wired them.
    TestCharacter Spawn(const char* look, Vec3 at) {
        // Fields stay at their defaults when the template cannot be made, so a caller must assert
        // c.root before touching anything else. A component the look lacks comes back null and is
        // for the test to notice.
        TestCharacter c;
        c.root = engine::Resources::Instantiate(engine::Resources::Load(std::string("characters/") + look), at,
                                                engine::Quat::Identity());
        if (!c.root) return c;
        c.ragdoll = c.root->GetComponent<engine::RagdollHandle>();
        c.animator = c.root->GetComponent<engine::Animator>();
        c.states = c.root->GetComponent<CharacterStates>();
        c.collisions = c.root->GetComponent<CharacterCollisions>();
        c.anims = c.root->GetComponent<CharacterAnims>();
        // Searched through the children as well, unlike the components above, which must sit on
        // the root itself.
        c.objects = c.root->GetComponentInChildren<CharacterObjects>();
        return c;
    }

    // The path is relative to the character's root node, with a slash between levels, and a path
    // that leads nowhere gives null.
    static GameObject* Find(const TestCharacter& c, const std::string& path) {
        engine::SceneNode* node = c.node()->Find(path);
        return node ? &node->gameObject() : nullptr;
    }

private:
    std::filesystem::path previousRoot_;
};

TEST_P(CharacterLooksTest, EveryCharacterPartIsWiredWithoutAComplaint) {
    // Opened before Spawn so that complaints made while the template is instantiated count too,
    // not just those of the two frames after it.
    LogCapture capture;
    TestCharacter c = Spawn(GetParam(), {0, 0, 0});
    ASSERT_NE(c.root, nullptr);
    h.Step(2);
    // Errors and warnings are added up, but only the first error is printed, so a failure caused
    // by warnings alone shows an empty message.
    EXPECT_EQ(capture.Count(LogLevel::Error) + capture.Count(LogLevel::Warning), 0)
        << (capture.Lines(LogLevel::Error).empty() ? "" : capture.Lines(LogLevel::Error)[0]);

    EXPECT_EQ(c.root->layer(), engine::LayerMask::NameToLayer("RagdollCharacter"));
    ASSERT_NE(c.ragdoll, nullptr);
    EXPECT_TRUE(c.ragdoll->isBuilt());
    ASSERT_NE(c.states, nullptr);
    ASSERT_NE(c.collisions, nullptr);
    ASSERT_NE(c.anims, nullptr);
    EXPECT_EQ(c.anims->animator.get(), c.animator);
    EXPECT_GE(c.anims->reactionLayer, 0);
    // The state is compared by name, so the animator's states on layer 0 must be spelled exactly
    // like the enumerators of the anim field.
    EXPECT_EQ(c.animator->GetCurrentStateName(0), engine::EnumName(c.anims->anim));
    ASSERT_NE(c.objects, nullptr);
    EXPECT_EQ(c.objects->ragdoll.get(), c.ragdoll);
    EXPECT_FALSE(c.objects->objectsToDisable.empty());

    auto* sounds = c.root->GetComponent<CharacterSounds>();
    ASSERT_NE(sounds, nullptr);
    ASSERT_NE(sounds->source, nullptr);
    EXPECT_TRUE(sounds->source->isPlaying());
    EXPECT_TRUE(sounds->source->loop);

    auto* face = c.root->GetComponent<ExpressionHandler>();
    ASSERT_NE(face, nullptr);
    EXPECT_NE(face->turso, nullptr);

    auto* detector = c.root->GetComponentInChildren<HitDetector>();
    ASSERT_NE(detector, nullptr);
    EXPECT_EQ(detector->_ragdoll.get(), c.ragdoll);
    auto* box = detector->GetComponent<engine::BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isTrigger()) << "a thrown body passes through it to the bones";

    auto* enabler = c.root->GetComponentInChildren<HitEnabler>();
    ASSERT_NE(enabler, nullptr);
    EXPECT_EQ(enabler->_ragdollTransform.get(), c.node());
    // Asserted first because the loop below would pass without checking anything on an empty list.
    ASSERT_FALSE(enabler->boneMappings.empty());
    for (const BoneMapping& m : enabler->boneMappings) {
        SCOPED_TRACE(engine::EnumName(m.boneID));
        ASSERT_NE(m.objToEnable, nullptr);
        EXPECT_FALSE(m.objToEnable->activeSelf()) << "hidden until held";
        EXPECT_EQ(m.objToEnable->transform().parent(), c.ragdoll->GetSourceBone(m.boneID)) << "rides on its bone";
        // The order matters as well as the count: Candy is entry 0 and SpiderWeb entry 1. The size
        // is asserted before the list is indexed.
        ASSERT_EQ(m.ropeMapping.size(), 2u);
        EXPECT_EQ(m.ropeMapping[0].ropeType, RopeType::Candy);
        EXPECT_EQ(m.ropeMapping[1].ropeType, RopeType::SpiderWeb);
        for (const RopeMapping& r : m.ropeMapping) {
            ASSERT_NE(r.objToEnable, nullptr);
            EXPECT_EQ(r.objToEnable->transform().parent(), &m.objToEnable->transform());
        }
    }
}

TEST_P(CharacterLooksTest, AHeldHandShowsItsCandyWrapAndAGrabHidesTheLooksObjects) {
    TestCharacter c = Spawn(GetParam(), {0, 0, 0});
    ASSERT_NE(c.root, nullptr);
    h.Step(2);
    // The rope type travels only with this event. The activation that follows names a body and a
    // bone, so the choice of Candy over SpiderWeb has to be remembered from here.
    EventManager::HitEnablerEvents::Init.Raise(RopeType::Candy);
    EventManager::HitEnablerEvents::ActivateHitMesh.Raise(c.node(), BoneId::RightHand);
    GameObject* wrap = Find(c, "Skeleton/Hips/Spine/Chest/RightUpperArm/RightLowerArm/RightHand/RightHandWrap");
    ASSERT_NE(wrap, nullptr);
    // activeInHierarchy also needs the parents to be active, so this proves the wrap can be seen
    // and is not merely switched on under a hidden bone.
    EXPECT_TRUE(wrap->activeInHierarchy());
    EXPECT_TRUE(wrap->transform().Find("Candy")->gameObject().activeInHierarchy());
    EXPECT_FALSE(wrap->transform().Find("SpiderWeb")->gameObject().activeInHierarchy());

    EventManager::HitEvents::CharacterDragged.Raise(c.ragdoll);
    for (const auto& object : c.objects->objectsToDisable) {
        ASSERT_NE(object, nullptr);
        EXPECT_FALSE(object->activeSelf()) << object->name;
    }
    // This event carries no body and no bone, yet the wrap shown earlier has to go.
    EventManager::HitEnablerEvents::DeactivateHitMesh.Raise();
    EXPECT_FALSE(wrap->activeSelf());
}

TEST_P(CharacterLooksTest, AHitOnTheBoxFindsABoneAndTheHitKillsAndRemovesTheBox) {
    TestCharacter c = Spawn(GetParam(), {0, 0, 0});
    ASSERT_NE(c.root, nullptr);
    h.Step(2);
    auto* detector = c.root->GetComponentInChildren<HitDetector>();
    // The query point lies 0.3 in front of the chest along world z. The BoneHandle check below
    // rejects an answer whose collider does not belong to a bone.
    engine::Collider* nearest = detector->GetClosestHitCollider(c.Bone(BoneId::Chest)->position() + Vec3(0, 0, 0.3f));
    ASSERT_NE(nearest, nullptr);
    EXPECT_NE(nearest->gameObject().GetComponent<engine::BoneHandle>(), nullptr);

    // No frame is stepped after this, so the death, the hiding of the box and the silence must all
    // happen inside the event call.
    EventManager::HitEvents::OnCharacterHit.Raise(c.node());
    EXPECT_TRUE(c.dead());
    EXPECT_FALSE(detector->gameObject().activeSelf());
    EXPECT_FALSE(c.root->GetComponent<CharacterSounds>()->source->isPlaying());
}

// The shipped rope weapon's finger, beside a leg but inside the shipped box: the box turns the
// touch into a grab of the bone nearest to where the ray met it.
TEST_P(CharacterLooksTest, ATouchBesideALimbGrabsTheNearestBoneThroughTheShippedBox) {
    // The ground gives a ray that misses the body something to hit, and the check on the name
    // "Ground" below depends on it.
    MakeGround();
    TestCharacter c = Spawn(GetParam(), {0, 0, 0});
    ASSERT_NE(c.root, nullptr);
    GameObject* camera = h.Create("Main Camera");
    // Camera::main() is used below for the screen conversions, and this tag is what marks the
    // camera as the main one.
    camera->tag = engine::Camera::kMainCameraTag;
    camera->transform().SetPosition({0, 1.2f, -4});
    camera->AddComponent<engine::Camera>();
    GameObject* weapon = engine::Resources::Instantiate(engine::Resources::Load("weapons/CandyRopeWeapon"));
    ASSERT_NE(weapon, nullptr);
    weapon->SetActive(true);
    auto* drag = weapon->GetComponent<DragController_Mesh>();
    ASSERT_NE(drag, nullptr);
    engine::ScriptedPointer& pointer = engine::ScriptedPointer::Install();
    h.Step(2);

    // The offset is in the character's space: 0.42 to the side, 0.35 up and 0.3 towards the
    // camera, which stands at z = -4.
    const Vec3 beside = c.node()->TransformPoint({0.42f, 0.35f, -0.3f});
    const Vec3 screen = engine::Camera::main()->WorldToScreenPoint(beside);
    // The ray is rebuilt from the same screen point that is pressed later, so these probes and the
    // weapon look along one line.
    const engine::Ray ray = engine::Camera::main()->ScreenPointToRay(screen);
    const int hitArea = engine::LayerMask::GetMask({"HitArea"});
    engine::RaycastHit bodyHit;
    // Clearing the HitArea bit leaves the other layers the weapon looks at: a mask of 0110 with
    // HitArea at 0100 becomes 0010. The box is thereby taken out and the ray shows what lies
    // behind it.
    ASSERT_TRUE(engine::Physics::Raycast(ray, bodyHit, 1000, drag->RaycastMask & ~hitArea));
    ASSERT_EQ(bodyHit.collider->gameObject().name, "Ground") << "the point must be beside the body, not on a bone";
    engine::RaycastHit boxHit;
    // The box is a trigger, so the query has to ask for triggers explicitly.
    ASSERT_TRUE(engine::Physics::Raycast(ray, boxHit, 1000, hitArea, engine::QueryTriggerInteraction::Collide));
    engine::BoneHandle* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    // The expected bone is worked out here on its own, by distance from the point on the box to
    // each collider's position, not to its surface. The strict comparison keeps the first bone on
    // a tie.
    for (engine::BoneHandle* bone : c.ragdoll->bones())
        for (engine::Collider* collider : bone->colliders())
            if (const float d = Vec3::Distance(boxHit.point, collider->transform().position()); d < best) {
                best = d;
                nearest = bone;
            }
    ASSERT_NE(nearest, nullptr);

    pointer.Press({screen.x, screen.y});
    h.Step();
    EXPECT_EQ(drag->draggingIndicator.get(), nearest)
        << "grabbed " << (drag->draggingIndicator ? engine::EnumName(drag->draggingIndicator->boneId()) : "nothing")
        << ", nearest " << engine::EnumName(nearest->boneId());
    // A grab is expected to disable the collider component, whereas the kill in the test above
    // deactivates the box's whole object.
    EXPECT_FALSE(c.root->GetComponentInChildren<HitDetector>()->GetComponent<engine::BoxCollider>()->enabled());
}

// The look's name becomes the test's suffix, which googletest limits to letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Looks, CharacterLooksTest, ::testing::Values("CasualGuy", "Worker"),
                         [](const auto& info) { return std::string(info.param); });

// Characters as a level stands them: a thrown one passes through the next one's hit area and
// knocks it over, and that one the last.
TEST_F(CharacterLooksTest, ThrownLooksKnockOnDownALine) {
    // This is a plain TEST_F on a parameterized fixture, so GetParam() must not be called here and
    // the looks are named directly.
    MakeGround();
    TestCharacter a = Spawn("CasualGuy", {0, 0, 0});
    TestCharacter b = Spawn("Worker", {0, 0, 0.8f});
    TestCharacter c = Spawn("CasualGuy", {0, 0, 1.6f});
    ASSERT_TRUE(a.root && b.root && c.root);
    forces->forceAmount = 200;
    h.Step(5);
    GameObject* fist = h.Create("Fist");
    // The fist is 1 behind the chest and 0.6 above it, so the push direction is about (0, -0.51,
    // 0.86). At a force of 200 that gives roughly 171 along +z, towards the next character, and
    // the random lift offsets the downward part.
    fist->transform().SetPosition(a.Bone(BoneId::Chest)->position() + Vec3(0, 0.6f, -1));

    EventManager::ForceEvents::ApplyForcePunch.Raise(a.Bone(BoneId::Chest), &fist->transform());
    // The push and the hit are separate events: the first throws the body and this one makes it
    // count as hit.
    EventManager::HitEvents::OnCharacterHit.Raise(a.node());
    ASSERT_TRUE(h.StepUntil([&] { return c.dead(); }, 4.0f)) << "the last one never died";
    EXPECT_TRUE(b.dead());
    // One hit each, however many bones touch the neighbour on the way through.
    EXPECT_EQ(a.collisions->hits, 1);
    EXPECT_EQ(b.collisions->hits, 1);
}

}  // namespace
