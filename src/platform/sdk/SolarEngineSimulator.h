#pragma once
#include <memory>

#include "platform/sdk/AdFaultProfile.h"
#include "platform/sdk/SolarEngineClient.h"

namespace engine {

class EventOutbox;
class MainThreadDispatcher;

// SolarEngine without a network: every call goes to the outbox as client "SolarEngine" (kinds
// "init", "config", "ad_impression", "custom", "first_event"), with whether a key was given but
// never the key. Start-up reports the profile's code after half a second, or never when the
// profile's SDKs do not report.
class SolarEngineSimulator : public SolarEngineClient {
public:
    static constexpr const char* kClientName = "SolarEngine";
    static constexpr double kInitSeconds = 0.5;

    SolarEngineSimulator(MainThreadDispatcher& dispatcher, std::shared_ptr<EventOutbox> outbox,
                         AdFaultProfile profile = {});
    ~SolarEngineSimulator() override;

    void SetOutbox(std::shared_ptr<EventOutbox> outbox) { outbox_ = std::move(outbox); }

    void PreInitSeSDK(std::string_view appKey) override;
    void Initialize(std::string_view appKey, const SolarEngineConfig& config, InitCallback callback) override;
    void SetGDPRArea(bool isGDPRArea) override;
    void TrackAdImpression(const SEAdImpressionAttributes& attributes) override;
    void TrackCustom(std::string_view eventName, std::string_view propertiesJson) override;
    void TrackFirstEvent(std::string_view eventName, std::string_view checkId) override;

    int impressionCount() const { return impressions_; }

private:
    void Record(std::string_view kind, std::string_view name, const std::string& parametersJson = "{}");

    MainThreadDispatcher& dispatcher_;
    std::shared_ptr<EventOutbox> outbox_;
    AdFaultProfile profile_;
    int impressions_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace engine
