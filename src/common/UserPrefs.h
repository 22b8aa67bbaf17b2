#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "common/WeaponType.h"
#include "platform/core/Component.h"

// Everything the player keeps across restarts, over engine::PlayerStore, plus the advertising and
// consent values that remote configuration and the consent flow fill in for this run only.
// Getters read the store on every call and setters write through at once, so nothing here can go
// stale against the store. A boolean is stored as 1/0 and reads true only for exactly 1.
// One instance lives for the whole run; it must exist before the instance operations are used.
class UserPrefs : public engine::Behaviour {
public:
    // Stored progress and settings: key, default.
    // Far beyond what a player reaches, and far enough below the int limit that no sum of a
    // count and a step overflows.
    static constexpr int kMaxLevelsPlayed = 100'000'000;
    static constexpr int kMaxCash = 1'000'000'000;

    // Stored counts outside 0..max read as damaged: one error, and the default 0.
    static int LevelsPlayed();               // "levelsPlayed", 0; grows by 1 per completed level
    static void SetLevelsPlayed(int value);  // kept within 0..kMaxLevelsPlayed
    static int totalCash();                  // "cash", 0; the cash manager adds and spends
    static void SettotalCash(int value);     // kept within 0..kMaxCash
    static void AddCash(int amount);         // saturates at 0 and kMaxCash
    static bool isSound();                   // "isSound", true
    static void SetisSound(bool value);
    static bool isMusic();  // "isMusic", true
    static void SetisMusic(bool value);
    static bool isHaptics();  // "isHaptics", false: the settings switch
    static void SetisHaptics(bool value);
    static bool Haptics();  // "HAPTICS", true: what the haptic player tests
    static void SetHaptics(bool value);

    // Instance operations, on Instance.
    bool isChapterTutorial() const;  // "isChapterTutorial", true: the chapter pointer is pending
    void SetisChapterTutorial(bool value);
    bool IsUnlockedWeapon(WeaponType weaponType) const;  // "weaponUnlock" + name, false
    void SetUnlockedWeapon(WeaponType weaponType);       // writes 1; nothing locks again
    std::string GetEquippedWeapon() const;               // "weaponEquipped", "CandyRope"
    void SetEquippedWeapon(WeaponType weaponType);       // stores the name; does not unlock
    bool IsShopTutorialCompleted() const;                // "isShopTutDone", false
    void SetShopTutorialCompletion();                    // writes 1

    // Consent: value kept as given; 0..3 also set the status (true for 1 and 3), others leave it.
    static void SetGDPRConsent(int value);

    // Pass-through for keys other subsystems own ("gdpr_consent", ...).
    static bool GetValue(std::string_view key, bool def);
    static int GetValue(std::string_view key, int def);
    static float GetValue(std::string_view key, float def);
    static std::string GetValue(std::string_view key, std::string def);
    static std::string GetValue(std::string_view key, const char* def);  // not the bool overload
    static void SetValue(std::string_view key, bool value);              // stored as 1 or 0
    static void SetValue(std::string_view key, int value);
    static void SetValue(std::string_view key, float value);
    static void SetValue(std::string_view key, std::string_view value);
    static void SetValue(std::string_view key, const char* value);  // not the bool overload

    // In-memory values for this run, never stored.
    static inline bool canShowAppOpen = true;      // remote "canShowAO"
    static inline bool canShowBanner = true;       // remote "canShowBanner"
    static inline int interstitialAdAfterLvl = 3;  // remote "adAfterLvl"
    static inline int adAfterTimeNewUser = 45;     // seconds; remote "adTimeNewUser"
    static inline int adAfterTimeOldUser = 30;     // seconds; remote "adTimeOldUser"
    static inline int appOpenFirstLaunch = 0;      // remote "lanchAO"; app-open on first launch needs > 0
    static inline bool isFirstLaunch = true;       // then what Awake found in the store
    static inline bool GDPRConsentStatus = false;
    static inline int GDPRConsentValue = 0;
    static inline UserPrefs* Instance = nullptr;

    // Puts every in-memory value back to its default and forgets Instance: a fresh run, for tests.
    static void ResetInMemoryDefaults();

    // Registers as Instance (a second instance destroys its own object), survives scene changes,
    // and consumes the first-launch marker.
    void Awake() override;
    void OnDestroy() override;

private:
    static bool ReadBool(std::string_view key, bool def);
    static int32_t ReadInt(std::string_view key, int32_t def);
    static int32_t ReadCount(std::string_view key, int32_t max);
    static float ReadFloat(std::string_view key, float def);
    static std::string ReadString(std::string_view key, std::string def);
    static void WriteBool(std::string_view key, bool value);
    static void ReportWrongType(std::string_view key, std::string_view expected, std::string_view def);
    static bool WeaponKey(WeaponType weaponType, std::string_view operation, std::string& name);

    // Keys already reported as holding another type, so a getter called every frame logs once.
    static inline std::set<std::string, std::less<>> reportedKeys_;
};
