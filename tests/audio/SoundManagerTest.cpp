/*
 * Plays sounds through a SoundManager and reads back from the recording audio backend which clip
 * ran on which source, whether it looped and when it stopped. A request goes from the manager
 * through the SoundsData table, which turns a ClipType into a clip, to one of three sources:
 * music, one-shot effects or the weapon loop. Most tests build that manager in code, one loads the
 * gameplay scene, and a few look at the table alone. The music and sound switches live in
 * UserPrefs, outside the fixture, so game state is reset before and after each test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "audio/ClipSets.h"
#include "audio/SoundManager.h"
#include "audio/SoundsData.h"
#include "audio/VibrationManager.h"
#include "common/Scenes.h"
#include "common/UserPrefs.h"
#include "gamecontent/GameContent.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/Resources.h"
#include "platform/content/SceneManager.h"
#include "platform/core/World.h"
#include "platform/store/PlayerStore.h"
#include "support/FrameHarness.h"
#include "support/GameReset.h"
#include "support/TempContent.h"

using namespace engine;

namespace {

class SoundManagerTest : public ::testing::Test {
protected:
    // The harness member is built before this body runs and is destroyed after the destructor
    // body, so both resets happen while the engine still exists.
    SoundManagerTest() {
        game::test::ResetGame();
        // The registry is looked up per engine and each test gets a new harness, so the game's
        // types are registered again here, before a test loads content.
        RegisterGameContent(ComponentRegistry::Of(h.engine()));
    }
    ~SoundManagerTest() override { game::test::ResetGame(); }

    // The scene's manager as the gameplay scene has it, made in code.
    SoundManager* Make(const char* name = "SoundManager") {
        // The object name matters: the takeover test finds managers by it, and the missing-clip
        // error quotes it.
        GameObject* root = h.Create(name);
        // The child's name is the key that ClipsOn and PlaysOn search by, so renaming a child here
        // means changing the names the tests expect.
        auto source = [&](const char* child, bool loop) {
            AudioSource* s = h.Create(child, &root->transform())->AddComponent<AudioSource>();
            s->loop = loop;
            return s;
        };
        // StartMusic takes no clip, so the music source carries its clip from the start. The other
        // two sources get a clip with each request.
        AudioSource* music = source("Music", true);
        music->clip = Resources::LoadAsset<AudioClip>("audio/Music").shared();
        AudioSource* effects = source("Effects", false);
        AudioSource* weapon = source("Weapon", true);
        // The sources and the table are set only after the component has been added, so code that
        // runs during AddComponent finds them unset.
        SoundManager* manager = root->AddComponent<SoundManager>();
        manager->loopAudioSource = music;
        manager->effectsOneShotSource = effects;
        manager->weaponAudioSource = weapon;
        manager->soundsData = Resources::LoadAsset<SoundsData>("SoundsData");
        return manager;
    }

    // Needs an engine that runs on the recording backend, as the pointer is dereferenced at once.
    RecordingAudioBackend& Recorder() { return *h.engine().GetSystem<AudioSystem>().recording(); }
    // Plays that have already ended stay in the record until Clear, so the length of this list
    // counts starts, not sounds still running.
    std::vector<std::string> ClipsOn(const char* source) {
        std::vector<std::string> clips;
        for (const AudioPlayRecord& r : Recorder().PlaysOn(source)) clips.push_back(r.clip);
        return clips;
    }
    bool Playing(const Ref<AudioSource>& source) { return source->isPlaying(); }

    test::FrameHarness h;
};

TEST_F(SoundManagerTest, TheShippedTableHasAClipNamedAfterEveryNamedClipType) {
    auto table = Resources::LoadAsset<SoundsData>("SoundsData");
    ASSERT_TRUE(table);
    // Walks the enum and not the table, so a newly named ClipType fails here until the shipped
    // table has a row for it with a clip of the same name.
    for (ClipType type : EnumValues<ClipType>()) {
        auto clip = table->GetSoundClip(type);
        ASSERT_NE(clip, nullptr) << EnumName(type);
        EXPECT_EQ(clip->name(), EnumName(type));
        EXPECT_GT(clip->length(), 0.f) << EnumName(type);
    }
    // A lookup without a matching row answers null, for a negative value too.
    EXPECT_EQ(table->GetSoundClip(static_cast<ClipType>(30)), nullptr) << "unnamed values have no row";
    EXPECT_EQ(table->GetSoundClip(static_cast<ClipType>(-1)), nullptr);
}

TEST_F(SoundManagerTest, TheFirstRowOfATypeWins) {
    SoundsData table;
    // Two rows share one type but hold different clips, so the name shows which row was used:
    // Wheee for the first, Ouch for the second.
    table.audioClips = {{ClipType::Ouch, Resources::LoadAsset<AudioClip>("audio/Wheee").shared()},
                        {ClipType::Ouch, Resources::LoadAsset<AudioClip>("audio/Ouch").shared()}};
    ASSERT_NE(table.GetSoundClip(ClipType::Ouch), nullptr);
    EXPECT_EQ(table.GetSoundClip(ClipType::Ouch)->name(), "Wheee");
}

TEST_F(SoundManagerTest, TheGameplaySceneWiresTheManagerToItsThreeSourcesAndHasAVibrationManager) {
    // The capture has to exist before the load, or errors logged while the scene is read would not
    // be counted.
    LogCapture log;
    ASSERT_TRUE(SceneManager::LoadSceneNow(static_cast<int>(Scenes::Gameplay)));
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << (log.Entries().empty() ? "" : log.Entries()[0].message);
    SoundManager* sound = SoundManager::Instance;
    ASSERT_NE(sound, nullptr);
    ASSERT_TRUE(sound->loopAudioSource && sound->effectsOneShotSource && sound->weaponAudioSource && sound->soundsData);
    ASSERT_NE(sound->loopAudioSource->clip, nullptr);
    EXPECT_EQ(sound->loopAudioSource->clip->name(), "Music");
    EXPECT_TRUE(sound->loopAudioSource->loop);
    EXPECT_TRUE(sound->weaponAudioSource->loop) << "weapon sounds are loops";
    EXPECT_FALSE(sound->effectsOneShotSource->loop);
    EXPECT_NE(VibrationManager::Instance, nullptr);

    // The lists below must hold exactly one clip each, so this also fails if loading the scene had
    // already started the music. The source names are the scene's own and differ from those in
    // Make.
    sound->StartMusic();
    sound->PlaySoundOneShot(ClipType::UI_Click, 1);
    EXPECT_EQ(ClipsOn("LoopAudioSource"), std::vector<std::string>{"Music"});
    EXPECT_EQ(ClipsOn("EffectsOneShotSource"), std::vector<std::string>{"UI_Click"});
}

// Each operation that reads a switch, with where it plays and what.
struct SwitchCase {
    const char* name;
    bool music;  // the music switch gates it, else the sound switch
    std::function<void(SoundManager&)> call;
    // Name of the child object in Make that must carry the sound. The clip below is the only one
    // expected there.
    const char* source;
    const char* clip;
};

TEST_F(SoundManagerTest, EverySoundFollowsTheStoredSwitchAtTheCallItself) {
    // The random calls get sets with a single member, so the draw has one possible result and the
    // expected clip is fixed.
    const std::vector<SwitchCase> cases = {
        {"PlaySoundOneShot(type)", false, [](SoundManager& m) { m.PlaySoundOneShot(ClipType::Whoosh, 1); }, "Effects",
         "Whoosh"},
        {"PlaySoundOneShot(clip)", false,
         [](SoundManager& m) { m.PlaySoundOneShot(m.soundsData->GetSoundClip(ClipType::Ouch), 1); }, "Effects", "Ouch"},
        {"PlaySound(type)", false, [](SoundManager& m) { m.PlaySound(ClipType::Ice_Loop, 1); }, "Weapon", "Ice_Loop"},
        {"PlaySound(clip)", false,
         [](SoundManager& m) { m.PlaySound(m.soundsData->GetSoundClip(ClipType::ElectricLoop), 1); }, "Weapon",
         "ElectricLoop"},
        {"PlayRandomSound", false, [](SoundManager& m) { m.PlayRandomSound(std::vector<ClipType>{ClipType::Hit2}); },
         "Effects", "Hit2"},
        {"PlayRandomReactionSound", false,
         [](SoundManager& m) { m.PlayRandomReactionSound(std::vector<ClipType>{ClipType::Wheee}); }, "Effects",
         "Wheee"},
        {"StartMusic", true, [](SoundManager& m) { m.StartMusic(); }, "Music", "Music"},
    };
    SoundManager* manager = Make();
    for (const SwitchCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Earlier cases leave their plays in the record, and the check for silence must count this
        // case alone.
        Recorder().Clear();
        auto set = [&](bool on) { c.music ? UserPrefs::SetisMusic(on) : UserPrefs::SetisSound(on); };
        set(false);
        c.call(*manager);
        EXPECT_TRUE(Recorder().Plays().empty()) << "switched off: nothing plays";
        set(true);
        c.call(*manager);
        EXPECT_EQ(ClipsOn(c.source), std::vector<std::string>{c.clip}) << "switched on: the same manager plays";
        // Ends whatever the case started, so the next one begins silent. Music needs this most,
        // since StartMusic does nothing while it is already playing. Both loops are named because
        // StopSpecificSound acts only on the clip it is given.
        manager->StopMusic();
        manager->StopSpecificSound(ClipType::Ice_Loop);
        manager->StopSpecificSound(ClipType::ElectricLoop);
    }
    // The other switch does not gate it: music off leaves effects on and the other way round.
    Recorder().Clear();
    // Each case ended with its switch on, so both are on here. Hit1 plays with music off, then
    // Music plays with sound off, which makes two. If one switch gated both kinds, a play would be
    // missing.
    UserPrefs::SetisMusic(false);
    manager->PlaySoundOneShot(ClipType::Hit1, 1);
    UserPrefs::SetisMusic(true);
    UserPrefs::SetisSound(false);
    manager->StartMusic();
    EXPECT_EQ(Recorder().Plays().size(), 2u);
}

TEST_F(SoundManagerTest, WithSoundOffStopSoundLeavesAWeaponLoopPlaying) {
    SoundManager* manager = Make();
    manager->PlaySound(ClipType::Ice_Loop, 1);
    UserPrefs::SetisSound(false);
    // StopSound obeys the sound switch as well, so with sound off it leaves the loop alone. The
    // 120 frames show that no delayed stop follows.
    manager->StopSound();
    h.Step(120);
    EXPECT_TRUE(Playing(manager->weaponAudioSource)) << "the loop outlives the switch";
    UserPrefs::SetisSound(true);
    manager->StopSound();
    EXPECT_FALSE(Playing(manager->weaponAudioSource));
}

TEST_F(SoundManagerTest, StopMusicIgnoresTheSwitchAndStartMusicNeverRestarts) {
    SoundManager* manager = Make();
    manager->StartMusic();
    h.Step(10);
    manager->StartMusic();
    EXPECT_EQ(ClipsOn("Music").size(), 1u) << "already playing: not started again";
    manager->StopMusic();
    EXPECT_FALSE(Playing(manager->loopAudioSource)) << "stopped with music on";
    // A start after a stop does count. The first start and this one give the two plays expected at
    // the end, and the repeated call in between adds none.
    manager->StartMusic();
    UserPrefs::SetisMusic(false);
    manager->StopMusic();
    EXPECT_FALSE(Playing(manager->loopAudioSource)) << "stopped with music off";
    EXPECT_EQ(ClipsOn("Music").size(), 2u);
}

TEST_F(SoundManagerTest, PlaySoundReplacesTheWeaponSoundAndOneShotsInterruptNothing) {
    SoundManager* manager = Make();
    manager->PlaySound(ClipType::Ice_Loop, 1);
    manager->PlaySoundOneShot(ClipType::Ice_hit, 1);
    manager->PlaySoundOneShot(ClipType::Ice_hit, 1);
    EXPECT_EQ(Recorder().PlayingCount(), 3) << "one-shots overlap each other and the loop";
    manager->PlaySound(ClipType::ElectricLoop, 1);
    // Plays come in starting order: entry 0 is Ice_Loop, which must have a stop time, and entry 1
    // is ElectricLoop.
    const auto weapon = Recorder().PlaysOn("Weapon");
    ASSERT_EQ(weapon.size(), 2u);
    EXPECT_TRUE(weapon[0].stopTime.has_value()) << "the first loop was replaced";
    EXPECT_TRUE(weapon[1].loop);
    EXPECT_EQ(manager->weaponAudioSource->clip->name(), "ElectricLoop");
    // No frame is stepped in this test, so a stop time on a one-shot would mean that changing the
    // weapon sound had cut it off.
    for (const AudioPlayRecord& r : Recorder().PlaysOn("Effects")) EXPECT_FALSE(r.stopTime.has_value());
}

TEST_F(SoundManagerTest, StopSpecificSoundStopsOnlyItsOwnClipWhateverTheSwitch) {
    SoundManager* manager = Make();
    manager->PlaySound(ClipType::Ice_Loop, 1);
    manager->StopSpecificSound(ClipType::ElectricLoop);
    EXPECT_TRUE(Playing(manager->weaponAudioSource)) << "another clip plays";
    // Unlike StopSound, this call must work with sound off, otherwise a loop started earlier could
    // not be ended by name.
    UserPrefs::SetisSound(false);
    manager->StopSpecificSound(ClipType::Ice_Loop);
    EXPECT_FALSE(Playing(manager->weaponAudioSource));
}

TEST_F(SoundManagerTest, ATypeWithoutARowPlaysNothingAndLeavesTheWeaponSourceSilent) {
    SoundManager* manager = Make();
    LogCapture log;
    manager->PlaySound(ClipType::Ice_Loop, 1);
    const ClipType unnamed = static_cast<ClipType>(45);
    manager->PlaySoundOneShot(unnamed, 1);
    manager->PlaySoundOneShot(unnamed, 1);
    // The missing clip still replaces the old one: the loop ends and the source's clip becomes
    // null. The one recorded play is Ice_Loop.
    manager->PlaySound(unnamed, 1);
    EXPECT_EQ(manager->weaponAudioSource->clip, nullptr);
    EXPECT_FALSE(Playing(manager->weaponAudioSource)) << "the old loop ended, nothing replaced it";
    EXPECT_EQ(Recorder().Plays().size(), 1u);
    // Three failed requests through two different methods give one line, which names the manager's
    // object, the table and the number of the type.
    EXPECT_EQ(log.Lines(LogLevel::Error),
              std::vector<std::string>{"SoundManager on 'SoundManager': the sound table SoundsData has no clip for 45"})
        << "told once, not at every hit";
}

TEST_F(SoundManagerTest, RandomSoundsDrawEveryMemberOfTheSetAndNothingFromAnEmptyOne) {
    SoundManager* manager = Make();
    manager->PlayRandomSound({});
    manager->PlayRandomReactionSound(std::span<const ClipType>());
    EXPECT_TRUE(Recorder().Plays().empty());
    // With even draws from four clips, the chance that 60 draws miss a given one is 0.75 to the
    // power 60, about 3 in 100 million, so the random choice does not make this test flaky.
    for (int i = 0; i < 60; ++i) manager->PlayRandomReactionSound(ClipSets::reactionSetA);
    std::set<std::string> heard;
    for (const std::string& clip : ClipsOn("Effects")) heard.insert(clip);
    EXPECT_EQ(heard, (std::set<std::string>{"Ouch", "Impact3", "Impact5", "Wheee"}));
    for (const AudioPlayRecord& r : Recorder().Plays()) EXPECT_TRUE(r.oneShot);
}

TEST_F(SoundManagerTest, TheFirstManagerStaysAndTheNextSceneManagerTakesOverOnceItIsGone) {
    SoundManager* first = Make("First");
    // The extra object is gone after the next step. Until then Make can still fill in its fields,
    // but the pointer must not be used later.
    SoundManager* second = Make("Second");
    EXPECT_EQ(SoundManager::Instance, first);
    h.Step();
    EXPECT_EQ(h.world().Find("Second"), nullptr) << "the second destroyed its whole object";
    (void)second;
    // Destruction is finished by the step that follows. Instance is then null, not a dangling
    // pointer, which leaves the place free for the third manager.
    Destroy(&first->gameObject());
    h.Step();
    EXPECT_EQ(SoundManager::Instance, nullptr);
    SoundManager* third = Make("Third");
    EXPECT_EQ(SoundManager::Instance, third);
}

TEST_F(SoundManagerTest, AClipThatIsNoWavOrNotInContentPlaysAsSilenceWithOneErrorEach) {
    TempContent content;
    content.Write("audio/Broken.wav", "not a wav");
    content.Write("data/Sounds.json",
                  R"({"type": "SoundsData", "audioClips": [{"clipType": "Hit1", "audioClip": "audio/Broken"}]})");
    content.Write("data/Away.json",
                  R"({"type": "SoundsData", "audioClips": [{"clipType": "Hit1", "audioClip": "../outside"}]})");
    LogCapture log;
    // A bad clip does not fail its table: both loads succeed. Broken exists but has no WAV header,
    // while Away names a path that leaves the content folder, so each reaches a different message,
    // in load order.
    EXPECT_TRUE(Resources::LoadAsset<SoundsData>("Sounds"));
    EXPECT_TRUE(Resources::LoadAsset<SoundsData>("Away"));
    EXPECT_EQ(log.Lines(LogLevel::Error),
              (std::vector<std::string>{
                  "content: audio/Broken.wav: not a WAV file (no RIFF/WAVE header); it plays as silence",
                  "content: missing asset: no sound named \"../outside\" (a .wav file under the content folder); it "
                  "plays as silence"}));
}

}  // namespace
