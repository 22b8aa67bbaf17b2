#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/EnumNames.h"
#include "platform/core/Event.h"

namespace engine {

enum class GAProgressionStatus { Undefined = 0, Start = 1, Complete = 2, Fail = 3 };
enum class GAAdAction {
    Undefined = 0,
    Clicked = 1,
    Show = 2,
    FailedShow = 3,
    RewardReceived = 4,
    Request = 5,
    Loaded = 6
};
enum class GAAdType {
    Undefined = 0,
    Video = 1,
    RewardedVideo = 2,
    Playable = 3,
    Interstitial = 4,
    OfferWall = 5,
    Banner = 6,
    AppOpen = 7,
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::GAProgressionStatus, {engine::GAProgressionStatus::Undefined, "Undefined"},
                  {engine::GAProgressionStatus::Start, "Start"}, {engine::GAProgressionStatus::Complete, "Complete"},
                  {engine::GAProgressionStatus::Fail, "Fail"});
ENGINE_ENUM_NAMES(engine::GAAdAction, {engine::GAAdAction::Undefined, "Undefined"},
                  {engine::GAAdAction::Clicked, "Clicked"}, {engine::GAAdAction::Show, "Show"},
                  {engine::GAAdAction::FailedShow, "FailedShow"},
                  {engine::GAAdAction::RewardReceived, "RewardReceived"}, {engine::GAAdAction::Request, "Request"},
                  {engine::GAAdAction::Loaded, "Loaded"});
ENGINE_ENUM_NAMES(engine::GAAdType, {engine::GAAdType::Undefined, "Undefined"}, {engine::GAAdType::Video, "Video"},
                  {engine::GAAdType::RewardedVideo, "RewardedVideo"}, {engine::GAAdType::Playable, "Playable"},
                  {engine::GAAdType::Interstitial, "Interstitial"}, {engine::GAAdType::OfferWall, "OfferWall"},
                  {engine::GAAdType::Banner, "Banner"}, {engine::GAAdType::AppOpen, "AppOpen"});

namespace engine {

// The GameAnalytics client as the game sees it: per-platform keys in its settings, start-up,
// design, progression and ad events, and remote configuration. Main thread only; the remote
// configuration notification is raised on the main thread. Keys are never logged.
class GameAnalyticsClient {
public:
    virtual ~GameAnalyticsClient() = default;

    // The settings' platform list, one entry per build platform ("Android", "iOS", ...).
    virtual int PlatformCount() const = 0;
    virtual std::string PlatformName(int index) const = 0;
    virtual void SetGameKey(int index, std::string key) = 0;  // an index out of range logs an error
    virtual void SetSecretKey(int index, std::string key) = 0;

    // Starts the client with the keys of the running platform; a second call is ignored with a warning.
    virtual void Initialize() = 0;
    virtual bool IsInitialized() const = 0;

    void NewDesignEvent(std::string_view eventId) { SendDesign(eventId, std::nullopt); }
    void NewDesignEvent(std::string_view eventId, double value) { SendDesign(eventId, value); }
    void NewProgressionEvent(GAProgressionStatus status, std::string_view progression01,
                             std::string_view progression02 = {}, std::string_view progression03 = {}) {
        SendProgression(status, progression01, progression02, progression03, std::nullopt);
    }
    void NewProgressionEvent(GAProgressionStatus status, std::string_view progression01, std::string_view progression02,
                             std::string_view progression03, int score) {
        SendProgression(status, progression01, progression02, progression03, score);
    }
    void NewAdEvent(GAAdAction action, GAAdType adType, std::string_view network, std::string_view placement) {
        SendAd(action, adType, network, placement);
    }

    // Remote configuration: false until the values have arrived. A key the configuration does
    // not hold (or any key before it is ready) reads as the default.
    virtual bool IsRemoteConfigsReady() const = 0;
    virtual std::string GetRemoteConfigsValueAsString(std::string_view key, std::string_view defaultValue) const = 0;
    // Raised on the main thread each time remote values arrive or change.
    Event<>& OnRemoteConfigsUpdated() { return remoteConfigsUpdated_; }

protected:
    GameAnalyticsClient() = default;
    GameAnalyticsClient(const GameAnalyticsClient&) = default;
    GameAnalyticsClient& operator=(const GameAnalyticsClient&) = default;

    virtual void SendDesign(std::string_view eventId, std::optional<double> value) = 0;
    virtual void SendProgression(GAProgressionStatus status, std::string_view progression01,
                                 std::string_view progression02, std::string_view progression03,
                                 std::optional<int> score) = 0;
    virtual void SendAd(GAAdAction action, GAAdType adType, std::string_view network, std::string_view placement) = 0;

    Event<> remoteConfigsUpdated_;
};

}  // namespace engine
