#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace engine {

// SolarEngine's published ad-impression attributes, filled field by field.
struct SEAdImpressionAttributes {
    std::string ad_platform;
    std::string mediation_platform;
    std::string ad_appid;
    std::string ad_id;
    int ad_type = -1;
    double ad_ecpm = 0;
    std::string currency_type;
    bool is_rendered = false;
};

struct SolarEngineConfig {
    bool isGDPRArea = false;
    bool logEnabled = false;
};

// The SolarEngine attribution client as the game sees it: pre-initialise and initialise with the
// application key (the result arrives on the main thread as a code, 0 for success), the GDPR-area
// flag, ad-impression records, custom events and the first-event record. The key is never logged.
class SolarEngineClient {
public:
    using InitCallback = std::function<void(int code)>;

    virtual ~SolarEngineClient() = default;

    virtual void PreInitSeSDK(std::string_view appKey) = 0;
    virtual void Initialize(std::string_view appKey, const SolarEngineConfig& config, InitCallback callback) = 0;
    virtual void SetGDPRArea(bool isGDPRArea) = 0;
    virtual void TrackAdImpression(const SEAdImpressionAttributes& attributes) = 0;
    // Properties as a JSON object text.
    virtual void TrackCustom(std::string_view eventName, std::string_view propertiesJson) = 0;
    virtual void TrackFirstEvent(std::string_view eventName, std::string_view checkId) = 0;

protected:
    SolarEngineClient() = default;
    SolarEngineClient(const SolarEngineClient&) = delete;
    SolarEngineClient& operator=(const SolarEngineClient&) = delete;
};

}  // namespace engine
