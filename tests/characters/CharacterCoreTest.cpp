/*
 * Builds characters in a small scene, raises events on the static hub EventManager::HitEvents and
 * checks how the parts of each character answer. A hit names its victim by scene node. The victim
 * dies, ten is paid, an emoji appears, and the death and the end of looking are announced. Other
 * parts follow those events: props fall, objects are hidden, the character's own sound stops.
 * Every subscriber hears an event, so each part has to compare the argument with its own
 * character.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/SoundsData.h"
#include "characters/BodyObjects.h"
#include "characters/CharacterSounds.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/SphereCollider.h"
#include "support/CharacterFixture.h"

using engine::LogCapture;
using engine::LogLevel;
using engine::Vec3;

namespace {

// Records what the death of a character announces on the hub, in order.
class DeathLog : public engine::Behaviour {
public:
    std::vector<std::string> lines;

    // The hub is static and outlives this object, so each subscription here needs its match in
    // OnDisable, or the hub would call a destroyed log.
    void OnEnable() override {
        EventManager::HitEvents::CharacterDeath.Subscribe(this, &DeathLog::Death);
        EventManager::HitEvents::StopLookAt.Subscribe(this, &DeathLog::StopLook);
    }
    void OnDisable() override {
        EventManager::HitEvents::CharacterDeath.Unsubscribe(this, &DeathLog::Death);
        EventManager::HitEvents::StopLookAt.Unsubscribe(this, &DeathLog::StopLook);
    }
    // One test raises a death with a null ragdoll, which is logged as "death none" and not
    // dereferenced.
    void Death(engine::RagdollHandle* r) { lines.push_back("death " + (r ? r->gameObject().name : "none")); }
    void StopLook() { lines.push_back("stop look"); }
};

class CharacterCoreTest : public CharacterTest {
protected:
    CharacterCoreTest() {
        MakeScene();
        log = h.Create("DeathLog")->AddComponent<DeathLog>();
    }

    // Goes to all listening characters. The node alone decides which of them is hit.
    static void Hit(const TestCharacter& c) { EventManager::HitEvents::OnCharacterHit.Raise(c.node()); }

    // A one-second looping hum on the character's own source, as its template sets it.
    CharacterSounds* GiveSound(const TestCharacter& c) {
        // 8000 samples at 8000 per second on one channel last one second. The samples are all
        // zero, which is enough because the tests look only at the play state.
        auto table = std::make_shared<SoundsData>();
        table->audioClips.push_back(ClipData{
            ClipType::Whoosh, std::make_shared<engine::AudioClip>("Hum", 8000, 1, std::vector<int16_t>(8000))});
        CharacterSounds* sounds = nullptr;
        // Call this before the first step, as the tests do: the sound starts by itself and needs
        // its source and table by then.
        Build([&] {
            auto* source = c.root->AddComponent<engine::AudioSource>();
            source->loop = true;
            sounds = c.root->AddComponent<CharacterSounds>();
            sounds->sound = ClipType::Whoosh;
            sounds->soundData = engine::AssetRef<SoundsData>("TestSounds", table);
            sounds->source = source;
        });
        return sounds;
    }

    // A prop hanging on the character's head, as the spawner leaves it.
    engine::GameObject* HangProp(const TestCharacter& c, const char* name, bool withCollider) {
        // Hangs from the head bone of the ragdoll, so the tests call this after a first step, when
        // the ragdoll has been built.
        engine::GameObject* prop = h.Create(name, c.ragdoll->GetSourceBone(engine::BoneId::Head));
        prop->transform().SetLocalPosition({0.5f, 0.3f, 0});  // clear of the body
        if (withCollider) {
            auto* collider = prop->AddComponent<engine::SphereCollider>();
            collider->SetRadius(0.1f);
            // The collider is off while the prop is worn. The death is what turns it on, and its
            // presence decides whether the prop falls at all.
            collider->SetEnabled(false);
        }
        c.objects->detachables.emplace_back(prop);
        return prop;
    }

    DeathLog* log = nullptr;
};

TEST_F(CharacterCoreTest, AHitKillsOncePaysTenAndShowsOneEmojiAboveTheCharacter) {
    TestCharacter guy = MakeCharacter("Guy", {2, 0, 5});
    h.Step();
    ASSERT_TRUE(guy.ragdoll->isBuilt());

    Hit(guy);
    EXPECT_TRUE(guy.dead());
    // The stored total and the label must both show the ten straight after the hit, with no frame
    // stepped.
    EXPECT_EQ(UserPrefs::totalCash(), 10);
    EXPECT_EQ(cash->_cashTxt->text(), "10");
    // The order counts: the death is announced first, then the end of looking.
    EXPECT_EQ(log->lines, (std::vector<std::string>{"death Guy", "stop look"}));
    const auto playing = PlayingEmojis();
    ASSERT_EQ(playing.size(), 1u);
    // The character stands at (2, 0, 5), so the emoji belongs three units above it, at (2, 3, 5).
    EXPECT_TRUE(Vec3::ApproxEqual(h.world().Find(playing[0].c_str())->transform().position(), {2, 3, 5}));

    Hit(guy);
    EXPECT_EQ(UserPrefs::totalCash(), 10) << "a second hit on the dead pays nothing";
    EXPECT_EQ(log->lines.size(), 2u) << "and announces nothing";
}

TEST_F(CharacterCoreTest, AHitNamingAnotherCharacterLeavesThisOneUntouched) {
    TestCharacter guy = MakeCharacter("Guy", {0, 0, 0});
    TestCharacter other = MakeCharacter("Other", {3, 0, 0});
    CharacterSounds* sounds = GiveSound(guy);
    h.Step();
    ASSERT_TRUE(sounds->source->isPlaying());

    // Guy hears this hit too. His state, his hit flag and his sound must stay as they were, while
    // Other dies.
    Hit(other);
    EXPECT_EQ(guy.states->currentState, CharacterState::Active);
    EXPECT_FALSE(guy.collisions->isHitted);
    EXPECT_TRUE(sounds->source->isPlaying());
    EXPECT_TRUE(other.dead());
    EXPECT_TRUE(other.collisions->isHitted);

    Hit(guy);
    EXPECT_TRUE(guy.collisions->isHitted);
    EXPECT_FALSE(sounds->source->isPlaying()) << "its own hit stops its sound";
}

TEST_F(CharacterCoreTest, AFrozenCharacterKilledByAHitPaysButTheFreezingPathPaysNothing) {
    TestCharacter hitOne = MakeCharacter("HitOne", {0, 0, 0});
    TestCharacter shattered = MakeCharacter("Shattered", {3, 0, 0});
    h.Step();
    // Being frozen does not protect from a hit: it still kills and pays like a hit on an active
    // character.
    hitOne.states->SetCharacterState(CharacterState::Frozen);
    shattered.states->SetCharacterState(CharacterState::Frozen);

    Hit(hitOne);
    EXPECT_TRUE(hitOne.dead());
    EXPECT_EQ(UserPrefs::totalCash(), 10);
    EXPECT_EQ(PlayingEmojis().size(), 1u);

    // Stops the first character's emoji, so that one seen playing later could only come from the
    // second.
    for (const Emoji& e : emojis->emojis) e.particle->Stop(true, true);
    // The freezing path writes the state itself and announces the death; then a weapon's hit
    // finds the character already dead.
    shattered.states->currentState = CharacterState::Dead;
    // Announcing a death pays nothing by itself, since the money is tied to the hit that kills.
    // The total therefore stays at the first character's ten.
    EventManager::HitEvents::CharacterDeath.Raise(shattered.ragdoll);
    Hit(shattered);
    EXPECT_EQ(UserPrefs::totalCash(), 10);
    EXPECT_TRUE(PlayingEmojis().empty());
}

TEST_F(CharacterCoreTest, ADeathWithoutTheSceneSingletonsStillKillsAndSaysWhatIsMissing) {
    TestCharacter guy = MakeCharacter("Guy", {0, 0, 0});
    h.Step();
    engine::Destroy(&cash->gameObject());
    engine::Destroy(&emojis->gameObject());
    // Completes the two removals, so the hit finds neither singleton.
    h.Step();
    LogCapture capture;
    Hit(guy);
    EXPECT_TRUE(guy.dead());
    EXPECT_TRUE(capture.Contains("no CashManager"));
    EXPECT_TRUE(capture.Contains("no EmojisManager"));
    // Missing singletons are reported below error level, and the kill goes through without them.
    EXPECT_EQ(capture.Count(LogLevel::Error), 0);
}

// ---- reaction layer ----

TEST_F(CharacterCoreTest, ALookAtRaisesTheReactionLayerOfEveryLivingCharacterNotOfTheDead) {
    TestCharacter a = MakeCharacter("A", {0, 0, 0});
    TestCharacter b = MakeCharacter("B", {3, 0, 0});
    TestCharacter dead = MakeCharacter("Dead", {6, 0, 0});
    h.Step();
    // The index is used for the weights below, so a negative one, meaning no such layer, has to
    // stop the test here.
    ASSERT_GE(a.anims->reactionLayer, 0);
    // Writes only the state and raises no death event, so the check depends on the state being
    // read when the look arrives.
    dead.states->currentState = CharacterState::Dead;

    // Names A's node, yet B reacts as well: a look is for all living characters, unlike a hit.
    EventManager::HitEvents::LookAt.Raise(a.node(), 2);
    const int layer = a.anims->reactionLayer;
    EXPECT_FLOAT_EQ(a.animator->GetLayerWeight(layer), 1);
    EXPECT_FLOAT_EQ(b.animator->GetLayerWeight(layer), 1);
    EXPECT_FLOAT_EQ(dead.animator->GetLayerWeight(layer), 0);
}

TEST_F(CharacterCoreTest, ABurstOfReactionsFadesOneAndAHalfSecondsAfterItsFirstAndStaysDown) {
    TestCharacter a = MakeCharacter("A", {0, 0, 0});
    h.Step();
    const int layer = a.anims->reactionLayer;
    const auto weight = [&] { return a.animator->GetLayerWeight(layer); };

    EventManager::HitEvents::LookAt.Raise(a.node(), 2);
    // The reactions come at 0 and 1.0 s. The weight is then read at 1.45 s (still 1), 1.55 s
    // (falling), 1.75 s (0) and 3.75 s (still 0).
    h.StepSeconds(1.0f);
    EventManager::HitEvents::LookAt.Raise(a.node(), 2);
    h.StepSeconds(0.45f);
    EXPECT_FLOAT_EQ(weight(), 1) << "still up just before 1.5 s from the first";
    h.StepSeconds(0.1f);
    EXPECT_LT(weight(), 1) << "fading by 1.55 s";
    h.StepSeconds(0.2f);
    EXPECT_FLOAT_EQ(weight(), 0);
    // A reset belonging to the second reaction would be due at 2.5 s, inside this wait.
    h.StepSeconds(2.0f);
    EXPECT_FLOAT_EQ(weight(), 0) << "the second reaction's reset was cancelled";
    EXPECT_FALSE(a.anims->IsInvoking(&CharacterAnims::ResetAnim));
}

// ---- objects and props ----

TEST_F(CharacterCoreTest, AtDeathADetachableWithAColliderFallsBesideTheBodyAndOneWithoutStays) {
    engine::GameObject* level = h.Create("Level");
    TestCharacter guy = MakeCharacter("Guy", {0, 0, 0});
    // Gives the character a parent, so the test can tell a prop moved beside the body from one
    // moved to the top of the scene.
    guy.node()->SetParent(&level->transform());
    MakeGround();
    h.Step();
    engine::GameObject* hat = HangProp(guy, "Hat", true);
    engine::GameObject* badge = HangProp(guy, "Badge", false);
    engine::SceneNode* head = badge->transform().parent();
    const Vec3 hatStart = hat->transform().position();

    Hit(guy);
    // The list is emptied completely, even though the badge stays where it was. No frame has been
    // stepped, so all of this happens during the hit.
    EXPECT_TRUE(guy.objects->detachables.empty());
    EXPECT_EQ(hat->transform().parent(), &level->transform()) << "beside the body, under the character's parent";
    EXPECT_TRUE(Vec3::ApproxEqual(hat->transform().position(), hatStart)) << "keeping its world place";
    ASSERT_NE(hat->GetComponent<engine::Rigidbody>(), nullptr);
    EXPECT_TRUE(hat->GetComponent<engine::Collider>()->enabled());
    EXPECT_EQ(badge->transform().parent(), head) << "no collider: it stays on the body";
    EXPECT_EQ(badge->GetComponent<engine::Rigidbody>(), nullptr);

    // Free fall over 0.3 s at normal gravity covers about 0.44 m, well past the 0.2 m asked for.
    h.StepSeconds(0.3f);
    EXPECT_LT(hat->transform().position().y, hatStart.y - 0.2f) << "it falls under gravity";
}

TEST_F(CharacterCoreTest, AGrabHidesTheObjectsAndTheLaterDeathHidesThemAgainAndDropsTheProps) {
    TestCharacter guy = MakeCharacter("Guy", {0, 0, 0});
    TestCharacter other = MakeCharacter("Other", {3, 0, 0});
    engine::GameObject* phone = h.Create("Phone", guy.node());
    guy.objects->objectsToDisable.emplace_back(phone);
    h.Step();
    engine::GameObject* hat = HangProp(guy, "Hat", true);

    // The grab names Other's ragdoll, so Guy's phone must stay visible.
    EventManager::HitEvents::CharacterDragged.Raise(other.ragdoll);
    EXPECT_TRUE(phone->activeSelf()) << "another character's grab";
    EventManager::HitEvents::CharacterDragged.Raise(guy.ragdoll);
    EXPECT_FALSE(phone->activeSelf());
    EXPECT_EQ(guy.objects->detachables.size(), 1u) << "a grab drops nothing";

    // Death hides the objects a second time, which must not bring the phone back, and it alone
    // drops the props.
    Hit(guy);
    EXPECT_FALSE(phone->activeSelf());
    EXPECT_TRUE(guy.objects->detachables.empty());
    EXPECT_NE(hat->GetComponent<engine::Rigidbody>(), nullptr);
}

TEST_F(CharacterCoreTest, ObjectsWithoutARagdollSetAnswerNoDeath) {
    TestCharacter guy = MakeCharacter("Guy", {0, 0, 0});
    engine::GameObject* phone = h.Create("Phone", guy.node());
    guy.objects->objectsToDisable.emplace_back(phone);
    // Set before the first step, so the component has no ragdoll from its first frame on.
    guy.objects->ragdoll = nullptr;
    h.Step();
    // A null argument equals the missing ragdoll, so comparing the two alone would hide the phone.
    // A component without a ragdoll has to ignore deaths altogether.
    EventManager::HitEvents::CharacterDeath.Raise(nullptr);
    EventManager::HitEvents::CharacterDeath.Raise(guy.ragdoll);
    EXPECT_TRUE(phone->activeSelf());
}

TEST_F(CharacterCoreTest, PropPositionsAreSetPositionThenAnglesThenScale) {
    BodyObjects record;
    // Three different values, so a swapped axis would show. The cap hangs under a holder because
    // the record is applied to local values.
    record.objPos = {0.1f, 0.2f, 0.3f};
    record.objRot = {0, 90, 0};
    record.objScale = {2, 2, 2};
    engine::GameObject* holder = h.Create("Prop");
    engine::GameObject* prop = h.Create("Cap", &holder->transform());
    record.SetPropPositions(prop->transform());
    EXPECT_TRUE(Vec3::ApproxEqual(prop->transform().localPosition(), record.objPos));
    EXPECT_TRUE(Vec3::ApproxEqual(prop->transform().localEulerAngles(), record.objRot, 1e-3f));
    EXPECT_TRUE(Vec3::ApproxEqual(prop->transform().localScale(), record.objScale));
}

// ---- the character's own sound ----

TEST_F(CharacterCoreTest, TheOwnSoundStartsBeforeTheFirstFrameAndStopsAtTheHit) {
    TestCharacter guy = MakeCharacter("Guy", {0, 0, 0});
    CharacterSounds* sounds = GiveSound(guy);
    h.Step();
    ASSERT_NE(sounds->source->clip, nullptr);
    EXPECT_EQ(sounds->source->clip->name(), "Hum");
    EXPECT_TRUE(sounds->source->isPlaying());
    // No step follows, so the sound has to stop while the event is being handled.
    Hit(guy);
    EXPECT_FALSE(sounds->source->isPlaying());
    Hit(guy);  // stopping a silent source again is harmless
    EXPECT_FALSE(sounds->source->isPlaying());
}

TEST_F(CharacterCoreTest, AnOwnSoundWithoutSourceOrTableSaysWhichOnce) {
    // The two flags say what the component is given, and the fragment is what the error must
    // mention about the part left out.
    struct Case {
        const char* name;
        bool source;
        bool table;
        const char* fragment;
    };
    for (const Case& c :
         {Case{"no source", false, true, "no source set"}, Case{"no table", true, false, "no soundData set"}}) {
        SCOPED_TRACE(c.name);
        engine::GameObject* root = h.Create("Guy");
        LogCapture capture;
        Build([&] {
            auto* sounds = root->AddComponent<CharacterSounds>();
            if (c.source) sounds->source = root->AddComponent<engine::AudioSource>();
            // This table has no rows, but with the source missing the only complaint must be about
            // the source.
            if (c.table) sounds->soundData = engine::AssetRef<SoundsData>("Empty", std::make_shared<SoundsData>());
        });
        // Two frames and still one error, so the complaint is not repeated each frame.
        h.Step(2);
        EXPECT_EQ(capture.Count(LogLevel::Error), 1);
        EXPECT_TRUE(capture.Contains(c.fragment));
    }
}

}  // namespace
