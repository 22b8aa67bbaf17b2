/*
 * Checks how WeaponsManager turns the weapon name in the player store into a set of active scene
 * objects. A test creates named objects, builds a manager over a table that maps weapon types to
 * them, and steps the rig so that the manager applies the stored weapon. Later switches go through
 * EventManager::OnWeaponSelect, which makes the manager read the store again. The order therefore
 * matters: the store is written before the first step or before the event is raised. Results are
 * compared as a comma-separated string of the active objects' names.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/GameFlowFixture.h"
#include "weapons/WeaponsManager.h"

using namespace engine;

namespace {

// A rig with the weapon table of the shipped rope weapons plus a whip, each a group of one or
// two objects, and a manager over it.
class WeaponManagerTest : public GameFlowTest {
protected:
    WeaponManagerTest() { Prefs(); }

    // Remembers the object in groups so that Active() can report it. The Player object is created
    // without this helper and so does not show up in the expected strings.
    GameObject* Group(const char* name) { return groups.emplace_back(h.Create(name)); }

    // Entries keep the order of the table given here, which decides the outcome when two entries
    // share an object. The table is filled inside the Build callback, ahead of the first h.Step().
    WeaponsManager* Make(std::vector<std::pair<WeaponType, std::vector<GameObject*>>> table) {
        WeaponsManager* manager = nullptr;
        Build([&] {
            manager = h.Create("Player")->AddComponent<WeaponsManager>();
            for (auto& [type, objects] : table) {
                WeaponsData entry;
                entry.weaponType = type;
                for (GameObject* o : objects) entry.objectsToEnable.emplace_back(o);
                manager->weaponsData.push_back(entry);
            }
        });
        return manager;
    }

    // Candy, Spider, Whip, in that table order.
    WeaponsManager* MakeThree() {
        candy = Group("Candy");
        spider = Group("Spider");
        whip = Group("Whip");
        return Make({{WeaponType::CandyRope, {candy}}, {WeaponType::SpiderRope, {spider}}, {WeaponType::Whip, {whip}}});
    }

    // Names come out in the order the objects were created, not in table order. An empty string
    // means that every object in groups is off.
    std::string Active() const {
        std::string names;
        for (GameObject* g : groups)
            if (g->activeSelf()) names += (names.empty() ? "" : ",") + g->name;
        return names;
    }

    // Writes the raw text instead of going through SetEquippedWeapon, so tests can store names
    // that match no WeaponType.
    void Store(const std::string& text) { PlayerStore::Get().SetString("weaponEquipped", text); }

    std::vector<GameObject*> groups;
    GameObject* candy = nullptr;
    GameObject* spider = nullptr;
    GameObject* whip = nullptr;
};

TEST_F(WeaponManagerTest, AnEmptyStoreEquipsAndUnlocksCandyRopeAtStart) {
    WeaponsManager* manager = MakeThree();
    // Checked before the step to show that the unlock comes from applying the weapon, not from
    // building the rig.
    EXPECT_FALSE(UserPrefs::Instance->IsUnlockedWeapon(WeaponType::CandyRope));
    h.Step();
    EXPECT_EQ(manager->currentWeapon, WeaponType::CandyRope);
    EXPECT_TRUE(UserPrefs::Instance->IsUnlockedWeapon(WeaponType::CandyRope));
    EXPECT_EQ(Active(), "Candy");
}

struct StoredCase {
    const char* stored;
    WeaponType expected;
    const char* active;
};

class WeaponManagerStored : public WeaponManagerTest, public ::testing::WithParamInterface<StoredCase> {};

// A name that matches no type falls back to CandyRope. A valid type is kept as currentWeapon even
// if the table has no entry for it, and then no object is on.
TEST_P(WeaponManagerStored, TheStoredNameDecidesByItsExactLetters) {
    Store(GetParam().stored);
    WeaponsManager* manager = MakeThree();
    h.Step();
    EXPECT_EQ(manager->currentWeapon, GetParam().expected);
    EXPECT_EQ(Active(), GetParam().active);
}

INSTANTIATE_TEST_SUITE_P(Table, WeaponManagerStored,
                         ::testing::Values(StoredCase{"SpiderRope", WeaponType::SpiderRope, "Spider"},
                                           StoredCase{"Whip", WeaponType::Whip, "Whip"},
                                           StoredCase{"spiderrope", WeaponType::CandyRope, "Candy"},
                                           StoredCase{"Sword", WeaponType::CandyRope, "Candy"},
                                           StoredCase{"", WeaponType::CandyRope, "Candy"},
                                           // None has no entry: everything goes off.
                                           StoredCase{"None", WeaponType::None, ""},
                                           // A weapon without an entry: all off, nothing on.
                                           StoredCase{"Punch", WeaponType::Punch, ""}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

// None is looked up in the table like other types: given an entry, it switches Bare on and Candy
// off.
TEST_F(WeaponManagerTest, StoredNoneWithATableEntryActivatesThatEntry) {
    Store("None");
    GameObject* bare = Group("Bare");
    candy = Group("Candy");
    Make({{WeaponType::CandyRope, {candy}}, {WeaponType::None, {bare}}});
    h.Step();
    EXPECT_EQ(Active(), "Bare");
}

TEST_F(WeaponManagerTest, TheSelectEventRereadsTheStore) {
    MakeThree();
    h.Step();
    UserPrefs::Instance->SetEquippedWeapon(WeaponType::Whip);
    EXPECT_EQ(Active(), "Candy");  // storing alone switches nothing
    EventManager::OnWeaponSelect.Raise();
    EXPECT_EQ(Active(), "Whip");
}

TEST_F(WeaponManagerTest, ASelectWhileDisabledIsAppliedByTheNextEvent) {
    WeaponsManager* manager = MakeThree();
    h.Step();
    manager->SetEnabled(false);
    UserPrefs::Instance->SetEquippedWeapon(WeaponType::SpiderRope);
    EventManager::OnWeaponSelect.Raise();
    EXPECT_EQ(Active(), "Candy");
    manager->SetEnabled(true);
    h.Step();
    EXPECT_EQ(Active(), "Candy");  // Start ran once already: enabling again reads nothing
    EventManager::OnWeaponSelect.Raise();
    EXPECT_EQ(Active(), "Spider");
    // One listener after disabling and enabling shows that the cycle did not subscribe the manager
    // twice.
    EXPECT_EQ(EventManager::OnWeaponSelect.ListenerCount(), 1u);
}

TEST_F(WeaponManagerTest, AnObjectInTwoEntriesEndsAsTheLaterEntrySaysIt) {
    GameObject* shared = Group("Shared");
    candy = Group("Candy");
    spider = Group("Spider");
    Store("CandyRope");
    Make({{WeaponType::CandyRope, {candy, shared}}, {WeaponType::SpiderRope, {spider, shared}}});
    h.Step();
    EXPECT_EQ(Active(), "Candy");  // candy's pass turned it on, spider's turned it off again
    Store("SpiderRope");
    // Candy's entry now turns the shared object off first and spider's entry turns it on
    // afterwards. Shared is listed first because it was created first.
    EventManager::OnWeaponSelect.Raise();
    EXPECT_EQ(Active(), "Shared,Spider");
}

TEST_F(WeaponManagerTest, SwitchingRunsTheGroupsEnableAndDisableButStartOnlyOnce) {
    struct Probe : Behaviour {
        int starts = 0, enables = 0, disables = 0;
        void Start() override { ++starts; }
        void OnEnable() override { ++enables; }
        void OnDisable() override { ++disables; }
    };
    MakeThree();
    Probe* probe = spider->AddComponent<Probe>();
    h.Step();
    for (const char* weapon : {"SpiderRope", "CandyRope", "SpiderRope"}) {
        Store(weapon);
        EventManager::OnWeaponSelect.Raise();
        // Stepping after each switch gives a repeated Start the chance to run, so that the count
        // below would reveal it.
        h.Step();
    }
    EXPECT_EQ(probe->starts, 1);
    EXPECT_EQ(probe->enables, 3);   // at creation, then twice switched on
    EXPECT_EQ(probe->disables, 2);  // the first pass and the switch back to candy
}

}  // namespace
