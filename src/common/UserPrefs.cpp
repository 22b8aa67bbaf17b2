/*
 * Turns typed getters and setters into reads and writes of the key-value store, and holds this
 * run's advertising and consent values in static memory. Getters funnel into ReadInt, ReadFloat or
 * ReadString, which fall back to a default when the key is missing or holds another type; booleans
 * and counts are integers with a further check on top. Weapon operations that take a type pass
 * through WeaponKey before they touch the store. Awake registers the instance and settles the
 * first-launch flag, so code that depends on that flag must run after it.
 */
#include "common/UserPrefs.h"

#include <algorithm>

#include "common/Constants.h"
#include "platform/core/Log.h"
#include "platform/core/SingleInstance.h"
#include "platform/core/World.h"
#include "platform/store/PlayerStore.h"

using engine::PlayerStore;
using MYGAME::Constants;

namespace {

// These strings are the names of saved values: changing one makes existing progress under the old
// name read as missing.
constexpr std::string_view kLevelsPlayed = "levelsPlayed";
constexpr std::string_view kCash = "cash";
constexpr std::string_view kSound = "isSound";
constexpr std::string_view kMusic = "isMusic";
// A separate stored value from the next key, with a different default; writing one leaves the
// other as it was.
constexpr std::string_view kHapticsSwitch = "isHaptics";
constexpr std::string_view kHaptics = "HAPTICS";
constexpr std::string_view kChapterTutorial = "isChapterTutorial";
constexpr std::string_view kFirstLaunch = "isFirstLaunch";

std::string Quoted(std::string_view text) {
    std::string quoted(1, '"');
    quoted.append(text).push_back('"');
    return quoted;
}

}  // namespace

int UserPrefs::LevelsPlayed() { return ReadCount(kLevelsPlayed, kMaxLevelsPlayed); }
void UserPrefs::SetLevelsPlayed(int value) {
    // Clamped to the range ReadCount accepts, so a value written here is not later reported as
    // damaged.
    PlayerStore::Get().SetInt(kLevelsPlayed, std::clamp(value, 0, kMaxLevelsPlayed));
}
int UserPrefs::totalCash() { return ReadCount(kCash, kMaxCash); }
void UserPrefs::SettotalCash(int value) { PlayerStore::Get().SetInt(kCash, std::clamp(value, 0, kMaxCash)); }
void UserPrefs::AddCash(int amount) {
    // Summed in 64 bits and clamped before narrowing: 1,000,000,000 + 2,000,000,000 would overflow
    // an int but ends at kMaxCash, and 50 - 80 ends at 0.
    const int64_t sum = static_cast<int64_t>(totalCash()) + amount;
    SettotalCash(static_cast<int>(std::clamp<int64_t>(sum, 0, kMaxCash)));
}
bool UserPrefs::isSound() { return ReadBool(kSound, true); }
void UserPrefs::SetisSound(bool value) { WriteBool(kSound, value); }
bool UserPrefs::isMusic() { return ReadBool(kMusic, true); }
void UserPrefs::SetisMusic(bool value) { WriteBool(kMusic, value); }
bool UserPrefs::isHaptics() { return ReadBool(kHapticsSwitch, false); }
void UserPrefs::SetisHaptics(bool value) { WriteBool(kHapticsSwitch, value); }
bool UserPrefs::Haptics() { return ReadBool(kHaptics, true); }
void UserPrefs::SetHaptics(bool value) { WriteBool(kHaptics, value); }

bool UserPrefs::isChapterTutorial() const { return ReadBool(kChapterTutorial, true); }
void UserPrefs::SetisChapterTutorial(bool value) { WriteBool(kChapterTutorial, value); }

bool UserPrefs::IsUnlockedWeapon(WeaponType weaponType) const {
    std::string name;
    if (!WeaponKey(weaponType, "IsUnlockedWeapon", name)) return false;
    return ReadBool(std::string(Constants::UNLOCKED_WEAPON_KEY) + name, false);
}

void UserPrefs::SetUnlockedWeapon(WeaponType weaponType) {
    std::string name;
    if (!WeaponKey(weaponType, "SetUnlockedWeapon", name)) return;
    WriteBool(std::string(Constants::UNLOCKED_WEAPON_KEY) + name, true);
}

std::string UserPrefs::GetEquippedWeapon() const {
    // The stored text is returned without a check that it still names a weapon type, so a caller
    // that parses it must handle failure.
    return ReadString(Constants::EQUIPPED_WEAPON_KEY, engine::EnumName(WeaponType::CandyRope));
}

void UserPrefs::SetEquippedWeapon(WeaponType weaponType) {
    std::string name;
    if (!WeaponKey(weaponType, "SetEquippedWeapon", name)) return;
    PlayerStore::Get().SetString(Constants::EQUIPPED_WEAPON_KEY, name);
}

bool UserPrefs::IsShopTutorialCompleted() const { return ReadBool(Constants::SHOP_TUTORIAL_KEY, false); }
void UserPrefs::SetShopTutorialCompletion() { WriteBool(Constants::SHOP_TUTORIAL_KEY, true); }

void UserPrefs::SetGDPRConsent(int value) {
    GDPRConsentValue = value;
    // 1 and 3 give true, 0 and 2 give false; a 7 is kept as the value while the status stays what
    // it was.
    if (value >= 0 && value <= 3) GDPRConsentStatus = value == 1 || value == 3;
}

bool UserPrefs::GetValue(std::string_view key, bool def) { return ReadBool(key, def); }
int UserPrefs::GetValue(std::string_view key, int def) { return ReadInt(key, def); }
float UserPrefs::GetValue(std::string_view key, float def) { return ReadFloat(key, def); }
std::string UserPrefs::GetValue(std::string_view key, std::string def) { return ReadString(key, std::move(def)); }
// A string literal converts to bool in preference to std::string, so without this overload it
// would pick the boolean getter. A null default becomes an empty string.
std::string UserPrefs::GetValue(std::string_view key, const char* def) {
    return ReadString(key, def ? std::string(def) : std::string());
}
void UserPrefs::SetValue(std::string_view key, bool value) { WriteBool(key, value); }
void UserPrefs::SetValue(std::string_view key, int value) { PlayerStore::Get().SetInt(key, value); }
void UserPrefs::SetValue(std::string_view key, float value) { PlayerStore::Get().SetFloat(key, value); }
void UserPrefs::SetValue(std::string_view key, std::string_view value) { PlayerStore::Get().SetString(key, value); }
void UserPrefs::SetValue(std::string_view key, const char* value) {
    PlayerStore::Get().SetString(key, value ? std::string_view(value) : std::string_view());
}

// The numbers repeat the initializers in the class and must change with them. The store is left
// alone; clearing reportedKeys_ lets the same bad key be logged again.
void UserPrefs::ResetInMemoryDefaults() {
    canShowAppOpen = true;
    canShowBanner = true;
    interstitialAdAfterLvl = 3;
    adAfterTimeNewUser = 45;
    adAfterTimeOldUser = 30;
    appOpenFirstLaunch = 0;
    isFirstLaunch = true;
    GDPRConsentStatus = false;
    GDPRConsentValue = 0;
    Instance = nullptr;
    reportedKeys_.clear();
}

void UserPrefs::Awake() {
    // A duplicate leaves here, before it can read the marker already set to 0 and turn
    // isFirstLaunch false in the same run.
    if (!engine::KeepSingleInstance(Instance, *this)) return;

    // A missing marker reads as 1, so the first run sees true and stores 0; the next run reads 0
    // and gets false.
    const bool firstLaunch = ReadInt(kFirstLaunch, 1) == 1;
    isFirstLaunch = firstLaunch;
    if (firstLaunch) PlayerStore::Get().SetInt(kFirstLaunch, 0);
}

void UserPrefs::OnDestroy() { engine::ForgetSingleInstance(Instance, *this); }

// A stored 2 gives false even when def is true, whereas a missing key or one of another type gives
// def.
bool UserPrefs::ReadBool(std::string_view key, bool def) {
    // Only an exact 1 is true: other tools may have written 2 or -1, and those read as false.
    return ReadInt(key, def ? 1 : 0) == 1;
}

int32_t UserPrefs::ReadInt(std::string_view key, int32_t def) {
    const engine::KeyValueStore& store = PlayerStore::Get();
    if (std::optional<int32_t> value = store.GetInt(key)) return *value;
    // A key that exists but gave no integer holds another type and is reported; a key that is
    // absent is normal and gives def silently.
    if (store.HasKey(key)) ReportWrongType(key, "an integer", std::to_string(def));
    return def;
}

// A count the game only ever grows by small steps cannot be negative or near the int limit;
// such a value was damaged or edited, and arithmetic on it would overflow.
int32_t UserPrefs::ReadCount(std::string_view key, int32_t max) {
    // The damaged value stays in the store until the next write: with -5 stored, AddCash(20)
    // starts from 0 and stores 20.
    const int32_t value = ReadInt(key, 0);
    if (value >= 0 && value <= max) return value;
    if (!reportedKeys_.contains(key)) {
        reportedKeys_.emplace(key);
        engine::Log::Error("UserPrefs: stored key " + Quoted(key) + " holds " + std::to_string(value) +
                           ", not a count from 0 to " + std::to_string(max) + "; reading its default 0");
    }
    return 0;
}

float UserPrefs::ReadFloat(std::string_view key, float def) {
    const engine::KeyValueStore& store = PlayerStore::Get();
    if (std::optional<float> value = store.GetFloat(key)) return *value;
    if (store.HasKey(key)) ReportWrongType(key, "a float", std::to_string(def));
    return def;
}

std::string UserPrefs::ReadString(std::string_view key, std::string def) {
    const engine::KeyValueStore& store = PlayerStore::Get();
    if (std::optional<std::string> value = store.GetString(key)) return std::move(*value);
    if (store.HasKey(key)) ReportWrongType(key, "a string", Quoted(def));
    return def;
}

void UserPrefs::WriteBool(std::string_view key, bool value) { PlayerStore::Get().SetInt(key, value ? 1 : 0); }

void UserPrefs::ReportWrongType(std::string_view key, std::string_view expected, std::string_view def) {
    // The set is shared with ReadCount, so a key gets one error in all, whichever problem is met
    // first.
    if (reportedKeys_.contains(key)) return;
    reportedKeys_.emplace(key);
    engine::Log::Error("UserPrefs: stored key " + Quoted(key) + " does not hold " + std::string(expected) +
                       "; reading its default " + std::string(def));
}

bool UserPrefs::WeaponKey(WeaponType weaponType, std::string_view operation, std::string& name) {
    name = engine::EnumName(weaponType);
    // A value outside the enum is caught by the round trip, since its name does not parse back.
    // The name is filled in either way, so callers must use it only when this returns true.
    if (engine::EnumParse<WeaponType>(name)) return true;
    engine::Log::Error("UserPrefs::" + std::string(operation) + ": " + name +
                       " is no WeaponType value; nothing read or written");
    return false;
}
