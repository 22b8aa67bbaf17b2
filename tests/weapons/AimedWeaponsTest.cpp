/*
 * Plays the aimed weapons from the player's side: a scripted finger presses a screen point, frames
 * are stepped, and the tests check what happened to characters and props. AimedWeaponsTest builds
 * the shared scene, and a fixture per weapon adds that weapon in code. OnScreen turns a world
 * point or a bone into the pixel to press; Hold then leaves the finger down until Lift releases it
 * and steps the frame in which the weapon answers. The freezing hand is mostly driven by raising
 * the aim events directly, with one test going through the finger.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/IInteractable.h"
#include "characters/IPickable.h"
#include "common/UiState.h"
#include "platform/content/Resources.h"
#include "platform/core/Time.h"
#include "platform/input/ScriptedPointer.h"
#include "platform/physics/Collision.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectNode.h"
#include "support/CharacterFixture.h"
#include "support/TempContent.h"
#include "weapons/AimController.h"
#include "weapons/AimMath.h"
#include "weapons/BulletCollision.h"
#include "weapons/FreezingHand.h"
#include "weapons/HitController.h"
#include "weapons/LaserBeam.h"
#include "weapons/ProjectileEffect.h"
#include "weapons/SlimeBall.h"
#include "weapons/SlimeController.h"
#include "weapons/StretchyStick.h"
#include "weapons/TargetObject.h"
#include "weapons/WhipController.h"

using namespace engine;

namespace {

struct AngleCase {
    float in, out;
};

// The range includes -180 but not 180, so 180 and 540 both come out as -180. Larger angles lose
// whole turns: 719 - 720 = -1.
TEST(AimMath, AnglesComeIntoMinus180To180) {
    for (const AngleCase c : {AngleCase{300, -60}, AngleCase{180, -180}, AngleCase{-190, 170}, AngleCase{540, -180},
                              AngleCase{45, 45}, AngleCase{-45, -45}, AngleCase{719, -1}})
        EXPECT_NEAR(AimMath::NormalizeAngle(c.in), c.out, 1e-3f) << c.in;
    // TargetObject has an entry point of its own, which must agree with AimMath.
    EXPECT_FLOAT_EQ(TargetObject::NormalizeAngle(300), -60);
}

// A look 60 degrees up from the weapon reads x = 300 and is held at the -45 limit.
TEST(AimMath, ALookBeyondTheLimitsTurnsOnlyToThem) {
    const Vec3 weapon{0, 0, 0};
    // The tangent of 60 degrees is about 1.732, so weapon minus point is (0, 1.732, 1), which
    // rises 60 degrees above level.
    const Vec3 below{0, -std::tan(60.0f * 3.14159265f / 180.0f), -1};  // weapon - point looks up 60 degrees
    const Vec3 e = AimMath::ClampedLook(weapon, below, {}).EulerAngles();
    // Euler angles may read an upward pitch as 315, so it is normalized before it is compared with
    // -45.
    EXPECT_NEAR(AimMath::NormalizeAngle(e.x), -45, 0.05f);
    // Weapon minus this point is (0, 0, 1), a level look well inside the limits, so it must come
    // through unchanged.
    const Vec3 inside = AimMath::ClampedLook(weapon, {0, 0, -1}, {}).EulerAngles();
    EXPECT_NEAR(AimMath::NormalizeAngle(inside.x), 0, 0.05f);
}

// A camera 4 m in front of a character that faces it, a finger, and the aimed weapons made in code.
class AimedWeaponsTest : public CharacterTest {
protected:
    AimedWeaponsTest() {
        MakeScene();
        Build([&] {
            ground = MakeGround();
            // Gives rays that pass the character something to hit. The wall spans x from -30 to 30
            // and y from -20 to 20, with its near face at z = 29.5.
            GameObject* wall = h.Create("FarWall");
            wall->transform().SetPosition({0, 0, 30});
            wall->AddComponent<BoxCollider>()->SetSize({60, 40, 1});
            GameObject* camera = h.Create("Main Camera");
            camera->tag = Camera::kMainCameraTag;
            camera->transform().SetPosition({0, 1.2f, -4});
            camera->AddComponent<Camera>();
            crosshair = h.Create("Crosshair");
            // It starts hidden, so a visible crosshair later can only mean that a weapon is
            // aiming.
            crosshair->SetActive(false);
        });
        guy = MakeCharacter("Guy", {0, 0, 0});
        pointer = &ScriptedPointer::Install();
        h.Step(2);
    }

    Vec2 OnScreen(Vec3 world) {
        const Vec3 p = Camera::main()->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    // The bounds are read at the moment of the call. The pixel does not follow the bone
    // afterwards, so it has to be asked for again once the character has moved.
    Vec2 OnScreen(BoneId id) { return OnScreen(guy.Bone(id)->colliders().front()->bounds().center); }
    // The finger stays down when this returns, so a test can look at the weapon in mid-hold before
    // it calls Lift.
    void Hold(Vec2 at, int frames) {
        pointer->Press(at);
        h.Step(frames);
    }
    void Lift() {
        pointer->Release();
        h.Step();
    }
    // A HUD button, 120 pixels square, centred on the screen point, with the event system that
    // clicks it; clicks counts its clicks.
    Button* ButtonOver(Vec2 at) {
        Button* button = nullptr;
        Build([&] {
            h.Create("EventSystem")->AddComponent<EventSystem>();
            GameObject* canvas = h.Create("Canvas");
            canvas->AddComponent<Canvas>();
            canvas->AddComponent<GraphicRaycaster>();
            GameObject* face = h.Create("Button", &canvas->transform());
            auto* rect = face->AddComponent<RectNode>();
            // Both anchors sit in the canvas's corner, so the anchored position is measured from
            // there like a screen point. With the centred pivot the button reaches 60 pixels to
            // each side of it.
            rect->SetAnchorMin({0, 0});
            rect->SetAnchorMax({0, 0});
            rect->SetPivot({0.5f, 0.5f});
            rect->SetAnchoredPosition(at);
            rect->SetSizeDelta({120, 120});
            face->AddComponent<Image>();
            button = face->AddComponent<Button>();
            button->onClick.AddListener([this] { ++clicks; });
        });
        h.Step();
        return button;
    }
    // After the press and lift on the button: it was clicked, and is taken away so the same
    // press reaches the scene.
    void ClickedThenRemoved(Button& button) {
        EXPECT_EQ(clicks, 1) << "the event system clicked the button";
        button.gameObject().SetActive(false);
        h.Step();
    }
    int clicks = 0;

    GameObject* ground = nullptr;
    GameObject* crosshair = nullptr;
    TestCharacter guy;
    ScriptedPointer* pointer = nullptr;
};

// ---- punch ----

class PunchTest : public AimedWeaponsTest {
protected:
    PunchTest() {
        Build([&] {
            GameObject* punch = h.Create("Punch");
            punch->transform().SetPosition({0.25f, 0.9f, -3.4f});
            GameObject* fist = h.Create("Fist", &punch->transform());
            fist->SetLayer(LayerMask::NameToLayer("Obstacle"));
            fist->transform().SetLocalRotation(Quat::Euler(0, 180, 0));
            // A kinematic body is moved by code and not pushed by physics, so what the fist meets
            // cannot knock it off its aim.
            fist->AddComponent<Rigidbody>()->SetIsKinematic(true);
            GameObject* arm = h.Create("Arm", &fist->transform());
            arm->SetLayer(LayerMask::NameToLayer("Obstacle"));
            auto* box = arm->AddComponent<BoxCollider>();
            box->SetIsTrigger(true);
            // The box covers z from -0.8 to -0.1 in the arm's space. The fist is turned 180
            // degrees, so that is the side towards the character, and a growing z scale on the arm
            // carries the far end outwards.
            box->SetCenter({0, 0, -0.45f});
            box->SetSize({0.25f, 0.25f, 0.7f});
            hit = fist->AddComponent<HitController>();
            hit->animationSpeed = 45;
            hit->ObjToScale = &arm->transform();
            hit->boxCollider = box;
            hit->particlePos = &arm->transform();
            aim = punch->AddComponent<TargetObject>();
            aim->objectToHit = hit;
            aim->crosshair = crosshair;
            // The fist looks back from the aimed point, about 180 degrees of yaw here.
            aim->minYRotation = -180;
            aim->maxYRotation = 180;
        });
        h.Step();
    }
    // The arm's z scale is its length: the throw is followed through this one number.
    float ArmLength() const { return hit->ObjToScale->localScale().z; }
    HitController* hit = nullptr;
    TargetObject* aim = nullptr;
};

TEST_F(PunchTest, AimAndReleaseAtAStandingCharacterKnocksItOutOnce) {
    Hold(OnScreen(BoneId::Chest), 5);
    EXPECT_TRUE(crosshair->activeSelf());
    Lift();
    EXPECT_FALSE(crosshair->activeSelf());
    EXPECT_TRUE(hit->isAnimationPlaying);
    // ASSERT ends the test here on a timeout, since the checks below mean nothing without a hit.
    ASSERT_TRUE(h.StepUntil([&] { return guy.dead(); }, 1));
    EXPECT_TRUE(hit->isCollisionDone);
    EXPECT_FALSE(hit->boxCollider->enabled()) << "the first contact takes the fist's collider off";
    // The balance started empty, so exactly one death's cash also shows that the hit was not paid
    // twice.
    EXPECT_EQ(UserPrefs::totalCash(), CharacterStates::kDeathCash);
    ASSERT_TRUE(h.StepUntil([&] { return !hit->isAnimationPlaying; }, 2));
    EXPECT_FLOAT_EQ(ArmLength(), HitController::kRestLength);
    // The collider and the flag must be back as they were once the arm is home, or the next throw
    // could hit nothing.
    EXPECT_TRUE(hit->boxCollider->enabled());
    EXPECT_FALSE(hit->isCollisionDone);
}

TEST_F(PunchTest, APunchThatTouchesNothingReachesFullLengthAndComesBack) {
    // From the camera at (0, 1.2, -4) this ray crosses z = 0 about 1.1 m to the left of the
    // character and goes on to the wall.
    Hold(OnScreen(Vec3{-4, 3, 10}), 3);  // the far wall, beside the character
    Lift();
    float longest = 0;
    // The time bound ends the loop if the arm does not come back, so a broken throw fails the
    // checks below and does not hang the run.
    while (hit->isAnimationPlaying && Time::time() < 5) {
        longest = std::max(longest, ArmLength());

        h.Step();
    }
    EXPECT_NEAR(longest, HitController::kFullLength, 0.01f);
    EXPECT_FALSE(guy.dead());
    EXPECT_FALSE(hit->isCollisionDone);
    EXPECT_FLOAT_EQ(ArmLength(), HitController::kRestLength);
}

TEST_F(PunchTest, SomethingNeitherGroundPropNorCharacterOnlyBringsTheArmBack) {
    Build([&] {
        GameObject* post = h.Create("Post");
        // The post stands at z = -1.5, between the fist at -3.4 and the character at 0, so the arm
        // meets it first. It has no tag and no component to take a push.
        post->transform().SetPosition({0.2f, 1.2f, -1.5f});
        post->AddComponent<BoxCollider>()->SetSize({0.6f, 0.6f, 0.3f});
    });
    h.Step();
    Hold(OnScreen(BoneId::Chest), 3);
    Lift();
    float longest = 0;
    while (hit->isAnimationPlaying && Time::time() < 5) {
        longest = std::max(longest, ArmLength());
        h.Step();
    }
    EXPECT_GT(longest, 1.5f) << "the arm went out";
    EXPECT_LT(longest, 5) << "the post stopped it";
    EXPECT_FALSE(guy.dead());
    EXPECT_FALSE(hit->isCollisionDone);
}

TEST_F(PunchTest, TheCrosshairForAPointLeftOfTheScreenSitsOnItsEdge) {
    // z = 2 is in front of the camera at -4, so this point is out of view only sideways, and the
    // one below only upwards.
    const Vec3 left = AimMath::CrosshairPoint(*Camera::main(), {-40, 1, 2});
    EXPECT_FLOAT_EQ(left.x, 0);
    const Vec3 high = AimMath::CrosshairPoint(*Camera::main(), {0, 60, 2});
    EXPECT_FLOAT_EQ(high.y, static_cast<float>(Screen::height()));
}

TEST_F(PunchTest, NoAimWhileAThrowIsOut) {
    // This ray passes the character's place at a height of 3.6 m, so the throw goes over it and is
    // still out when the next press comes.
    Hold(OnScreen(Vec3{0, 6, 4}), 3);
    Lift();
    // Taken in mid-throw: a second aim at the chest would turn the fist away from this rotation.
    const Quat thrown = hit->transform().rotation();
    Hold(OnScreen(BoneId::Chest), 3);
    EXPECT_TRUE(Quat::ApproxEqual(hit->transform().rotation(), thrown));
    EXPECT_FALSE(crosshair->activeSelf());
}

// ---- whip ----

class WhipTest : public AimedWeaponsTest {
protected:
    WhipTest() {
        Build([&] {
            GameObject* weapon = h.Create("Whip");
            weapon->transform().SetPosition({0.3f, 0.8f, -3.5f});
            h.Create("Origin", &weapon->transform());
            GameObject* handle = h.Create("Handle", &weapon->transform());
            GameObject* stretch = h.Create("StretchPoint", &handle->transform());
            GameObject* lash = h.Create("Stick", &handle->transform());
            stick = weapon->AddComponent<StretchyStick>();
            stick->ropeData.ropeType = RopeType::Whip;
            stick->ropeData.ropeWeapon = &handle->transform();
            stick->ropeData.ropeStick = &lash->transform();
            stick->ropeData.stickStretchPoint = &stretch->transform();
            animator = weapon->AddComponent<Animator>();
            AnimatorController controller;
            AnimatorLayer layer;
            layer.name = "Base Layer";
            layer.defaultState = "idle";
            AnimationEvent strike;
            // The lash lands 0.15 s into the hit state, when this event calls ButtonDown. The
            // tests step around that moment: two frames, 0.033 s, come before it, and a further
            // 0.2 s goes past it.
            strike.time = 0.15f;
            strike.functionName = "ButtonDown";
            AnimatorState idle, hitState;
            idle.name = "idle";
            idle.motion = "Idle";
            hitState.name = "hit";
            hitState.motion = "Hit";
            hitState.events = {strike};
            layer.states = {idle, hitState};
            controller.layers = {layer};
            // The controller is copied here, so its layers, states and events have to be complete
            // before this line.
            animator->SetController(std::make_shared<const AnimatorController>(controller), Poses());
            whip = weapon->AddComponent<WhipController>();
            whip->stretchyStick = stick;
            whip->whipAnimator = animator;
            whip->RaycastMask = LayerMask::GetMask({"Default", "RagdollCharacter", "Obstacle"});
            // With this set, the lift throws what the whip holds, which is what kills a character.
            // A later test turns it off.
            whip->addForceOnDrop = true;
        });
        h.Step(2);
    }
    StretchyStick* stick = nullptr;
    Animator* animator = nullptr;
    WhipController* whip = nullptr;
};

TEST_F(WhipTest, ATouchOnlyStartsTheStrikeTheLashGrabsWhenItLands) {
    Hold(OnScreen(BoneId::Chest), 2);
    EXPECT_EQ(animator->GetCurrentStateName(0), "hit");
    EXPECT_TRUE(whip->_isKeyDown);
    EXPECT_FALSE(whip->dragging) << "nothing is grabbed before the lash lands";
    // About 0.233 s after the press the strike event has fired, so the lash has landed.
    h.StepSeconds(0.2f);
    EXPECT_TRUE(whip->dragging);
    // Being held does not kill; the death comes with the lift.
    EXPECT_FALSE(guy.dead());
    Lift();
    EXPECT_TRUE(guy.dead());
    EXPECT_EQ(animator->GetCurrentStateName(0), "idle");
}

TEST_F(WhipTest, AQuickTapWhoseLashLandsAfterTheLiftStillHits) {
    pointer->Tap(OnScreen(BoneId::Chest));
    // Three frames are 0.05 s: the finger is already up and the lash has yet to land.
    h.Step(3);
    EXPECT_FALSE(whip->_isKeyDown);
    EXPECT_FALSE(guy.dead());
    h.StepSeconds(0.2f);
    EXPECT_TRUE(guy.dead());
    // With no finger down there is nobody to drag for, so the grab and the throw both happen as
    // the lash lands.
    EXPECT_FALSE(whip->dragging);
}

TEST_F(WhipTest, ALashOnTheGroundPlaysIdleAndPutsTheWhipAway) {
    Hold(OnScreen(Vec3{1.5f, 0, 2}), 2);
    h.StepSeconds(0.2f);
    EXPECT_FALSE(whip->dragging);
    // Idle is reached with the finger still down, so it is the miss that puts the whip away and
    // not the lift.
    EXPECT_EQ(animator->GetCurrentStateName(0), "idle");
    Lift();
    EXPECT_FALSE(guy.dead());
}

// Takes pushes and counts them, but is not IPickable, so a weapon can push it and cannot carry it.
// The whip, slime and freezing tests all use it to see whether a prop was struck.
struct Pushed : Behaviour, IInteractable {
    void Interact(Vec3) override { ++pushes; }
    int pushes = 0;
};

// The whip on props: a grabbable one is dragged while the finger is down, and let go and pushed on
// the lift; a quick tap lets it go at once.
struct DraggedProp : Behaviour, IInteractable, IPickable {
    void Interact(Vec3) override { ++pushes; }
    int pushes = 0;
};

class WhipPropTest : public WhipTest {
protected:
    WhipPropTest() {
        Build([&] {
            crate = h.Create("Crate");
            crate->tag = "Prop";
            crate->transform().SetPosition({-1.2f, 0.4f, 0});
            crate->AddComponent<BoxCollider>()->SetSize({0.6f, 0.6f, 0.6f});
            // This body is what the whip holds while it drags the crate, and what draggingProp is
            // compared with.
            crate->AddComponent<Rigidbody>();
            prop = crate->AddComponent<DraggedProp>();
        });
        h.Step(2);
    }
    GameObject* crate = nullptr;
    DraggedProp* prop = nullptr;
};

TEST_F(WhipPropTest, AStrikeOnAGrabbablePropDragsItAndTheLiftPushesIt) {
    // The position is read now, because the crate has a body and may have moved since it was
    // placed.
    Hold(OnScreen(crate->transform().position()), 2);
    h.StepSeconds(0.2f);
    EXPECT_EQ(whip->draggingProp.get(), crate->GetComponent<Rigidbody>());
    EXPECT_TRUE(stick->_isDeployed) << "a dragged prop keeps the lash out";
    Lift();
    // One push in all: the drag itself gives none, and the lift gives exactly one.
    EXPECT_EQ(prop->pushes, 1);
    EXPECT_FALSE(whip->draggingProp);
    EXPECT_EQ(animator->GetCurrentStateName(0), "idle");
}

TEST_F(WhipPropTest, AQuickTapOnAGrabbablePropLetsItGoAtOnce) {
    pointer->Tap(OnScreen(crate->transform().position()));
    // 0.3 s is past the 0.15 s at which the lash lands, by which time the finger is long up.
    h.StepSeconds(0.3f);
    EXPECT_EQ(prop->pushes, 1);
    EXPECT_FALSE(whip->draggingProp);
    EXPECT_FALSE(whip->dragging);
}

// Without the push on the drop the lift lets go of the character and leaves the whip where the
// strike left it.
TEST_F(WhipTest, WithoutTheDropPushTheLiftThrowsNothingAndTheStrikeStateStays) {
    // Changed after the fixture's set-up, so the whip has to read the flag at the lift and not
    // once at the start.
    whip->addForceOnDrop = false;
    Hold(OnScreen(BoneId::Chest), 2);
    h.StepSeconds(0.2f);
    ASSERT_TRUE(whip->dragging);
    Lift();
    EXPECT_FALSE(whip->dragging);
    EXPECT_EQ(animator->GetCurrentStateName(0), "hit");
    // The extra half second would show a death that came late.
    h.StepSeconds(0.5f);
    EXPECT_FALSE(guy.dead());
}

// A prop that can be pushed but not picked up is pushed at the strike, with the finger still
// down, and the lash comes back as after a miss.
TEST_F(WhipTest, AStrikeOnAPushOnlyPropPushesItOnceAndTheLashComesBack) {
    GameObject* bin = nullptr;
    Pushed* pushed = nullptr;
    Build([&] {
        bin = h.Create("Bin");
        bin->tag = "Prop";
        bin->transform().SetPosition({-1.2f, 0.4f, 0});
        bin->AddComponent<BoxCollider>()->SetSize({0.6f, 0.6f, 0.6f});
        pushed = bin->AddComponent<Pushed>();
    });
    h.Step();
    Hold(OnScreen(bin->transform().position()), 2);
    h.StepSeconds(0.2f);
    // The finger is still down here, so the push comes from the strike.
    EXPECT_EQ(pushed->pushes, 1);
    EXPECT_FALSE(whip->draggingProp);
    EXPECT_FALSE(whip->dragging);
    // Gives the lash time to travel back. The finger stays down throughout, so the return does not
    // wait for a lift.
    h.StepSeconds(0.6f);
    EXPECT_FALSE(stick->_isDeployed);
    EXPECT_EQ(animator->GetCurrentStateName(0), "idle");
    Lift();
    EXPECT_EQ(pushed->pushes, 1) << "the lift pushes nothing more";
}

// ---- slime gun ----

class SlimeTest : public AimedWeaponsTest {
protected:
    SlimeTest() {
        content.Write("effects/TestSplash.json", R"({"name": "TestSplash"})");
        // Without gravity the ball flies straight at the aimed point. Its impact effect names the
        // template written above, and both files must exist before the fixture loads the
        // projectile below.
        content.Write("weapons/TestSlime.json", R"({
          "name": "TestSlime",
          "components": [
            {"type": "Rigidbody", "mass": 1, "useGravity": false},
            {"type": "SphereCollider", "radius": 0.15},
            {"type": "BulletCollision", "collider": "", "force": 15},
            {"type": "ProjectileEffect", "impactParticle": "TestSplash"}
          ]})");
        Build([&] {
            GameObject* weapon = h.Create("SlimeGun");
            weapon->transform().SetPosition({0.3f, 0.9f, -3.5f});
            GameObject* gun = h.Create("Gun", &weapon->transform());
            GameObject* muzzle = h.Create("ShootPoint", &gun->transform());
            muzzle->transform().SetLocalPosition({0, 0, -0.3f});
            slime = weapon->AddComponent<SlimeController>();
            slime->objectToHit = &gun->transform();
            slime->shootPoint = &muzzle->transform();
            slime->crosshair = crosshair;
            slime->slimeProjectile = Resources::Load("weapons/TestSlime");
            slime->bulletSpeed = 700;
        });
        h.Step();
    }
    int Balls() {
        int n = 0;
        // A destroyed ball stays among the roots until its removal is carried out, so one that is
        // pending no longer counts.
        for (GameObject* root : world().Roots()) n += root->name == "TestSlime" && !root->IsDestroyPending();
        return n;
    }
    int Splashes() {
        int n = 0;
        for (GameObject* root : world().Roots()) n += root->name == "TestSplash";
        return n;
    }
    TempContent content;
    SlimeController* slime = nullptr;
};

TEST_F(SlimeTest, AimAndReleaseFiresABallThatKillsTheCharacterAndSplashes) {
    Hold(OnScreen(BoneId::Chest), 4);
    EXPECT_TRUE(crosshair->activeSelf());
    Lift();
    EXPECT_FALSE(crosshair->activeSelf());
    EXPECT_EQ(Balls(), 1);
    // The ball has to fly to the character first, so the death is waited for and not expected at
    // the lift.
    ASSERT_TRUE(h.StepUntil([&] { return guy.dead(); }, 2));
    h.Step();
    EXPECT_EQ(Balls(), 0) << "the ball is gone where it landed";
    EXPECT_EQ(Splashes(), 1);
    EXPECT_EQ(UserPrefs::totalCash(), CharacterStates::kDeathCash);
}

// A panel answering "open" for as long as it lives.
struct OpenPanel {
    OpenPanel() {
        // The lambda captures nothing and gets the panel back as the pointer it was registered
        // with. It reads open at each question, so a test can close the panel without destroying
        // it.
        UiState::Answer(this, [](const void* p) { return static_cast<const OpenPanel*>(p)->open; });
    }
    // The answer holds a pointer to this object, so it must be withdrawn before the object goes.
    ~OpenPanel() { UiState::Withdraw(this); }
    bool open = true;
};

TEST_F(SlimeTest, WithAPanelOpenNothingAimsOrFiresAndTheReleaseIsLost) {
    OpenPanel panel;
    Hold(OnScreen(BoneId::Chest), 3);
    EXPECT_FALSE(crosshair->activeSelf());
    Lift();
    EXPECT_EQ(Balls(), 0);
    // The panel closes with the finger already up. A release remembered from before would fire
    // within the next three frames.
    panel.open = false;
    h.Step(3);
    EXPECT_EQ(Balls(), 0) << "the release during the panel is not kept for later";
}

TEST_F(PunchTest, WithAPanelOpenTheLiftThrowsNothing) {
    // The panel is open before the press, so the hold never becomes an aim that the lift could
    // turn into a throw.
    OpenPanel panel;
    Hold(OnScreen(BoneId::Chest), 3);
    Lift();
    EXPECT_FALSE(hit->isAnimationPlaying);
    EXPECT_FALSE(crosshair->activeSelf());
}

TEST_F(SlimeTest, TheFirstShotWithoutAnAimedHitFiresAtTheWorldOrigin) {
    // The wall's top is at y = 20, and this ray reaches the wall's plane at about y = 23, so it
    // passes over it.
    pointer->Press(OnScreen(Vec3{0, 30, 40}));  // sky: the ray finds nothing
    h.Step(2);
    Lift();
    ASSERT_EQ(Balls(), 1);
    GameObject* ball = nullptr;
    for (GameObject* root : world().Roots())
        if (root->name == "TestSlime") ball = root;
    const Vec3 toOrigin = (Vec3::zero() - slime->shootPoint->position()).Normalized();
    // A dot product above 0.999 allows about 2.5 degrees between the ball's heading and the line
    // from the muzzle to the origin.
    EXPECT_GT(Vec3::Dot(ball->transform().forward(), toOrigin), 0.999f);
}

TEST_F(SlimeTest, ThroughATriggerABallStrikesNoPropButStillSplashes) {
    Pushed* pushed = nullptr;
    Build([&] {
        GameObject* curtain = h.Create("Curtain");
        // Tagged and pushable like any prop, so that being a trigger is the one thing that spares
        // it the push. At z = -2 it hangs between the gun and the character.
        curtain->tag = "Prop";
        curtain->transform().SetPosition({0, 1.3f, -2});
        auto* box = curtain->AddComponent<BoxCollider>();
        box->SetSize({3, 3, 0.2f});
        box->SetIsTrigger(true);
        pushed = curtain->AddComponent<Pushed>();
    });
    h.Step();
    Hold(OnScreen(BoneId::Chest), 3);
    Lift();
    // Waiting for the splash, and not for a fixed time, makes sure that the ball has landed before
    // the absence of a push is checked.
    ASSERT_TRUE(h.StepUntil([&] { return Splashes() > 0; }, 2));
    EXPECT_EQ(pushed->pushes, 0);
    EXPECT_FALSE(guy.dead()) << "it landed on the curtain, before the character";
}

TEST_F(SlimeTest, ABallLandsOnceEvenWhenTwoContactsArriveTogether) {
    Pushed* pushed = nullptr;
    GameObject* crate = nullptr;
    Build([&] {
        crate = h.Create("Crate");
        crate->tag = "Prop";
        crate->AddComponent<BoxCollider>();
        pushed = crate->AddComponent<Pushed>();
    });
    // The ball is made away from everything and is handed its contacts by hand, since a simulated
    // flight could not be relied on to report two at once.
    GameObject* ball = Resources::Instantiate(slime->slimeProjectile, {0, 5, 0}, Quat::Identity());
    ASSERT_NE(ball, nullptr);
    auto* landing = ball->GetComponent<BulletCollision>();
    Collision onCrate, onGuy;
    onCrate.collider = crate->GetComponent<Collider>();
    onCrate.gameObject = crate;
    onGuy.collider = guy.Bone(BoneId::Chest)->colliders().front();
    onGuy.gameObject = &guy.Bone(BoneId::Chest)->gameObject();
    landing->OnCollisionEnter(onCrate);
    // No frame is stepped between the two calls, so the ball still exists and has to refuse the
    // second contact itself.
    landing->OnCollisionEnter(onGuy);
    EXPECT_EQ(pushed->pushes, 1);
    EXPECT_FALSE(guy.dead());
}

TEST_F(SlimeTest, TheSimpleSlimeBallFiresPushesAndSplashesOnATrigger) {
    SlimeBall* simple = nullptr;
    ParticleSystem* splash = nullptr;
    Build([&] {
        GameObject* ball = h.Create("SimpleBall");
        ball->transform().SetPosition({2, 1, -2});
        auto* body = ball->AddComponent<Rigidbody>();
        body->SetUseGravity(false);
        ball->AddComponent<SphereCollider>();
        splash = h.Create("Splash")->AddComponent<ParticleSystem>();
        // It must not play by itself, or isPlaying below would say nothing about the hit.
        splash->playOnAwake = false;
        splash->loop = false;
        simple = ball->AddComponent<SlimeBall>();
        simple->rb = body;
        simple->hitParticle = splash;
        simple->slimeProjectile = slime->slimeProjectile;
        simple->bulletSpeed = 100;
    });
    h.Step();
    // The target lies straight ahead of the ball, which is at (2, 1, -2) when it is placed.
    // Shooting makes a separate projectile from the template, and the ball itself stays.
    simple->Shoot({2, 1, 10});
    EXPECT_EQ(Balls(), 1);
    simple->AddForce({0, 0, 1});
    h.Step(2);
    EXPECT_LT(simple->rb->velocity().z, 0) << "pushed against the direction";
    LogCapture log;
    Build([&] {
        GameObject* gate = h.Create("Gate");
        // The gate is built around the ball's present place, because the push has set it moving.
        gate->transform().SetPosition(simple->transform().position());
        auto* box = gate->AddComponent<BoxCollider>();
        box->SetIsTrigger(true);
        box->SetSize({2, 2, 2});
    });
    h.Step(3);
    EXPECT_FALSE(simple->gameObject().activeSelf());
    EXPECT_TRUE(splash->isPlaying());
    // The ball logs the name of what it touched as an error; a count of one shows that the touch
    // was handled once.
    EXPECT_EQ(log.Count(LogLevel::Error, "Gate"), 1);
}

TEST_F(SlimeTest, EachShotKicksTheGunBackAndItReturns) {
    // Taken before any aim, because the gun must come back to this pose and not to the aimed one.
    const Vec3 rest = slime->objectToHit->localEulerAngles();
    Hold(OnScreen(BoneId::Chest), 2);
    const Quat aimed = slime->objectToHit->localRotation();
    Lift();
    // Shortly after the shot the gun must be more than 5 degrees off its aim; half a second later
    // it must be within half a degree of rest.
    h.StepSeconds(0.08f);
    EXPECT_GT(Quat::Angle(slime->objectToHit->localRotation(), aimed), 5);
    h.StepSeconds(0.5f);
    EXPECT_LT(Quat::Angle(slime->objectToHit->localRotation(), Quat::Euler(rest)), 0.5f);
}

// ---- freezing hand (driven through its aim events, as its aim controller drives it) ----
// ---- a press on a HUD button over the scene: the button takes it, the weapon does nothing ----

TEST_F(PunchTest, APressOnAButtonOverTheCharacterNeitherAimsNorThrows) {
    // The same pixel serves both presses, so the button is the only difference between the one
    // that does nothing and the one that hits.
    const Vec2 at = OnScreen(BoneId::Chest);
    Button* button = ButtonOver(at);
    Hold(at, 3);
    EXPECT_FALSE(crosshair->activeSelf());
    Lift();
    EXPECT_FALSE(hit->isAnimationPlaying);
    // Half a second is enough for a throw to show its effect, had one started.
    h.StepSeconds(0.5f);
    EXPECT_FALSE(guy.dead());
    ClickedThenRemoved(*button);
    Hold(at, 3);
    EXPECT_TRUE(crosshair->activeSelf()) << "without the button the same press aims";
    Lift();
    ASSERT_TRUE(h.StepUntil([&] { return guy.dead(); }, 2));
}

TEST_F(SlimeTest, APressOnAButtonOverTheCharacterFiresNothing) {
    const Vec2 at = OnScreen(BoneId::Chest);
    Button* button = ButtonOver(at);
    Hold(at, 3);
    EXPECT_FALSE(crosshair->activeSelf());
    Lift();
    EXPECT_EQ(Balls(), 0);
    ClickedThenRemoved(*button);
    Hold(at, 3);
    Lift();
    EXPECT_EQ(Balls(), 1) << "without the button the same press fires";
}

TEST_F(WhipTest, APressOnAButtonOverTheCharacterStartsNoStrike) {
    const Vec2 at = OnScreen(BoneId::Chest);
    Button* button = ButtonOver(at);
    Hold(at, 2);
    EXPECT_EQ(animator->GetCurrentStateName(0), "idle");
    EXPECT_FALSE(whip->_isKeyDown);
    // Steps past the 0.15 s at which a lash would land, so a strike that began unseen would have
    // grabbed by now.
    h.StepSeconds(0.2f);
    EXPECT_FALSE(whip->dragging);
    Lift();
    EXPECT_FALSE(guy.dead());
    ClickedThenRemoved(*button);
    Hold(at, 2);
    EXPECT_EQ(animator->GetCurrentStateName(0), "hit") << "without the button the same press strikes";
}

class FreezingHandTest : public AimedWeaponsTest {
protected:
    FreezingHandTest() {
        other = MakeCharacter("Other", {1.5f, 0, 0});
        Build([&] {
            GameObject* weapon = h.Create("FreezingHand");
            // The spray starts hidden, so its active state shows whether the hand is at work.
            spray = h.Create("Spray", &weapon->transform());
            spray->SetActive(false);
            hand = weapon->AddComponent<FreezingHand>();
            hand->freezingParticle = spray;
            hand->allowedLayers = LayerMask::GetMask({"RagdollCharacter"});
            // The crate needs no collider, because Aim hands it over directly and casts no ray.
            prop = h.Create("Crate");
            prop->tag = "Prop";
            pushed = prop->AddComponent<Pushed>();
        });
        EventManager::HitEvents::CharacterFreeze.Subscribe(this, &FreezingHandTest::Froze);
        EventManager::HitEvents::CharacterCut.Subscribe(this, &FreezingHandTest::Cut);
        h.Step();
    }
    // The slots hold this fixture, and its list of messages is gone before the base destructors
    // run, so they are emptied first.
    ~FreezingHandTest() override { EventManager::ClearAll(); }
    void Froze(SceneNode* root) { said.push_back("freeze " + root->gameObject().name); }
    void Cut(SceneNode* root) { said.push_back("cut " + root->gameObject().name); }

    // Stands for one frame of aiming at an object. Several calls with no Up between them make up
    // one hold, as a finger kept down would.
    void Aim(GameObject& at) {
        RaycastHit hit;
        hit.point = at.transform().position();
        AimController::OnAimDown.Raise(&at, hit);
    }
    void Aim(TestCharacter& c) { Aim(c.Bone(BoneId::Chest)->gameObject()); }
    void Up() { AimController::OnAimUp.Raise(nullptr); }

    TestCharacter other;
    GameObject* spray = nullptr;
    FreezingHand* hand = nullptr;
    GameObject* prop = nullptr;
    Pushed* pushed = nullptr;
    std::vector<std::string> said;
};

// The hand is aimed by the finger through the aim controller, as the game builds it.
TEST_F(FreezingHandTest, APressOnAButtonOverTheCharacterSpraysNothing) {
    Build([&] {
        // The controller turns the finger into aim events. The other tests in this fixture leave
        // it out and raise those events themselves.
        auto* aim = hand->gameObject().AddComponent<AimController>();
        aim->crosshair = crosshair;
    });
    h.Step();
    const Vec2 at = OnScreen(BoneId::Chest);
    Button* button = ButtonOver(at);
    Hold(at, 3);
    EXPECT_FALSE(spray->activeSelf());
    Lift();
    EXPECT_TRUE(said.empty());
    ClickedThenRemoved(*button);
    Hold(at, 3);
    Lift();
    // Three frames of holding give a single entry, so repeated aims within a hold do not freeze
    // again.
    EXPECT_EQ(said, std::vector<std::string>{"freeze Guy"}) << "without the button the same press freezes";
}

TEST_F(FreezingHandTest, AHoldOnOneCharacterFreezesItOnceALaterHoldShattersIt) {
    Aim(guy);
    EXPECT_TRUE(spray->activeSelf());
    // Repeated aims in the same hold must not count as a second one, or the character would
    // shatter while it is being frozen.
    Aim(guy);
    Aim(guy);
    EXPECT_EQ(guy.states->currentState, CharacterState::Frozen);
    EXPECT_EQ(said, std::vector<std::string>{"freeze Guy"});
    Up();
    EXPECT_FALSE(spray->activeSelf());
    // The lift has ended the first hold, so this aim finds a frozen character anew and shatters
    // it.
    Aim(guy);
    EXPECT_EQ(guy.states->currentState, CharacterState::Dead);
    EXPECT_EQ(said, (std::vector<std::string>{"freeze Guy", "cut Guy"}));
    EXPECT_EQ(UserPrefs::totalCash(), 0) << "a shattered statue pays nothing";
}

TEST_F(FreezingHandTest, SweepingToAnotherAndBackShattersTheFirst) {
    Aim(guy);
    Aim(other);
    EXPECT_EQ(other.states->currentState, CharacterState::Frozen);
    // No lift comes between the aims: moving to another character is enough to make the return
    // count as a new hold.
    Aim(guy);
    EXPECT_EQ(guy.states->currentState, CharacterState::Dead);
    EXPECT_EQ(said, (std::vector<std::string>{"freeze Guy", "freeze Other", "cut Guy"}));
}

TEST_F(FreezingHandTest, ADeadCharacterChangesNothingAndTheGroundClearsTheAim) {
    // Set directly, without the death event, so nothing else reacts to it.
    other.states->currentState = CharacterState::Dead;
    Aim(guy);
    Aim(other);
    EXPECT_EQ(hand->currentObject.get(), guy.states) << "a dead character keeps the aim's character";
    // The dead character did not replace the first as the aim's target, so this still belongs to
    // the first hold and leaves it frozen.
    Aim(guy);
    EXPECT_EQ(guy.states->currentState, CharacterState::Frozen);
    // The ground does clear the target, so the next aim at the frozen character begins a new hold
    // and shatters it.
    Aim(*ground);
    EXPECT_EQ(hand->currentObject.get(), nullptr);
    Aim(guy);
    EXPECT_EQ(guy.states->currentState, CharacterState::Dead);
}

TEST_F(FreezingHandTest, APropUnderTheSprayIsPushedAtOnceThenAtMostEveryQuarterSecond) {
    Aim(*prop);
    EXPECT_EQ(pushed->pushes, 1);
    // The aims come at 0, 0.1 and 0.3 s. The second is within 0.25 s of the first push and is
    // ignored; the third is past it and pushes again.
    h.StepSeconds(0.1f);
    Aim(*prop);
    EXPECT_EQ(pushed->pushes, 1);
    h.StepSeconds(0.2f);
    Aim(*prop);
    EXPECT_EQ(pushed->pushes, 2);
}

TEST_F(FreezingHandTest, TheIceLoopStartsOncePerHoldAndStopsAtTheLift) {
    Aim(guy);
    EXPECT_TRUE(hand->isLoopSoundPlaying);
    Up();
    EXPECT_FALSE(hand->isLoopSoundPlaying);
}

}  // namespace
