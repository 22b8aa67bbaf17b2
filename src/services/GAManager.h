#pragma once
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/sdk/GameAnalyticsClient.h"

// The game's side of GameAnalytics: starts the client with the build's keys, forwards design and
// progression events, and turns the remote configuration into UserPrefs' advertising settings
// (in one pass once it is ready; retried every 25 s of game time until then). Lives on its own
// persistent object, made on first use of Instance. Main thread only.
class GAManager : public engine::Behaviour {
public:
    static constexpr std::string_view canShowAOKey = "canShowAO";
    static constexpr std::string_view canShowBannerKey = "canShowBanner";
    static constexpr std::string_view adAfterLvlKey = "adAfterLvl";
    static constexpr std::string_view adAfterTimeNewUserKey = "adTimeNewUser";
    static constexpr std::string_view adAfterTimeOldUserKey = "adTimeOldUser";
    static constexpr std::string_view appOpenOnLaunch = "lanchAO";
    static constexpr float kRemoteConfigRetrySeconds = 25;  // game time

    // Never null: the first use makes the object "GAManager", kept across scene loads.
    static GAManager* Instance();
    // The running engine's GameAnalytics client, for callers that send their events to it directly
    // once Instance exists (the remote-configuration listener lives on the manager).
    static engine::GameAnalyticsClient& GameAnalytics();

    // Start-up, once: keys for the settings' "Android" entry, initialise, "GameStart", and the
    // remote-configuration listener. Without an "Android" entry: one error, started without keys.
    void InitGA();
    // A design event with this colon-separated id, unchanged.
    void NewDesignEvent(const std::string& message);
    // The design event "DebugError:" + message.
    void NewErrorEvent(const std::string& message);
    // A progression event: status, the three levels and `prize` as the score, unchanged.
    void LogProgressionEvent(engine::GAProgressionStatus status, const std::string& world, const std::string& point,
                             const std::string& phase, int prize);
    // Applies the remote configuration if ready; otherwise tries again in 25 s.
    void GetRemoteConfigValue();
    // The client's change notification; also what the retry calls.
    void OnGACongfigValueUpdated();

    void Awake() override;
    void OnDestroy() override;

private:
    static inline engine::Ref<GAManager> _instance;

    int ReadTolerant(std::string_view key, const std::string& defaultValue);
};
