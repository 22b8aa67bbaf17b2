/*
 * Checks how UserPrefs keeps cash, progress, settings, weapon unlocks and consent, mostly by
 * writing through UserPrefs and reading the raw key in PlayerStore, or the other way round. Two
 * kinds of state are involved: values in the store, which outlast a run, and static fields in
 * memory, which start again from defaults. Both outlive a single test, so the fixtures reset them
 * before and after. Static accessors work without an object, while the weapon and tutorial methods
 * need a UserPrefs component made through the frame harness. Damaged values, limits and a second
 * instance are covered as well.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/Constants.h"
#include "common/EventManager.h"
#include "common/UserPrefs.h"
#include "platform/core/Ref.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/PlayerStore.h"
#include "support/FrameHarness.h"
#include "support/GameReset.h"

using engine::LogCapture;
using engine::LogLevel;
using engine::PlayerStore;

namespace {

// Gives the tests the same store UserPrefs works on, so they can check or plant raw values behind
// its back.
engine::KeyValueStore& Store() { return PlayerStore::Get(); }

class UserPrefsTest : public ::testing::Test {
protected:
    void SetUp() override { game::test::ResetGame(); }
    void TearDown() override { game::test::ResetGame(); }

    // The start-up scene's object, as the engine makes it.
    UserPrefs* CreatePrefs(const char* name = "UserPrefs") { return h.Create(name)->AddComponent<UserPrefs>(); }

    // A member is built before SetUp and destroyed after TearDown, so both resets run while this
    // harness and its objects still exist.
    engine::test::FrameHarness h;
};

TEST_F(UserPrefsTest, AFreshInstallReadsTheDefaults) {
    // Adding the component is what stores the first-launch marker counted at the end of this test.
    UserPrefs* prefs = CreatePrefs();
    EXPECT_EQ(UserPrefs::LevelsPlayed(), 0);
    EXPECT_EQ(UserPrefs::totalCash(), 0);
    EXPECT_TRUE(UserPrefs::isSound());
    EXPECT_TRUE(UserPrefs::isMusic());
    // isHaptics and Haptics are two settings with separate keys, "isHaptics" and "HAPTICS", and
    // opposite defaults.
    EXPECT_FALSE(UserPrefs::isHaptics());
    EXPECT_TRUE(UserPrefs::Haptics());
    EXPECT_TRUE(prefs->isChapterTutorial());
    EXPECT_FALSE(prefs->IsShopTutorialCompleted());
    EXPECT_EQ(prefs->GetEquippedWeapon(), "CandyRope");
    // This includes CandyRope: being the default equipped weapon does not make it read as
    // unlocked.
    for (WeaponType weapon : engine::EnumValues<WeaponType>())
        EXPECT_FALSE(prefs->IsUnlockedWeapon(weapon)) << engine::EnumName(weapon);
    EXPECT_TRUE(UserPrefs::GetValue("gdpr_consent", true));

    // From here on the values are static fields in memory, not entries in the store.
    EXPECT_TRUE(UserPrefs::canShowAppOpen);
    EXPECT_TRUE(UserPrefs::canShowBanner);
    EXPECT_EQ(UserPrefs::interstitialAdAfterLvl, 3);
    EXPECT_EQ(UserPrefs::adAfterTimeNewUser, 45);
    EXPECT_EQ(UserPrefs::adAfterTimeOldUser, 30);
    EXPECT_EQ(UserPrefs::appOpenFirstLaunch, 0);
    EXPECT_TRUE(UserPrefs::isFirstLaunch);
    EXPECT_FALSE(UserPrefs::GDPRConsentStatus);
    EXPECT_EQ(UserPrefs::GDPRConsentValue, 0);

    // Reading wrote nothing: the first-launch marker is the only key a fresh run stores.
    auto* memory = dynamic_cast<engine::MemoryStore*>(&Store());
    // Count is reached through the concrete type; the assertion ends the test before a null
    // pointer could be used.
    ASSERT_NE(memory, nullptr);
    EXPECT_EQ(memory->Count(), 1);
    EXPECT_EQ(Store().GetInt("isFirstLaunch"), 0);
}

// Pairs a store key with the getter that reads it. The std::function lets static getters and those
// needing an instance share one table.
struct StoredBoolCase {
    const char* key;
    std::function<bool()> read;
};

TEST_F(UserPrefsTest, AStoredBooleanReadsTrueOnlyForExactlyOne) {
    UserPrefs* prefs = CreatePrefs();
    const std::vector<StoredBoolCase> cases = {
        {"isSound", [] { return UserPrefs::isSound(); }},
        {"isMusic", [] { return UserPrefs::isMusic(); }},
        {"isHaptics", [] { return UserPrefs::isHaptics(); }},
        {"HAPTICS", [] { return UserPrefs::Haptics(); }},
        {"isChapterTutorial", [prefs] { return prefs->isChapterTutorial(); }},
        {"isShopTutDone", [prefs] { return prefs->IsShopTutorialCompleted(); }},
        {"weaponUnlockPunch", [prefs] { return prefs->IsUnlockedWeapon(WeaponType::Punch); }},
        {"gdpr_consent", [] { return UserPrefs::GetValue("gdpr_consent", true); }},
    };
    // 2 and -1 tell a comparison with 1 from a plain non-zero test. They read false even for
    // settings whose default is true, such as isSound, so an odd number does not fall back to the
    // default.
    const std::vector<std::pair<int32_t, bool>> stored = {{1, true}, {0, false}, {2, false}, {-1, false}};
    for (const StoredBoolCase& c : cases) {
        for (const auto& [value, expected] : stored) {
            Store().SetInt(c.key, value);
            EXPECT_EQ(c.read(), expected) << c.key << " stored as " << value;
        }
    }
}

TEST_F(UserPrefsTest, SettersWriteThroughAndGettersReadTheStoreEveryTime) {
    UserPrefs* prefs = CreatePrefs();
    // Each value differs from its default, so a setter that did nothing would be noticed below.
    UserPrefs::SetLevelsPlayed(4);
    UserPrefs::SettotalCash(20);
    UserPrefs::SetisSound(false);
    UserPrefs::SetisMusic(false);
    UserPrefs::SetisHaptics(true);
    UserPrefs::SetHaptics(false);
    prefs->SetisChapterTutorial(false);
    prefs->SetShopTutorialCompletion();
    prefs->SetUnlockedWeapon(WeaponType::Punch);
    prefs->SetEquippedWeapon(WeaponType::Whip);

    // Booleans are kept as the integers 1 and 0, and the equipped weapon as its name in text.
    EXPECT_EQ(Store().GetInt("levelsPlayed"), 4);
    EXPECT_EQ(Store().GetInt("cash"), 20);
    EXPECT_EQ(Store().GetInt("isSound"), 0);
    EXPECT_EQ(Store().GetInt("isMusic"), 0);
    EXPECT_EQ(Store().GetInt("isHaptics"), 1);
    EXPECT_EQ(Store().GetInt("HAPTICS"), 0);
    EXPECT_EQ(Store().GetInt("isChapterTutorial"), 0);
    EXPECT_EQ(Store().GetInt(MYGAME::Constants::SHOP_TUTORIAL_KEY), 1);
    EXPECT_EQ(Store().GetInt("weaponUnlockPunch"), 1);
    EXPECT_EQ(Store().GetString("weaponEquipped"), "Whip");

    // Another writer changes the store: the next read sees it.
    Store().SetInt("cash", 77);
    Store().SetInt("levelsPlayed", 9);
    EXPECT_EQ(UserPrefs::totalCash(), 77);
    EXPECT_EQ(UserPrefs::LevelsPlayed(), 9);
}

TEST_F(UserPrefsTest, EquippingDoesNotUnlockAndUnlockingDoesNotEquip) {
    UserPrefs* prefs = CreatePrefs();
    // The weapon is still locked here; equipping does not check for an unlock.
    prefs->SetEquippedWeapon(WeaponType::FreezingHand);
    EXPECT_FALSE(prefs->IsUnlockedWeapon(WeaponType::FreezingHand));

    prefs->SetUnlockedWeapon(WeaponType::Plunger);
    EXPECT_TRUE(prefs->IsUnlockedWeapon(WeaponType::Plunger));
    EXPECT_EQ(prefs->GetEquippedWeapon(), "FreezingHand");
    EXPECT_FALSE(prefs->IsUnlockedWeapon(WeaponType::CandyRope)) << "one unlock does not unlock others";
}

// The enumerator name is part of the saved key and is the saved equipped value, so renaming one
// would cut players off from what they stored under the old name.
TEST_F(UserPrefsTest, WeaponKeysUseTheExactEnumeratorNames) {
    UserPrefs* prefs = CreatePrefs();
    for (WeaponType weapon : engine::EnumValues<WeaponType>()) {
        const std::string name = engine::EnumName(weapon);
        prefs->SetUnlockedWeapon(weapon);
        EXPECT_EQ(Store().GetInt("weaponUnlock" + name), 1) << name;
        prefs->SetEquippedWeapon(weapon);
        EXPECT_EQ(prefs->GetEquippedWeapon(), name);
    }
    // The loop takes its expected names from EnumName itself and would follow a rename. The
    // literal name and the two numbers below are fixed by hand so that such a change fails.
    EXPECT_EQ(engine::EnumName(WeaponType::CandyRope), "CandyRope");
    EXPECT_EQ(static_cast<int>(WeaponType::None), 5);
    EXPECT_EQ(static_cast<int>(WeaponType::Plunger), 9);
}

TEST_F(UserPrefsTest, AValueThatIsNoWeaponLogsAndWritesNothing) {
    UserPrefs* prefs = CreatePrefs();
    // Gives the rejected write an earlier choice that it must leave in place.
    prefs->SetEquippedWeapon(WeaponType::Whip);
    LogCapture capture;
    // 4 has no enumerator, so there is no name from which to build a key or an equipped value.
    const auto unnamed = static_cast<WeaponType>(4);
    prefs->SetUnlockedWeapon(unnamed);
    prefs->SetEquippedWeapon(unnamed);
    EXPECT_FALSE(prefs->IsUnlockedWeapon(unnamed));
    // One error for each of the three calls, the read included.
    EXPECT_EQ(capture.Count(LogLevel::Error), 3);
    EXPECT_TRUE(capture.Contains("4 is no WeaponType value"));
    // This is the key that would appear if the number were used in place of a name.
    EXPECT_FALSE(Store().HasKey("weaponUnlock4"));
    EXPECT_EQ(prefs->GetEquippedWeapon(), "Whip");
}

// One call of SetGDPRConsent with the status before and after it; the status before matters
// because some values leave it alone.
struct ConsentCase {
    bool statusBefore;
    int value;
    bool statusAfter;
};

TEST_F(UserPrefsTest, SetGDPRConsentKeepsTheValueAndSetsTheStatusOnlyForZeroToThree) {
    // 0 and 2 clear the status, 1 and 3 set it, and each of those rows starts from the opposite
    // status so the change shows. 5 is tried from both statuses to prove it keeps either one, and
    // -1 and 4 lie just outside the range.
    const std::vector<ConsentCase> cases = {
        {true, 0, false},  {false, 1, true}, {true, 2, false}, {false, 3, true},
        {false, 5, false}, {true, 5, true},  {true, -1, true}, {false, 4, false},
    };
    for (const ConsentCase& c : cases) {
        UserPrefs::GDPRConsentStatus = c.statusBefore;
        UserPrefs::SetGDPRConsent(c.value);
        EXPECT_EQ(UserPrefs::GDPRConsentValue, c.value);
        EXPECT_EQ(UserPrefs::GDPRConsentStatus, c.statusAfter) << "from " << c.statusBefore << " with " << c.value;
    }
}

TEST_F(UserPrefsTest, TheFirstLaunchMarkerHoldsForTheFirstRunOnly) {
    {
        // Each run has its own harness in its own block, so the first world is gone before the
        // second begins.
        engine::test::FrameHarness firstRun;
        firstRun.Create("UserPrefs")->AddComponent<UserPrefs>();
        firstRun.Step();
        // The stored marker is already 0 while the flag in memory stays true: the marker speaks to
        // the next run, the flag to this one.
        EXPECT_TRUE(UserPrefs::isFirstLaunch);
        EXPECT_EQ(Store().GetInt("isFirstLaunch"), 0);
    }
    UserPrefs::ResetInMemoryDefaults();  // a new process; the store is the same
    {
        engine::test::FrameHarness secondRun;
        secondRun.Create("UserPrefs")->AddComponent<UserPrefs>();
        // No step is needed first, as the flag is settled by the time AddComponent returns.
        EXPECT_FALSE(UserPrefs::isFirstLaunch);
        EXPECT_EQ(Store().GetInt("isFirstLaunch"), 0);
    }
}

TEST_F(UserPrefsTest, ASecondInstanceDestroysItsOwnObjectAndTheFirstSurvivesSceneChanges) {
    UserPrefs* first = CreatePrefs("First");
    h.Step();
    ASSERT_EQ(UserPrefs::Instance, first);

    engine::GameObject* secondObject = h.Create("Second");
    secondObject->AddComponent<UserPrefs>();
    // The Ref reads null once its object is destroyed, where the raw pointer would dangle.
    engine::Ref<engine::GameObject> second(secondObject);
    h.Step();
    EXPECT_EQ(second.get(), nullptr) << "the second instance's object is gone";
    EXPECT_EQ(UserPrefs::Instance, first);
    // The store holds 0 by now, so a second instance that read the marker would turn this flag
    // false.
    EXPECT_TRUE(UserPrefs::isFirstLaunch) << "the second instance does not consume the marker again";

    engine::Ref<UserPrefs> kept(first);
    // Removes the objects that belong to the scene; the first instance remains because it is
    // marked persistent.
    h.world().DestroySceneObjectsNow();
    ASSERT_NE(kept.get(), nullptr) << "a scene change keeps it";
    EXPECT_TRUE(h.world().IsPersistent(first->gameObject()));
    EXPECT_EQ(UserPrefs::Instance, first);

    h.world().Destroy(&first->gameObject());
    // The destroyed object is expected to be gone, and Instance cleared, after this step.
    h.Step();
    EXPECT_EQ(UserPrefs::Instance, nullptr) << "a destroyed instance does not stay registered";
}

TEST_F(UserPrefsTest, PassThroughAccessorsKeepEachType) {
    UserPrefs::SetValue("gdpr_consent", false);
    UserPrefs::SetValue("someInt", 12);
    UserPrefs::SetValue("someFloat", 0.25f);
    // A string literal converts to bool more readily than to std::string in overload resolution,
    // so this checks that it is still kept as text.
    UserPrefs::SetValue("someText", "hello");
    UserPrefs::SetValue("otherText", std::string("world"));

    EXPECT_EQ(Store().GetInt("gdpr_consent"), 0);
    // The default passed is the opposite of the stored value, so the answer can only come from the
    // store. The reads below likewise use defaults that differ.
    EXPECT_FALSE(UserPrefs::GetValue("gdpr_consent", true));
    UserPrefs::SetValue("gdpr_consent", true);
    EXPECT_EQ(Store().GetInt("gdpr_consent"), 1);
    EXPECT_EQ(UserPrefs::GetValue("someInt", 0), 12);
    // 0.25 has an exact binary form, so plain equality is enough.
    EXPECT_EQ(UserPrefs::GetValue("someFloat", 1.0f), 0.25f);
    EXPECT_EQ(UserPrefs::GetValue("someText", ""), "hello");
    EXPECT_EQ(UserPrefs::GetValue("otherText", std::string()), "world");

    EXPECT_EQ(UserPrefs::GetValue("missingInt", 7), 7);
    EXPECT_EQ(UserPrefs::GetValue("missingFloat", 1.5f), 1.5f);
    EXPECT_EQ(UserPrefs::GetValue("missingText", "none"), "none");
    // Asking for the same absent key with both defaults shows that the default is returned and not
    // stored by the first read.
    EXPECT_TRUE(UserPrefs::GetValue("missingBool", true));
    EXPECT_FALSE(UserPrefs::GetValue("missingBool", false));
}

TEST_F(UserPrefsTest, AStoredValueOfAnotherTypeReadsTheDefaultWithOneErrorAndIsKept) {
    UserPrefs* prefs = CreatePrefs();
    // The types are swapped on purpose: text under a number's key, then a number under a text key.
    Store().SetString("cash", "lots");
    Store().SetInt("weaponEquipped", 6);
    LogCapture capture;
    // Three rounds of two reads make six bad reads, yet only two errors may be logged.
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(UserPrefs::totalCash(), 0);
        EXPECT_EQ(prefs->GetEquippedWeapon(), "CandyRope");
    }
    EXPECT_EQ(capture.Count(LogLevel::Error), 2) << "one line per bad key, not per read";
    EXPECT_TRUE(capture.Contains("\"cash\""));
    EXPECT_TRUE(capture.Contains("\"weaponEquipped\""));
    // The reads must not replace the bad value with the default.
    EXPECT_EQ(Store().GetString("cash"), "lots");
    EXPECT_EQ(Store().GetInt("weaponEquipped"), 6);
}

}  // namespace

namespace {

struct StoredCount {
    const char* key;
    int32_t stored;
    int expected;  // what the game reads
    bool damaged;  // read as damaged: one error
};

// Needs no harness because the two counts are read through static getters. The store and the
// fields in memory are reset around each row, so an error already logged for a key does not
// silence the next row.
class UserPrefsStoredCount : public ::testing::TestWithParam<StoredCount> {
protected:
    void SetUp() override {
        PlayerStore::Reset();
        UserPrefs::ResetInMemoryDefaults();
    }
    void TearDown() override {
        UserPrefs::ResetInMemoryDefaults();
        PlayerStore::Reset();
    }
};

// Chooses the getter for a row's key; anything but "levelsPlayed" reads the cash, so a row with a
// new key needs a branch here.
int Read(std::string_view key) { return key == "levelsPlayed" ? UserPrefs::LevelsPlayed() : UserPrefs::totalCash(); }

}  // namespace

// A count no play can reach (edited, or damaged on disk) is not shown as "level -4".
TEST_P(UserPrefsStoredCount, ReadsAsStoredOrAsDamagedWithOneError) {
    Store().SetInt(GetParam().key, GetParam().stored);
    LogCapture capture;
    EXPECT_EQ(Read(GetParam().key), GetParam().expected);
    // The second read must give the same number without logging a second error.
    EXPECT_EQ(Read(GetParam().key), GetParam().expected);
    ASSERT_EQ(capture.Count(LogLevel::Error), GetParam().damaged ? 1 : 0);
    if (GetParam().damaged) {
        EXPECT_TRUE(capture.Contains(GetParam().key));
    }
}

// The limit itself is still accepted, while negative counts and 2147483647, the largest 32-bit
// value, read as 0 with an error.
INSTANTIATE_TEST_SUITE_P(
    Table, UserPrefsStoredCount,
    ::testing::Values(StoredCount{"levelsPlayed", 41, 41, false},
                      StoredCount{"levelsPlayed", UserPrefs::kMaxLevelsPlayed, UserPrefs::kMaxLevelsPlayed, false},
                      StoredCount{"levelsPlayed", -5, 0, true}, StoredCount{"levelsPlayed", 2147483647, 0, true},
                      StoredCount{"cash", 350, 350, false}, StoredCount{"cash", -1, 0, true},
                      StoredCount{"cash", 2147483647, 0, true}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so the sign is spelled out:
        // levelsPlayed with -5 becomes levelsPlayed_minus5. Widening to 64 bits lets abs handle
        // even the lowest 32-bit value.
        return std::string(info.param.key) + "_" + (info.param.stored < 0 ? "minus" : "") +
               std::to_string(std::abs(static_cast<int64_t>(info.param.stored)));
    });

// Sums on the largest counts the game keeps stay within them rather than wrapping.
TEST_F(UserPrefsTest, CountsSaturateAtTheirLimits) {
    // Leaves room for only 5 more, so the next addition would overflow a 32-bit sum if it were not
    // limited.
    UserPrefs::SettotalCash(UserPrefs::kMaxCash - 5);
    UserPrefs::AddCash(2147483647);
    EXPECT_EQ(UserPrefs::totalCash(), UserPrefs::kMaxCash);
    // Taking away more than the balance stops at 0, not at a negative count that would later read
    // as damaged.
    UserPrefs::AddCash(-2147483647);
    EXPECT_EQ(UserPrefs::totalCash(), 0);
    UserPrefs::SetLevelsPlayed(UserPrefs::kMaxLevelsPlayed);
    // One past the limit goes through the setter, which must hold the count at the limit.
    UserPrefs::SetLevelsPlayed(UserPrefs::LevelsPlayed() + 1);
    EXPECT_EQ(UserPrefs::LevelsPlayed(), UserPrefs::kMaxLevelsPlayed);
}
