/*
 * Drives a rope weapon with a scripted finger and checks what it grabs, throws, strikes or misses.
 * The fixture builds a camera, the ground, a ragdoll character and the weapon; a test then
 * projects a world point to the screen, presses there, lets frames run and releases. The drag
 * controller reacts during the stepped frames, and the events it raises are written down in order
 * as text. Tests compare that text with the state of the ragdoll, the stick, the effects and the
 * haptic pulses. Props, hit areas and a button are added to the same scene where a test needs
 * them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "characters/EffectsManager.h"
#include "characters/HitDetector.h"
#include "characters/IInteractable.h"
#include "characters/IPickable.h"
#include "platform/input/ScriptedPointer.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectNode.h"
#include "support/CharacterFixture.h"
#include "support/TempContent.h"
#include "ui/TutorialOnboarding.h"
#include "weapons/DragController_Mesh.h"
#include "weapons/StretchyStick.h"

using namespace engine;

namespace {

// What the drag raises on the hub, in order, as "Slot detail".
struct HubWatcher {
    HubWatcher() {
        EventManager::HitEnablerEvents::ActivateHitMesh.Subscribe(this, &HubWatcher::Activate);
        EventManager::HitEnablerEvents::DeactivateHitMesh.Subscribe(this, &HubWatcher::Deactivate);
        EventManager::HitEvents::CharacterDragged.Subscribe(this, &HubWatcher::Dragged);
        EventManager::HitEvents::LookAt.Subscribe(this, &HubWatcher::LookAt);
        EventManager::HitEvents::OnCharacterHit.Subscribe(this, &HubWatcher::Hit);
        EventManager::ForceEvents::ApplyForce.Subscribe(this, &HubWatcher::Force);
        EventManager::CameraEvents::ShakeCamera.Subscribe(this, &HubWatcher::Shake);
        TutorialOnboarding::StopTapTutorial.Subscribe(this, &HubWatcher::StopTap);
        TutorialOnboarding::StopDragTutorial.Subscribe(this, &HubWatcher::StopDrag);
    }
    // Clears the hub as a whole instead of unsubscribing slot by slot, so other listeners go too.
    // As a member of the fixture, the watcher dies before the CharacterTest base does, and no hub
    // event may reach it after that.
    ~HubWatcher() { EventManager::ClearAll(); }
    void Activate(SceneNode* root, BoneId bone) {
        // Tests compare whole lines such as "ActivateHitMesh Guy Chest", so the wording and
        // spacing of these strings are part of the expectations.
        Say("ActivateHitMesh " + root->gameObject().name + " " + EnumName(bone));
    }
    void Deactivate() { Say("DeactivateHitMesh"); }
    void Dragged(RagdollHandle* r) { Say("CharacterDragged " + r->gameObject().name); }
    void LookAt(SceneNode* root, float seconds) {
        // The cast cuts off the fraction: 2.0 and 2.9 both read as "2".
        Say("LookAt " + root->gameObject().name + " " + std::to_string(int(seconds)));
    }
    void Hit(SceneNode* root) { Say("OnCharacterHit " + root->gameObject().name); }
    void Force(BoneHandle* bone, SceneNode* origin) {
        Say("ApplyForce " + EnumName(bone->boneId()) + " " + origin->gameObject().name);
    }
    void Shake() { Say("ShakeCamera"); }
    void StopTap() { Say("StopTapTutorial"); }
    void StopDrag() { Say("StopDragTutorial"); }
    void Say(std::string line) { said.push_back(std::move(line)); }
    bool Heard(const std::string& line) const { return std::find(said.begin(), said.end(), line) != said.end(); }
    // Matches the start of a line, so "CharacterDragged" counts drags of whichever character was
    // named after it.
    int Count(const std::string& prefix) const {
        return static_cast<int>(
            std::count_if(said.begin(), said.end(), [&](const std::string& s) { return s.starts_with(prefix); }));
    }
    std::vector<std::string> said;
};

// A prop that records how it was struck; pickable or not.
struct StruckProp : Behaviour, IInteractable {
    void Interact(Vec3 direction) override { strikes.push_back(direction); }
    std::vector<Vec3> strikes;
};
// The second interface is what makes the controller drag the prop; a plain StruckProp is struck
// instead.
struct PickableProp : StruckProp, IPickable {};

// A camera looking down +z at a character 4 m ahead, a rope weapon between them, the ground, and
// a scripted finger.
class DragTest : public CharacterTest {
protected:
    DragTest() {
        // The effect files have to exist before the Build step below loads them by name.
        content.Write("effects/DragGroundHit.json", R"({"name": "DragGroundHit"})");
        content.Write("effects/DragCharacterHit.json", R"({"name": "DragCharacterHit"})");
        MakeScene();
        MakeGround();
        Build([&] {
            GameObject* camera = h.Create("Main Camera");
            // Cam() dereferences Camera::main() unchecked, and the main camera is looked up by
            // this tag.
            camera->tag = Camera::kMainCameraTag;
            camera->transform().SetPosition({0, 1.2f, -4});
            camera->AddComponent<Camera>();
            auto* effects = h.Create("EffectsManager")->AddComponent<EffectsManager>();
            effects->groundHitParticle = Resources::Load("DragGroundHit");
            effects->characterHitParticle = Resources::Load("DragCharacterHit");
        });
        guy = MakeCharacter("Guy", {0, 0, 0});
        Build([&] {
            GameObject* weapon = h.Create("Rope");
            weapon->transform().SetPosition({0.3f, 0.8f, -3.5f});
            // Throws are measured from this node, and its name appears in the expected "ApplyForce
            // Chest Origin".
            origin = h.Create("Origin", &weapon->transform());
            GameObject* gun = h.Create("Gun", &weapon->transform());
            GameObject* stretch = h.Create("StretchPoint", &gun->transform());
            stickObject = h.Create("Stick", &gun->transform());
            stick = weapon->AddComponent<StretchyStick>();
            stick->ropeData.ropeType = RopeType::Candy;
            stick->ropeData.ropeWeapon = &gun->transform();
            stick->ropeData.ropeStick = &stickObject->transform();
            stick->ropeData.stickStretchPoint = &stretch->transform();
            drag = weapon->AddComponent<DragController_Mesh>();
            drag->stretchyStick = stick;
            // Layers that the weapon's ray may meet. A test that narrows this mask can make the
            // bones unreachable without moving anything.
            drag->RaycastMask = LayerMask::GetMask({"Default", "RagdollCharacter", "Obstacle"});
            drag->addForceOnDrop = true;
        });
        pointer = &ScriptedPointer::Install();
        h.Step(2);
    }

    Camera& Cam() { return *Camera::main(); }
    // Where a bone's body shows on screen (its collider's centre).
    Vec2 OnScreen(BoneId id) { return OnScreen(guy.Bone(id)->colliders().front()->bounds().center); }
    // Drops the depth, so a press at the result meets whatever is nearest along that ray, which
    // need not be the given point. Callers choose points with a clear view from the camera.
    Vec2 OnScreen(Vec3 world) {
        const Vec3 p = Cam().WorldToScreenPoint(world);
        return {p.x, p.y};
    }

    // The step is part of the press: the controller handles the touch in that frame, so callers
    // can check the outcome right after this returns.
    void Press(Vec2 at) {
        pointer->Press(at);
        h.Step();
    }
    void Release() {
        pointer->Release();
        h.Step();
    }

    // A box hit area around the character, as character templates carry one.
    HitDetector* AddHitArea(const char* layer = "Default") {
        // Filled in by the lambda through its reference capture, so Build must have run it before
        // the return below.
        HitDetector* detector = nullptr;
        Build([&] {
            GameObject* box = h.Create("HitArea", guy.node());
            box->SetLayer(LayerMask::NameToLayer(layer));
            box->transform().SetLocalPosition({0, 1, 0});
            // Centred 1 m up, the box reaches 0.8 m to each side and from −0.1 to 2.1 m in height
            // in the character's space. That leaves room beside the body where a ray meets the box
            // and no bone.
            box->AddComponent<BoxCollider>()->SetSize({1.6f, 2.2f, 1.0f});
            detector = box->AddComponent<HitDetector>();
            detector->_ragdoll = guy.ragdoll;
        });
        h.Step();
        return detector;
    }

    GameObject* Wall(const char* name, Vec3 at, bool trigger = false) {
        GameObject* wall = h.Create(name);
        wall->transform().SetPosition(at);
        auto* box = wall->AddComponent<BoxCollider>();
        box->SetSize({0.5f, 0.5f, 0.1f});
        box->SetIsTrigger(trigger);
        // Gives the new collider a frame to take effect before a test casts a ray at it.
        h.Step();
        return wall;
    }

    // Looks at root objects only and relies on a spawned effect keeping the name of its source; an
    // effect parented to something else would not be counted.
    int GroundEffects() {
        int n = 0;
        for (GameObject* root : world().Roots()) n += root->name == "DragGroundHit";
        return n;
    }
    int PulsesOf(HapticPulse kind) {
        auto all = Pulses();
        return static_cast<int>(std::count(all.begin(), all.end(), kind));
    }

    // Declared first, so it is destroyed last among these members. The raw pointers further down
    // refer to objects of the scene and are not owned here.
    TempContent content;
    HubWatcher hub;
    TestCharacter guy;
    GameObject* origin = nullptr;
    GameObject* stickObject = nullptr;
    StretchyStick* stick = nullptr;
    DragController_Mesh* drag = nullptr;
    ScriptedPointer* pointer = nullptr;
};

TEST_F(DragTest, ATouchOnABoneGrabsItAndTheReleaseThrowsAndKills) {
    Press(OnScreen(BoneId::Chest));
    ASSERT_EQ(drag->draggingIndicator.get(), guy.Bone(BoneId::Chest));
    EXPECT_EQ(drag->dragging.get(), guy.Bone(BoneId::Chest)->rigidbody());
    // The whole list is compared, so an extra event or a changed order fails as well.
    // StopTapTutorial belongs in it because no level has been played yet.
    EXPECT_EQ(hub.said, (std::vector<std::string>{"ActivateHitMesh Guy Chest", "CharacterDragged Guy",
                                                  "StopTapTutorial", "LookAt Guy 2"}));
    EXPECT_FALSE(guy.ragdoll->isStanding());
    EXPECT_TRUE(stick->_isDeployed);
    EXPECT_EQ(PulsesOf(HapticPulse::Success), 1);
    // The muscle power is read after 0.8 s of holding, not at the grab, which gives it time to
    // reach 0.4.
    h.StepSeconds(0.8f);
    EXPECT_NEAR(guy.ragdoll->musclePower(), 0.4f, 1e-3f);

    // Drops the lines of the grab so that the next comparison holds the release alone.
    hub.said.clear();
    Release();
    EXPECT_EQ(hub.said, (std::vector<std::string>{"DeactivateHitMesh", "ApplyForce Chest Origin", "OnCharacterHit Guy",
                                                  "ShakeCamera"}));
    EXPECT_TRUE(guy.dead());
    // The kill pays 10; a release that hits nothing leaves the total at 0.
    EXPECT_EQ(UserPrefs::totalCash(), 10);
    EXPECT_EQ(drag->dragging.get(), nullptr);
    EXPECT_EQ(drag->draggingIndicator.get(), nullptr);
    EXPECT_FALSE(stickObject->activeSelf());  // retracted at once
    EXPECT_NE(world().Find("DragCharacterHit"), nullptr);
}

// A HUD button over the character takes the touch: nothing is grabbed, the stick stays in.
TEST_F(DragTest, ATouchOnAButtonOverTheCharacterGrabsNothing) {
    const Vec2 at = OnScreen(BoneId::Chest);
    int clicks = 0;
    GameObject* face = nullptr;
    Build([&] {
        h.Create("EventSystem")->AddComponent<EventSystem>();
        GameObject* canvas = h.Create("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<GraphicRaycaster>();
        face = h.Create("Button", &canvas->transform());
        auto* rect = face->AddComponent<RectNode>();
        // With both anchors in the lower left corner, the anchored position counts from that
        // corner, as the screen point does, and puts the button under the finger.
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({0, 0});
        rect->SetAnchoredPosition(at);
        rect->SetSizeDelta({120, 120});
        // Gives the raycaster a graphic to hit; without one the button would not receive the
        // touch.
        face->AddComponent<Image>();
        face->AddComponent<Button>()->onClick.AddListener([&clicks] { ++clicks; });
    });
    h.Step();
    Press(at);
    EXPECT_EQ(drag->draggingIndicator.get(), nullptr);
    EXPECT_FALSE(stick->_isDeployed);
    Release();
    // The click shows that the button received the touch, so the missing grab is not simply a lost
    // press.
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(guy.dead());
    face->SetActive(false);
    h.Step();
    Press(at);
    EXPECT_EQ(drag->draggingIndicator.get(), guy.Bone(BoneId::Chest)) << "without the button the same touch grabs";
}

TEST_F(DragTest, TheGrabbedBodyFollowsTheFingerAboveIt) {
    const Vec2 start = OnScreen(BoneId::Chest);
    Press(start);
    const Vec3 grabbed = guy.Bone(BoneId::Chest)->position();
    // Moves the finger 300 pixels up in 30 steps of one frame each, so the body is pulled along
    // gradually instead of by a single jump.
    for (int i = 1; i <= 30; ++i) {
        pointer->MoveTo({start.x, start.y + 10.0f * i});
        h.Step();
    }
    h.StepSeconds(0.5f);
    const Vec3 moved = guy.Bone(BoneId::Chest)->position();
    EXPECT_GT(moved.y - grabbed.y, 0.8f);  // the finger went up and the offset lifts it further
    // The stick's end has to travel with the bone; the 1 m slack allows for the body swinging or
    // lagging behind the target.
    EXPECT_TRUE(Vec3::Distance(stick->_endPoint, guy.Bone(BoneId::Chest)->position()) < 1.0f);
}

TEST_F(DragTest, WithoutAddForceOnDropTheReleaseHitsNothing) {
    // Turns off the force at the release. The grab still has to end and the hit mesh still has to
    // be deactivated, but there is no hit, no camera shake and no kill.
    drag->addForceOnDrop = false;
    Press(OnScreen(BoneId::Chest));
    hub.said.clear();
    Release();
    EXPECT_EQ(hub.said, std::vector<std::string>{"DeactivateHitMesh"});
    EXPECT_FALSE(guy.dead());
    EXPECT_EQ(UserPrefs::totalCash(), 0);
}

TEST_F(DragTest, ALiftWithNoDragStillDeactivatesAndRetractsAtOnce) {
    Press(OnScreen(Vec3{3, 0, 6}));  // the ground: a miss, the stick out until 0.5 s
    ASSERT_TRUE(stickObject->activeSelf());
    hub.said.clear();
    // Comes well before the 0.5 s delay is over, so the retraction checked below is caused by the
    // lift and not by the timer.
    Release();
    EXPECT_EQ(hub.said, std::vector<std::string>{"DeactivateHitMesh"});
    EXPECT_FALSE(stickObject->activeSelf());
}

TEST_F(DragTest, ATouchOnTheGroundPlaysTheGroundEffectAndRetractsAfterTheDelay) {
    // The point lies to the side of the character and behind it, so the ray passes the body and
    // reaches the ground.
    Press(OnScreen(Vec3{3, 0, 6}));
    EXPECT_EQ(GroundEffects(), 1);
    EXPECT_EQ(PulsesOf(HapticPulse::LightImpact), 1);
    EXPECT_EQ(drag->dragging.get(), nullptr);
    GameObject* effect = world().Find("DragGroundHit");
    EXPECT_NEAR(effect->transform().position().y, 0.2f, 1e-3f);  // the hit lifted along the normal
    // The two waits lie on either side of the 0.5 s delay: at about 0.4 s the stick is still out,
    // at about 0.6 s it is in.
    h.StepSeconds(0.4f);
    EXPECT_TRUE(stickObject->activeSelf());
    h.StepSeconds(0.2f);
    EXPECT_FALSE(stickObject->activeSelf());
}

TEST_F(DragTest, ATriggerHitSkipsTheGroundEffectButStillRetracts) {
    // Rays pass through triggers unless this is set, and then the touch would go on to whatever
    // stands behind the glass.
    Physics::SetQueriesHitTriggers(true);
    GameObject* wall = Wall("Glass", {2, 1, -1}, true);
    Press(OnScreen(wall->transform().position()));
    // The setting is static, so it is put back straight after the press and cannot change later
    // rays or other tests.
    Physics::SetQueriesHitTriggers(false);
    EXPECT_EQ(GroundEffects(), 0);
    EXPECT_EQ(PulsesOf(HapticPulse::LightImpact), 0);
    EXPECT_TRUE(stickObject->activeSelf());
    h.StepSeconds(0.6f);
    EXPECT_FALSE(stickObject->activeSelf());
}

TEST_F(DragTest, ADirectlyTouchedIgnoredBoneIsAMiss) {
    // An ignored bone does not let the ray through to something behind it; the touch is handled as
    // a miss, which is why the ground effect is expected.
    drag->bonesToIgnore = {BoneId::Chest};
    Press(OnScreen(BoneId::Chest));
    EXPECT_EQ(drag->dragging.get(), nullptr);
    EXPECT_EQ(hub.Count("CharacterDragged"), 0);
    EXPECT_EQ(GroundEffects(), 1);
}

TEST_F(DragTest, AGrabThroughTheHitAreaSwitchesTheBoxOffAndIgnoresTheWeaponsList) {
    HitDetector* area = AddHitArea();
    // Lists the whole trunk, yet the grab below succeeds: a touch that arrives through the hit
    // area does not consult this list.
    drag->bonesToIgnore = {BoneId::Hips, BoneId::Spine, BoneId::Chest, BoneId::UpperChest};
    // Beside the body, inside the box: only the box is under the finger.
    Press(OnScreen(guy.node()->TransformPoint({0.7f, 1.0f, 0})));
    // The box must be off once the character is held, or it would keep catching the rays meant for
    // the bones.
    EXPECT_FALSE(area->GetComponent<BoxCollider>()->enabled());
    // Which bone gets picked is left open; the test needs just some bone to be held.
    ASSERT_NE(drag->draggingIndicator.get(), nullptr);
    EXPECT_EQ(hub.Count("CharacterDragged"), 1);
    Release();

    // Later rays reach the bones themselves, where the weapon's list applies again.
    hub.said.clear();
    // The head is not on the list, so it can be grabbed directly, and reaching it shows that the
    // box no longer stands in the way.
    Press(OnScreen(BoneId::Head));
    EXPECT_EQ(drag->draggingIndicator.get(), guy.Bone(BoneId::Head));
}

// A second ray through the nearest bone that hits nothing counts as a miss.
TEST_F(DragTest, ASecondRayThatHitsNothingIsAMiss) {
    AddHitArea("Obstacle");
    drag->RaycastMask = LayerMask::GetMask({"Obstacle"});  // the box only: the bones are not in it
    // Aims at the middle of the body, inside the box. The first ray meets the box; the second,
    // sent towards the nearest bone, finds nothing that the mask allows.
    Press(OnScreen(guy.node()->TransformPoint({0, 1.2f, 0})));
    EXPECT_EQ(drag->dragging.get(), nullptr);
    EXPECT_EQ(drag->draggingIndicator.get(), nullptr);
    EXPECT_EQ(hub.Count("CharacterDragged"), 0);
    EXPECT_EQ(GroundEffects(), 1);  // at the first hit, on the box
    h.StepSeconds(0.6f);
    EXPECT_FALSE(stickObject->activeSelf());
}

// Pairs a progress count with the "Stop..." lines expected from the first grab; an empty list
// means that no tutorial event may be raised.
struct TutorialCase {
    int levelsPlayed;
    std::vector<std::string> stops;
};

// Adds a parameter to the full drag fixture, so the scene is built afresh for each case.
class DragTutorial : public DragTest, public ::testing::WithParamInterface<TutorialCase> {};

TEST_P(DragTutorial, TheFirstGrabStopsTheTutorialOfTheFirstTwoLevels) {
    // Has to be set before the press, because the grab decides by this count which tutorial to
    // stop.
    UserPrefs::SetLevelsPlayed(GetParam().levelsPlayed);
    Press(OnScreen(BoneId::Chest));
    std::vector<std::string> stops;
    for (const std::string& s : hub.said)
        if (s.starts_with("Stop")) stops.push_back(s);
    EXPECT_EQ(stops, GetParam().stops);
}

// 0 and 1 are the two levels with a tutorial, 2 is the first count past them and 7 lies well
// beyond. The last argument names each case, for example "LevelsPlayed7"; GoogleTest requires
// these names to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Progress, DragTutorial,
                         ::testing::Values(TutorialCase{0, {"StopTapTutorial"}}, TutorialCase{1, {"StopDragTutorial"}},
                                           TutorialCase{2, {}}, TutorialCase{7, {}}),
                         [](const auto& info) { return "LevelsPlayed" + std::to_string(info.param.levelsPlayed); });

TEST_F(DragTest, AGrabbablePropIsDraggedAndThrownAwayFromTheOrigin) {
    // Stands 1.5 m to the side and nearer to the camera than the character, so the ray meets the
    // box and not a bone.
    GameObject* box = Wall("Box", {1.5f, 1, -1});
    box->tag = "Prop";
    box->AddComponent<PickableProp>();
    Press(OnScreen(box->transform().position()));
    auto* body = box->GetComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);  // added for the drag
    EXPECT_EQ(drag->draggingProp.get(), body);
    EXPECT_EQ(PulsesOf(HapticPulse::LightImpact), 1);
    // Without gravity and with the velocity at zero, whatever speed the body has after the release
    // comes from the throw.
    body->SetUseGravity(false);
    body->SetVelocity(Vec3::zero());
    // Computed before the release, while the box is still where the throw will start. The throw is
    // an impulse of 2 along this direction, so a mass of 1 leaves at 2 m/s and a mass of 4 at 0.5
    // m/s.
    const Vec3 away = (box->transform().position() - origin->transform().position()).Normalized();
    drag->dragging = nullptr;  // stop the pull, to see the throw alone
    Release();
    EXPECT_TRUE(Vec3::ApproxEqual(body->velocity(), away * (2 / body->mass()), 1e-3f));
    // A thrown prop must not be reported as a character hit.
    EXPECT_EQ(hub.Count("OnCharacterHit"), 0);
}

TEST_F(DragTest, AStruckPropIsHitFromTheGunAndTheStickComesBack) {
    GameObject* box = Wall("Vase", {1.5f, 1, -1});
    box->tag = "Prop";
    auto* prop = box->AddComponent<StruckProp>();
    Press(OnScreen(box->transform().position()));
    ASSERT_EQ(prop->strikes.size(), 1u);
    // The strike direction is the full vector from the gun to the prop, not a unit vector, so its
    // length is compared too.
    EXPECT_TRUE(Vec3::ApproxEqual(prop->strikes[0], box->transform().position() - stick->GetGunPosition(), 1e-4f));
    EXPECT_EQ(drag->dragging.get(), nullptr);
    h.StepSeconds(0.6f);
    EXPECT_FALSE(stickObject->activeSelf());
}

TEST_F(DragTest, APropThatIsNeitherKeepsTheStickOutUntilTheLift) {
    // Carries the "Prop" tag but neither interface, so it is neither dragged nor struck and no
    // delayed retraction is started.
    GameObject* box = Wall("Sign", {1.5f, 1, -1});
    box->tag = "Prop";
    Press(OnScreen(box->transform().position()));
    // Twice the 0.5 s after which a miss would have pulled the stick in.
    h.StepSeconds(1.0f);
    EXPECT_TRUE(stickObject->activeSelf());
    EXPECT_EQ(GroundEffects(), 0);
    Release();
    EXPECT_FALSE(stickObject->activeSelf());
}

TEST_F(DragTest, AnElectricAnimationMixesHalfAnimationAndHalfPhysics) {
    // Both fields have to be set before the press, since the blend is expected to change with the
    // grab.
    drag->PlayAnimations = true;
    drag->animString = "Electrocute";
    Press(OnScreen(BoneId::Chest));
    ASSERT_NE(drag->draggingIndicator.get(), nullptr);
    // Guards the setup: a ragdoll without an animator would have no animation to mix in.
    ASSERT_NE(guy.ragdoll->GetAnimator(), nullptr);
    EXPECT_FLOAT_EQ(guy.ragdoll->blend(), 0.5f);
}

TEST_F(DragTest, AKinematicDragPlacesTheBodyOnTheTarget) {
    drag->SetKinematic = true;
    // Read before the press, because the body leaves this place once it is held.
    const Vec3 grabPoint = guy.Bone(BoneId::Chest)->colliders().front()->bounds().center;
    Press(OnScreen(BoneId::Chest));
    Rigidbody* body = guy.Bone(BoneId::Chest)->rigidbody();
    // True right after the press, so the switch happens with the grab and not in a later frame.
    EXPECT_TRUE(body->isKinematic());
    h.Step(3);
    // The finger has not moved: the target is the grab point plus the constant offset.
    EXPECT_TRUE(Vec3::ApproxEqual(body->transform().position(),
                                  drag->startDragPosition + DragController_Mesh::kPullOffset, 0.05f));
    // The drag starts near the collider's centre but not exactly on it, hence the loose 0.3 m.
    EXPECT_TRUE(Vec3::Distance(drag->startDragPosition, grabPoint) < 0.3f);
}

TEST_F(DragTest, ADisabledWeaponTakesNoTouchAndKeepsADragInProgress) {
    Press(OnScreen(BoneId::Chest));
    // Disabled before the lift, so the controller does not handle the release: the body stays
    // held, nothing is thrown and the character lives.
    drag->SetEnabled(false);
    Release();
    EXPECT_NE(drag->dragging.get(), nullptr);
    EXPECT_FALSE(guy.dead());
    drag->SetEnabled(true);
    Press(OnScreen(BoneId::Head));  // enabled again: a new grab replaces it
    EXPECT_EQ(drag->draggingIndicator.get(), guy.Bone(BoneId::Head));
}

// The level can be replaced while the finger still holds one of its characters.
TEST_F(DragTest, ACharacterRemovedMidDragIsLetGoQuietly) {
    Press(OnScreen(BoneId::Chest));
    ASSERT_NE(drag->dragging.get(), nullptr);
    Destroy(guy.root);
    // After these frames the handle has to read as null by itself. It must follow the lifetime of
    // the body, since a plain pointer would still look valid here.
    h.Step(3);
    EXPECT_EQ(drag->dragging.get(), nullptr);
    hub.said.clear();
    Release();
    // With nothing held, the release deactivates the hit mesh and stops there: no force, no hit
    // and no cash for a character that is gone.
    EXPECT_EQ(hub.said, std::vector<std::string>{"DeactivateHitMesh"});
    EXPECT_EQ(UserPrefs::totalCash(), 0);
}

}  // namespace
