/*
 * Checks the stretching stick of the rope weapons and the plunger head built on it. A deploy shows
 * the stick, grows it toward an end point and turns the gun; a follow resets length and aim at
 * once; a retract hides the stick, brings the gun back to rest and can be delayed. That return
 * runs on a routine and tweens, so many tests step to moments just before or after a deadline.
 * Fixtures build the weapon in code, and the plunger fixture reuses the same builder for its own
 * component.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/SoundManager.h"
#include "audio/SoundsData.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/content/Resources.h"
#include "platform/tween/Tweens.h"
#include "support/GameFlowFixture.h"
#include "weapons/Plunger_Controller.h"
#include "weapons/StretchyStick.h"

using namespace engine;

namespace {

constexpr float kWidth = 0.5f;

bool Near(Vec3 a, Vec3 b, float eps = 1e-3f) { return Vec3::Distance(a, b) < eps; }

// Records the rope types the stick announces.
struct InitWatcher {
    // Hears only what is announced during its lifetime, so a test must create it before MakeStick,
    // whose setup sends the event. The destructor unsubscribes because the event outlives this
    // object and would otherwise call into a dead one.
    InitWatcher() { EventManager::HitEnablerEvents::Init.Subscribe(this, &InitWatcher::Heard); }
    ~InitWatcher() { EventManager::HitEnablerEvents::Init.Unsubscribe(this, &InitWatcher::Heard); }
    void Heard(RopeType rope) { heard.push_back(rope); }
    std::vector<RopeType> heard;
};

// A weapon as the rope weapons are built: the gun at rest a little ahead of the weapon's root,
// turned, with the stretch point and the stick under it, and an idle model beside it.
class StretchyStickTest : public GameFlowTest {
protected:
    // Builds one weapon and steps once, so the stick is set up on return. The rope data is filled
    // inside Build, before that step. Each call overwrites gun, stretch, stickObject and idle, so
    // after two calls these members refer to the second weapon only. The template parameter lets
    // the plunger tests put their own component on the same objects.
    template <class Stick = StretchyStick>
    Stick* MakeStick(RopeType rope = RopeType::Candy, const char* name = "Weapon") {
        Stick* stick = nullptr;
        Build([&] {
            GameObject* weapon = h.Create(name);
            weapon->transform().SetPosition({0, 1, 0});
            gun = h.Create("Gun", &weapon->transform());
            gun->transform().SetLocalPosition(kGunRest);
            gun->transform().SetLocalEulerAngles(kGunRestEuler);
            stretch = h.Create("StretchPoint", &gun->transform());
            stickObject = h.Create("Stick", &gun->transform());
            // Starts hidden, so a test that finds it active knows the deploy did it.
            stickObject->SetActive(false);
            idle = h.Create("Idle", &weapon->transform());
            stick = weapon->AddComponent<Stick>();
            stick->ropeData.ropeType = rope;
            stick->ropeData.ropeWeapon = &gun->transform();
            stick->ropeData.ropeStick = &stickObject->transform();
            stick->ropeData.stickStretchPoint = &stretch->transform();
            stick->ropeData.stickWidth = kWidth;
            stick->ropeData.idleObjects.emplace_back(idle);
            stick->ropeData.weaponHitSound = ClipType::ElectricHit;
            stick->ropeData.weaponLoopSound = ClipType::ElectricLoop;
        });
        h.Step();
        return stick;
    }

    // The stretch point sits at the gun's origin, so aiming the gun does not move it, but moving
    // the gun or the weapon does. At rest it is (0, 1, 0) plus (0, 0, 0.5), that is (0, 1, 0.5).
    // It is read afresh on each call, so a test that moves the gun should fix its end point first.
    Vec3 P() const { return stretch->transform().position(); }
    Vec3 Scale() const { return stickObject->transform().localScale(); }
    Quat GunRotation() const { return gun->transform().rotation(); }

    // Call this before the deploy whose sounds are to be checked. The child names matter: ClipsOn
    // looks plays up by "Effects" and "WeaponSource".
    SoundManager* MakeSound() {
        GameObject* root = h.Create("SoundManager");
        auto source = [&](const char* child, bool loop) {
            AudioSource* s = h.Create(child, &root->transform())->AddComponent<AudioSource>();
            s->loop = loop;
            return s;
        };
        AudioSource* effects = source("Effects", false);
        AudioSource* weapon = source("WeaponSource", true);
        SoundManager* manager = root->AddComponent<SoundManager>();
        manager->effectsOneShotSource = effects;
        manager->weaponAudioSource = weapon;
        manager->loopAudioSource = source("Music", true);
        manager->soundsData = Resources::LoadAsset<SoundsData>("SoundsData");
        weaponSource = weapon;
        return manager;
    }
    std::vector<std::string> ClipsOn(const char* source) {
        std::vector<std::string> clips;
        for (const auto& r : h.engine().GetSystem<AudioSystem>().recording()->PlaysOn(source)) clips.push_back(r.clip);
        return clips;
    }

    // Neither the position nor the turn is zero, so a return to rest cannot be mistaken for a
    // reset to the origin.
    static inline const Vec3 kGunRest{0, 0, 0.5f};
    static inline const Vec3 kGunRestEuler{0, 30, 0};
    GameObject* gun = nullptr;
    GameObject* stretch = nullptr;
    GameObject* stickObject = nullptr;
    GameObject* idle = nullptr;
    // Set by MakeSound, and null in tests that do not call it.
    AudioSource* weaponSource = nullptr;
};

TEST_F(StretchyStickTest, SetUpAnnouncesTheRopeAndKeepsTheGunsRestPose) {
    InitWatcher watcher;
    StretchyStick* stick = MakeStick(RopeType::SpiderWeb);
    EXPECT_EQ(watcher.heard, std::vector<RopeType>{RopeType::SpiderWeb});
    EXPECT_EQ(StretchyStick::currentRope, RopeType::SpiderWeb);
    EXPECT_EQ(stick->gunTransform.get(), &gun->transform());
    EXPECT_EQ(stick->stickTransform.get(), &stickObject->transform());
    EXPECT_TRUE(Near(stick->gunInitialPosition, kGunRest));
    EXPECT_TRUE(Near(stick->gunInitialRotation, kGunRestEuler));
    EXPECT_FALSE(stick->_isDeployed);
}

// The end is 6 away, so the z scale grows from 2 to 6 / 2 = 3 within 0.2 s. The gun looks along
// P() - end, so its forward axis points away from the target.
TEST_F(StretchyStickTest, DeployGrowsTheStickFromTwoToHalfTheDistanceAndAimsTheGunBack) {
    StretchyStick* stick = MakeStick();
    const Vec3 end = P() + Vec3{0, 0, 6};
    stick->DeployStick(end);
    EXPECT_TRUE(stick->_isDeployed);
    EXPECT_TRUE(stickObject->activeSelf());
    EXPECT_FALSE(idle->activeSelf());
    EXPECT_TRUE(Near(Scale(), {kWidth, kWidth, 2}));
    EXPECT_TRUE(Quat::ApproxEqual(GunRotation(), Quat::LookRotation(P() - end)));
    h.StepSeconds(0.2f);
    EXPECT_TRUE(Near(Scale(), {kWidth, kWidth, 3}));
}

// There is no direction to look in when the end equals the stretch point. The gun then gets the
// identity rotation in world space, not its 30 degree rest turn.
TEST_F(StretchyStickTest, ADeployOnTheStretchPointLeavesTheGunUnturned) {
    StretchyStick* stick = MakeStick();
    stick->DeployStick(P());
    EXPECT_TRUE(Quat::ApproxEqual(GunRotation(), Quat::Identity()));
}

TEST_F(StretchyStickTest, UpdateEndPointFollowsOnlyWhileTheStickIsOut) {
    StretchyStick* stick = MakeStick();
    const Quat rest = GunRotation();
    stick->UpdateEndPoint(P() + Vec3{3, 0, 3});  // before any deploy
    EXPECT_TRUE(Quat::ApproxEqual(GunRotation(), rest));
    EXPECT_TRUE(Near(Scale(), Vec3::one()));

    stick->DeployStick(P() + Vec3{0, 0, 6});
    h.StepSeconds(0.2f);
    const Vec3 moved = P() + Vec3{0, 8, 0};
    // The new end is 8 away, so the z scale is 4. No step follows the call, which shows that a
    // follow sets length and aim directly and does not tween them.
    stick->UpdateEndPoint(moved);
    EXPECT_TRUE(Near(stick->_endPoint, moved));
    EXPECT_TRUE(Near(Scale(), {kWidth, kWidth, 4}));
    EXPECT_TRUE(Quat::ApproxEqual(GunRotation(), Quat::LookRotation(P() - moved)));

    stick->RetractStick(0);
    h.StepSeconds(0.5f);  // the retract has ended and the gun is back at rest
    const Quat after = GunRotation();
    stick->UpdateEndPoint(P() + Vec3{-5, 0, 1});
    // While the stick is in, the new end is not even stored: the last one followed remains.
    EXPECT_TRUE(Near(stick->_endPoint, moved));
    EXPECT_TRUE(Quat::ApproxEqual(GunRotation(), after));
}

struct RetractCase {
    float delay;
    bool hiddenAtOnce;
};

class StretchyStickRetract : public StretchyStickTest, public ::testing::WithParamInterface<RetractCase> {};

// Only 0 hides at once: a float 0.1 is a little more than 0.1.
TEST_P(StretchyStickRetract, HidesAtOnceOnlyForNoDelayAndCountsAsInAfterTheDelayOverOnePointTwo) {
    const float d = GetParam().delay;
    StretchyStick* stick = MakeStick();
    stick->DeployStick(P() + Vec3{0, 0, 4});
    h.Step();
    stick->RetractStick(d);
    EXPECT_EQ(stickObject->activeSelf(), !GetParam().hiddenAtOnce);
    EXPECT_EQ(idle->activeSelf(), GetParam().hiddenAtOnce);
    if (d > 0) {
        // The stick counts as in after delay / 1.2. For 0.6 that is 0.5 s, so it is still out at
        // 0.45 and in at 0.55. For 0.1 it is about 0.083 s, checked at about 0.033 and 0.133.
        h.StepSeconds(d / 1.2f - 0.05f);
        EXPECT_TRUE(stick->_isDeployed);
        EXPECT_TRUE(stickObject->activeSelf());
    }
    h.StepSeconds(0.1f);
    EXPECT_FALSE(stick->_isDeployed);
    EXPECT_FALSE(stickObject->activeSelf());
    EXPECT_TRUE(idle->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Delays, StretchyStickRetract,
                         ::testing::Values(RetractCase{0, true}, RetractCase{0.1f, false}, RetractCase{0.6f, false}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(StretchyStickTest, TheGunGoesBackToRestOnlyAfterTheDelay) {
    StretchyStick* stick = MakeStick();
    const Vec3 end = P() + Vec3{2, 0, 4};
    stick->DeployStick(end);
    const Quat aimed = GunRotation();
    gun->transform().SetLocalPosition({0.2f, 0.1f, 0.5f});  // a recoil the return must undo
    stick->RetractStick(0.6f);
    // At 0.55 s the stick already counts as in, since 0.6 / 1.2 = 0.5, yet the gun still holds its
    // aim: its return waits for the full 0.6. By 0.95 s it is back at rest.
    h.StepSeconds(0.55f);
    EXPECT_TRUE(Quat::ApproxEqual(GunRotation(), aimed));
    h.StepSeconds(0.4f);
    EXPECT_TRUE(Near(gun->transform().localPosition(), kGunRest));
    EXPECT_TRUE(Near(gun->transform().localEulerAngles(), kGunRestEuler, 0.05f));
    EXPECT_TRUE(Near(Scale(), {kWidth, kWidth, 0}));
}

struct RedeployCase {
    float after;  // seconds after a retract with delay 0.6: its routine runs until 0.5
};

class StretchyStickRedeploy : public StretchyStickTest, public ::testing::WithParamInterface<RedeployCase> {};

// The return tweens are stopped, the shrink already scheduled is not; the next follow sets the
// length back.
TEST_P(StretchyStickRedeploy, ADeployDuringADelayedRetractStopsTheReturnButNotTheShrink) {
    StretchyStick* stick = MakeStick();
    stick->DeployStick(P() + Vec3{0, 0, 4});
    stick->RetractStick(0.6f);
    h.StepSeconds(GetParam().after);
    const Vec3 end = P() + Vec3{-3, 0, 4};
    stick->DeployStick(end);
    const Quat aimed = GunRotation();
    // Brings both cases to 0.9 s after the retract, past its whole delay, so a return left running
    // would have turned the gun by now.
    h.StepSeconds(0.9f - GetParam().after);
    EXPECT_TRUE(Quat::ApproxEqual(GunRotation(), aimed));
    EXPECT_TRUE(stick->_isDeployed);
    EXPECT_TRUE(stickObject->activeSelf());
    EXPECT_TRUE(Near(Scale(), {kWidth, kWidth, 0}));
    stick->UpdateEndPoint(end);
    // The end is offset by (-3, 0, 4), a distance of 5, and half of that is 2.5.
    EXPECT_TRUE(Near(Scale(), {kWidth, kWidth, 2.5f}));
}

INSTANTIATE_TEST_SUITE_P(Moments, StretchyStickRedeploy, ::testing::Values(RedeployCase{0.3f}, RedeployCase{0.52f}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

// Clip names expected on the one-shot source and on the weapon source, in that order; an empty
// list means the source must stay silent.
struct SoundCase {
    RopeType rope;
    std::vector<std::string> oneShots;
    std::vector<std::string> weaponSound;
};

class StretchyStickSound : public StretchyStickTest, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(StretchyStickSound, TheDeploySoundDependsOnTheRope) {
    MakeSound();
    StretchyStick* stick = MakeStick(GetParam().rope);
    stick->DeployStick(P() + Vec3{0, 0, 4});
    EXPECT_EQ(ClipsOn("Effects"), GetParam().oneShots);
    EXPECT_EQ(ClipsOn("WeaponSource"), GetParam().weaponSound);
}

// Every stick here has both a hit and a loop sound set, so the differences come from the rope type
// alone. The web plays its hit on the weapon source, the electric rope adds a loop to its hit, and
// None and Plunger play nothing.
INSTANTIATE_TEST_SUITE_P(Ropes, StretchyStickSound,
                         ::testing::Values(SoundCase{RopeType::Candy, {"ElectricHit"}, {}},
                                           SoundCase{RopeType::Whip, {"ElectricHit"}, {}},
                                           SoundCase{RopeType::SpiderWeb, {}, {"ElectricHit"}},
                                           SoundCase{RopeType::Electric, {"ElectricHit"}, {"ElectricLoop"}},
                                           SoundCase{RopeType::None, {}, {}}, SoundCase{RopeType::Plunger, {}, {}}),
                         [](const auto& info) { return std::string(EnumName(info.param.rope)); });

TEST_F(StretchyStickTest, ARetractStopsTheWeaponLoopOnlyWhileSoundIsOn) {
    MakeSound();
    StretchyStick* stick = MakeStick(RopeType::Electric);
    for (bool soundOn : {false, true}) {
        UserPrefs::SetisSound(true);
        stick->DeployStick(P() + Vec3{0, 0, 4});
        ASSERT_TRUE(weaponSource->isPlaying());
        // Changed only after the deploy, so that the deploy runs with sound on and the retract
        // alone sees the setting under test.
        UserPrefs::SetisSound(soundOn);
        stick->RetractStick(0);
        h.StepSeconds(0.1f);
        EXPECT_EQ(weaponSource->isPlaying(), !soundOn) << "sound " << soundOn;
    }
}

TEST_F(StretchyStickTest, CurrentRopeIsTheStickSetUpLastAndASwitchBackDoesNotSetUpAgain) {
    InitWatcher watcher;
    MakeStick(RopeType::Candy, "CandyWeapon");
    // Looked up by name because the next MakeStick call replaces the fixture's pointers.
    GameObject* candyWeapon = world().Find("CandyWeapon");
    MakeStick(RopeType::SpiderWeb, "SpiderWeapon");
    GameObject* spiderWeapon = world().Find("SpiderWeapon");
    spiderWeapon->SetActive(false);
    candyWeapon->SetActive(false);
    // Coming back to an active weapon sends no second announcement, so currentRope stays at the
    // web although the candy weapon is the one in use.
    candyWeapon->SetActive(true);
    h.Step();
    EXPECT_EQ(StretchyStick::currentRope, RopeType::SpiderWeb);
    EXPECT_EQ(watcher.heard, (std::vector<RopeType>{RopeType::Candy, RopeType::SpiderWeb}));
}

// A weapon removed while its stick is on the way back: the retract's routine and tweens end with it.
TEST_F(StretchyStickTest, AWeaponRemovedDuringARetractLeavesNothingRunning) {
    StretchyStick* stick = MakeStick();
    stick->DeployStick(P() + Vec3{0, 0, 4});
    stick->RetractStick(0.6f);
    // The gun already counts as tweening right after the call, although its return has yet to wait
    // out the delay.
    EXPECT_TRUE(Tweens::IsTweening(gun));
    Destroy(world().Find("Weapon"));
    h.Step();
    EXPECT_FALSE(Tweens::IsTweening(gun));
    EXPECT_EQ(h.engine().routines().Count(), 0u);
    // Runs past the 0.6 s delay, so anything still scheduled for the removed weapon would come due
    // here.
    h.StepSeconds(1.0f);
}

// The plunger head: rides the stick's end, faces back along the stick, goes home on retract.
class PlungerTest : public StretchyStickTest {
protected:
    // MakeStick has already stepped once when the plunger's own fields are assigned, so tests see
    // the head follow from the next step on.
    Plunger_Controller* MakePlunger() {
        head = h.Create("Head");
        end = h.Create("RopeEnd");
        Plunger_Controller* plunger = nullptr;
        plunger = MakeStick<Plunger_Controller>(RopeType::Plunger, "PlungerWeapon");
        plunger->plungerObject = head;
        plunger->ropeEnd = &end->transform();
        plunger->plungerPosition = kHeadRest;
        head->transform().SetParent(&gun->transform(), false);
        return plunger;
    }
    static inline const Vec3 kHeadRest{0, 0, 0.3f};
    GameObject* head = nullptr;
    GameObject* end = nullptr;
};

TEST_F(PlungerTest, TheHeadRidesTheRopeEndEveryFrame) {
    MakePlunger();
    // No deploy comes first: the head follows the rope end even while the stick is in.
    end->transform().SetPosition({4, 2, 9});
    h.Step();
    EXPECT_TRUE(Near(head->transform().position(), {4, 2, 9}));
}

TEST_F(PlungerTest, DeployAndFollowFaceTheHeadBackAlongTheStick) {
    Plunger_Controller* plunger = MakePlunger();
    const Vec3 first = P() + Vec3{0, 0, 5};
    plunger->DeployStick(first);
    EXPECT_TRUE(Quat::ApproxEqual(head->transform().rotation(), Quat::LookRotation(P() - first)));
    const Vec3 second = P() + Vec3{4, 0, 3};
    plunger->UpdateEndPoint(second);
    EXPECT_TRUE(Quat::ApproxEqual(head->transform().rotation(), Quat::LookRotation(P() - second)));
}

TEST_F(PlungerTest, TheHeadStillTurnsTowardTheLastEndWhileTheStickIsIn) {
    Plunger_Controller* plunger = MakePlunger();
    const Vec3 last = P() + Vec3{0, 0, 5};
    plunger->DeployStick(last);
    plunger->RetractStick(0);
    h.StepSeconds(0.5f);
    // Moves the stretch point by 2 on x, so the direction back from the last end changes from (0,
    // 0, -5) to (2, 0, -5). A head that merely kept its old rotation would fail the check, and so
    // would one that took the new end passed below.
    world().Find("PlungerWeapon")->transform().SetPosition({2, 1, 0});  // the stretch point moves
    const Vec3 scale = Scale();
    plunger->UpdateEndPoint(P() + Vec3{-6, 0, 0});
    EXPECT_TRUE(Quat::ApproxEqual(head->transform().rotation(), Quat::LookRotation(P() - last)));
    EXPECT_TRUE(Near(Scale(), scale));
}

TEST_F(PlungerTest, ARetractPutsTheHeadHome) {
    Plunger_Controller* plunger = MakePlunger();
    plunger->DeployStick(P() + Vec3{0, 0, 5});
    head->transform().SetLocalPosition({1, 2, 3});
    plunger->RetractStick(0.6f);
    // Checked without a step, because the head goes home during the call itself, whatever the
    // delay, and a frame would put it on the rope end again.
    EXPECT_TRUE(Near(head->transform().localPosition(), kHeadRest));
}

}  // namespace
