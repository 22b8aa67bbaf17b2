#pragma once
#include <string_view>

namespace engine {

// The AppLovin MAX mediation SDK as the game sees it, so far: start-up and interstitials by ad
// unit id. Main thread only. Unit ids are build settings and are never logged.
class MaxMediationClient {
public:
    virtual ~MaxMediationClient() = default;

    // Starts the SDK (and, on a device, its consent flow). A second call is ignored.
    virtual void InitializeSdk() = 0;
    virtual bool IsSdkInitialized() const = 0;

    // Asks for an interstitial for the unit; it becomes ready later, or never (no fill).
    virtual void LoadInterstitial(std::string_view adUnitId) = 0;
    virtual bool IsInterstitialReady(std::string_view adUnitId) const = 0;

protected:
    MaxMediationClient() = default;
    MaxMediationClient(const MaxMediationClient&) = default;
    MaxMediationClient& operator=(const MaxMediationClient&) = default;
};

}  // namespace engine
