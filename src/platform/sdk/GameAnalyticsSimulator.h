#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdk/GameAnalyticsClient.h"
#include "platform/sdk/RemoteConfigFile.h"

namespace engine {

class EventOutbox;
class MainThreadDispatcher;

struct GameAnalyticsSimulatorOptions {
    std::vector<std::string> platforms = {"Android"};  // the settings' platform list; keys start empty
    std::string runtimePlatform = "Android";           // whose keys Initialize uses
    std::filesystem::path remoteConfigFile = "content/settings/remote_config.json";
    std::optional<double> readyAfterSeconds = std::nullopt;  // overrides the file's, real seconds
    std::optional<bool> neverReady = std::nullopt;           // overrides the file's
};

// GameAnalytics without a network: every call is written to the outbox as client
// "GameAnalytics" (kinds "init", "design", "progression", "ad", "remote_config"), exactly as
// given, whether or not Initialize has run. Initialize reads the remote configuration file; its
// values arrive (IsRemoteConfigsReady turns true and OnRemoteConfigsUpdated is raised, from the
// dispatcher's pump) the set number of real seconds later, or never. Keys are checked for form
// and reported when missing or malformed, but never written to the log or the outbox.
class GameAnalyticsSimulator : public GameAnalyticsClient {
public:
    static constexpr const char* kClientName = "GameAnalytics";

    GameAnalyticsSimulator(MainThreadDispatcher& dispatcher, std::shared_ptr<EventOutbox> outbox,
                           GameAnalyticsSimulatorOptions options = {});
    ~GameAnalyticsSimulator() override;

    void SetOutbox(std::shared_ptr<EventOutbox> outbox) { outbox_ = std::move(outbox); }  // null records nothing

    int PlatformCount() const override { return static_cast<int>(platforms_.size()); }
    std::string PlatformName(int index) const override;
    void SetGameKey(int index, std::string key) override;
    void SetSecretKey(int index, std::string key) override;

    void Initialize() override;
    bool IsInitialized() const override { return initialized_; }

    bool IsRemoteConfigsReady() const override { return ready_; }
    std::string GetRemoteConfigsValueAsString(std::string_view key, std::string_view defaultValue) const override;

    // Replaces the remote values now, as a server push would: ready, and the notification raised
    // at the next pump. For tests and developer tools.
    void PushRemoteConfigs(std::map<std::string, std::string, std::less<>> values);

protected:
    void SendDesign(std::string_view eventId, std::optional<double> value) override;
    void SendProgression(GAProgressionStatus status, std::string_view progression01, std::string_view progression02,
                         std::string_view progression03, std::optional<int> score) override;
    void SendAd(GAAdAction action, GAAdType adType, std::string_view network, std::string_view placement) override;

private:
    struct Platform {
        std::string name;
        std::string gameKey;
        std::string secretKey;
    };

    bool ValidIndex(int index, const char* operation) const;
    void ReportKeys(const Platform* platform) const;
    void Arrive(std::map<std::string, std::string, std::less<>> values);
    void Record(std::string_view kind, std::string_view name, const std::string& parametersJson);

    MainThreadDispatcher& dispatcher_;
    std::shared_ptr<EventOutbox> outbox_;
    GameAnalyticsSimulatorOptions options_;
    std::vector<Platform> platforms_;
    bool initialized_ = false;
    bool ready_ = false;
    std::map<std::string, std::string, std::less<>> values_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // posted work checks it
};

}  // namespace engine
