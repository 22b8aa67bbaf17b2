/*
 * Sends GameAnalytics events and copies remote config values into UserPrefs. InitGA sets the keys,
 * starts the client, sends the first event and subscribes to config updates. Each update leads to
 * GetRemoteConfigValue, which reschedules itself until the configs are ready and then writes the
 * settings one by one. A single shared manager does this, kept by Instance, Awake and OnDestroy.
 */
#include "services/GAManager.h"

#include <cctype>
#include <charconv>
#include <optional>

#include "common/GameKeys.h"
#include "common/UserPrefs.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/sdk/SdkSystem.h"

namespace {

// A whole number as servers write them: optional spaces around, an optional sign, digits, and
// within 32 bits. Anything else is no number.
std::optional<int> ParseInt(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    // std::from_chars takes a minus sign but no plus, so the plus is removed by hand.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        // Without this test "+-5" would lose its plus and then parse as -5.
        if (text.empty() || text.front() == '-') return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up, so "12abc" and "3.5" are refused; 3000000000 is refused
    // through the error code because it does not fit an int.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

void LogValue(std::string_view line, int value) { engine::Log::Info(std::string(line) + std::to_string(value)); }

}  // namespace

GAManager* GAManager::Instance() {
    if (_instance) return _instance.get();
    engine::World& world = engine::Engine::Current().world();
    engine::GameObject* object = world.CreateGameObject("GAManager");
    GAManager* manager = object->AddComponent<GAManager>();
    _instance = manager;  // also when Awake waits for a construction batch to close
    world.DontDestroyOnLoad(object);
    return manager;
}

engine::GameAnalyticsClient& GAManager::GameAnalytics() {
    return engine::Engine::Current().GetSystem<engine::SdkSystem>().gameAnalytics();
}

void GAManager::Awake() {
    // A later duplicate destroys its own object and must return before it takes over the shared
    // reference.
    if (_instance && _instance.get() != this) {
        world().Destroy(&gameObject());
        return;
    }
    _instance = this;
}

void GAManager::OnDestroy() {
    // True only for the registered manager, so a duplicate's end leaves the reference alone.
    if (_instance.get() == this) _instance.reset();
}

void GAManager::InitGA() {
    engine::GameAnalyticsClient& ga = GameAnalytics();
    // Stays -1 when no entry is named "Android", which an index of 0 could not express.
    int android = -1;
    for (int i = 0; i < ga.PlatformCount(); ++i)
        if (ga.PlatformName(i) == "Android") android = i;  // the last one wins
    if (android >= 0) {
        // The keys go in before Initialize. When the entry is missing, Initialize still runs and
        // only the error line tells of it.
        ga.SetGameKey(android, GameKeys::GetGAGameKey());
        ga.SetSecretKey(android, GameKeys::GetGASecretKey());
    } else {
        engine::Log::Error(
            "QZ >> InitGA: the GameAnalytics settings have no \"Android\" platform entry; starting without keys");
    }
    ga.Initialize();
    NewDesignEvent("GameStart");
    // One listener however often start-up runs: a second would apply every change twice.
    ga.OnRemoteConfigsUpdated().Unsubscribe(this, &GAManager::OnGACongfigValueUpdated);
    // InitGA does not read the configs itself; reading starts when this event fires.
    ga.OnRemoteConfigsUpdated().Subscribe(this, &GAManager::OnGACongfigValueUpdated);
}

void GAManager::NewDesignEvent(const std::string& message) { GameAnalytics().NewDesignEvent(message); }

// Errors travel as design events under a prefix: "Load" is sent as "DebugError:Load".
void GAManager::NewErrorEvent(const std::string& message) { GameAnalytics().NewDesignEvent("DebugError:" + message); }

void GAManager::LogProgressionEvent(engine::GAProgressionStatus status, const std::string& world,
                                    const std::string& point, const std::string& phase, int prize) {
    GameAnalytics().NewProgressionEvent(status, world, point, phase, prize);
}

void GAManager::OnGACongfigValueUpdated() { GetRemoteConfigValue(); }

int GAManager::ReadTolerant(std::string_view key, const std::string& defaultValue) {
    // The default is passed as text, so it goes through the same parser as a server value if the
    // client hands it back.
    const std::string text = GameAnalytics().GetRemoteConfigsValueAsString(key, defaultValue);
    if (std::optional<int> value = ParseInt(text)) return *value;
    engine::Log::Error("QZ >> RemoteConfig " + std::string(key) + ": \"" + text +
                       "\" is not a whole number; read as 0");
    // Unreadable text counts as 0, not as the default: "yes" for the banner key turns banners off.
    return 0;
}

void GAManager::GetRemoteConfigValue() {
    if (!GameAnalytics().IsRemoteConfigsReady()) {
        // The timer calls OnGACongfigValueUpdated, which comes back here, so the check repeats
        // until the configs are ready. No setting is touched before then.
        Invoke(&GAManager::OnGACongfigValueUpdated, kRemoteConfigRetrySeconds);
        return;
    }
    int value = ReadTolerant(canShowAOKey, "1");
    LogValue("QZ >> RemoteConfig canShowAO value : ", value);
    // Any number but 0 switches this on, negative ones included.
    UserPrefs::canShowAppOpen = value != 0;

    value = ReadTolerant(canShowBannerKey, "1");
    LogValue("QZ >> RemoteConfig canShowBanner value : ", value);
    UserPrefs::canShowBanner = value != 0;

    // The fallback is a fixed 3, whatever interstitialAdAfterLvl holds at the moment.
    value = ReadTolerant(adAfterLvlKey, "3");
    LogValue("QZ >> RemoteConfig AdAfter Level : ", value);
    UserPrefs::interstitialAdAfterLvl = value;

    // Here the current setting is the fallback, so getting it back changes nothing.
    value = ReadTolerant(adAfterTimeNewUserKey, std::to_string(UserPrefs::adAfterTimeNewUser));
    LogValue("QZ >> RemoteConfig AdAfter Time : ", value);
    UserPrefs::adAfterTimeNewUser = value;

    value = ReadTolerant(adAfterTimeOldUserKey, std::to_string(UserPrefs::adAfterTimeOldUser));
    LogValue("QZ >> RemoteConfig AdAfter Time : ", value);
    UserPrefs::adAfterTimeOldUser = value;

    // Strict and silent: a value that is no whole number is refused without a line, and the
    // setting keeps what it had.
    const std::string launch =
        GameAnalytics().GetRemoteConfigsValueAsString(appOpenOnLaunch, std::to_string(UserPrefs::appOpenFirstLaunch));
    if (std::optional<int> parsed = ParseInt(launch)) UserPrefs::appOpenFirstLaunch = *parsed;
}
