#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// What Google Mobile Ads reports of one mediation adapter at start-up.
struct AdapterStatus {
    enum class State { NotReady, Ready };
    State initializationState = State::NotReady;
    std::string description;
    int latency = 0;  // milliseconds
};
// Adapter name → status, in the SDK's order.
using AdMobInitializationStatus = std::vector<std::pair<std::string, AdapterStatus>>;

struct AdMobAdError {
    int code = 0;
    std::string message;
};

// The value of one impression: micros of the currency unit.
struct AdMobAdValue {
    enum class Precision { Unknown = 0, Estimated = 1, PublisherProvided = 2, Precise = 3 };
    int64_t value = 0;
    std::string currencyCode = "USD";
    Precision precision = Precision::Unknown;
};

// One loaded app-open ad. Its notifications may come from any thread on a device; the game
// hands them to the client's main-thread executor.
class AppOpenAdObject {
public:
    virtual ~AppOpenAdObject() = default;

    virtual void Show() = 0;
    virtual void Destroy() = 0;
    virtual std::string MediationAdapterClassName() const = 0;  // of the response information

    std::function<void()> OnAdFullScreenContentOpened;
    std::function<void()> OnAdFullScreenContentClosed;
    std::function<void(const AdMobAdError&)> OnAdFullScreenContentFailed;
    std::function<void(const AdMobAdValue&)> OnAdPaid;
};

// Google Mobile Ads (AdMob) as the game sees it: start-up with the adapter status map, the
// request configuration, app-open loads by unit, and the main-thread executor. Unit ids and
// device ids are build settings and are never logged.
class AdMobClient {
public:
    using InitCallback = std::function<void(const AdMobInitializationStatus&)>;
    using LoadCallback = std::function<void(std::shared_ptr<AppOpenAdObject>, std::optional<AdMobAdError>)>;

    virtual ~AdMobClient() = default;

    virtual void SetRaiseAdEventsOnUnityMainThread(bool value) = 0;
    virtual void SetiOSAppPauseOnBackground(bool value) = 0;
    virtual void SetTestDeviceIds(const std::vector<std::string>& ids) = 0;
    virtual void Initialize(InitCallback callback) = 0;
    virtual void LoadAppOpenAd(std::string_view adUnitId, LoadCallback callback) = 0;
    // Runs `work` on the main thread at the start of the next frame.
    virtual void ExecuteInUpdate(std::function<void()> work) = 0;

protected:
    AdMobClient() = default;
    AdMobClient(const AdMobClient&) = delete;
    AdMobClient& operator=(const AdMobClient&) = delete;
};

}  // namespace engine
