/*
 * Takes the place of the ad SDK in tests: requests append a short text to one list in call order,
 * and queries answer from two flags or a constant. Showing a full-screen ad uses up its readiness,
 * so a test must set the flag again before the next show. Ad unit names are ignored, and loading
 * or showing raises no event by itself.
 */
#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "platform/sdk/MaxMediationClient.h"

namespace engine::test {

// A mediation SDK whose readiness the test sets and whose notifications the test raises (between
// frames, where a real SDK's arrive). It writes down what it was asked.
class FakeMaxMediation : public MaxMediationClient {
public:
    bool interstitialReady = false;
    bool rewardedReady = false;
    std::vector<std::string> calls;

    // Compares whole texts, so "consent" does not count "consent 1".
    int Count(const std::string& call) const { return static_cast<int>(std::count(calls.begin(), calls.end(), call)); }

    void InitializeSdk() override { calls.push_back("init"); }
    // True from the start, even before InitializeSdk is called.
    bool IsSdkInitialized() const override { return true; }
    void SetHasUserConsent(bool consent) override { calls.push_back(consent ? "consent 1" : "consent 0"); }
    void SetDoNotSell(bool doNotSell) override { calls.push_back(doNotSell ? "do not sell 1" : "do not sell 0"); }
    bool IsTablet() const override { return false; }
    void ShowCmpForExistingUser(std::function<void(std::optional<MaxErrorInfo>)> onCompleted) override {
        calls.push_back("consent flow");
        // Completes before returning and with no error, so a caller's callback runs inside its own
        // request.
        if (onCompleted) onCompleted(std::nullopt);
    }
    void LoadInterstitial(std::string_view) override { calls.push_back("load iAd"); }
    bool IsInterstitialReady(std::string_view) const override { return interstitialReady; }
    void ShowInterstitial(std::string_view) override {
        calls.push_back("show iAd");
        interstitialReady = false;
    }
    // Loading leaves rewardedReady alone; a test decides when, or whether, the load succeeds.
    void LoadRewardedAd(std::string_view) override { calls.push_back("load rAd"); }
    bool IsRewardedAdReady(std::string_view) const override { return rewardedReady; }
    void ShowRewardedAd(std::string_view) override {
        calls.push_back("show rAd");
        rewardedReady = false;
    }
    void CreateBanner(std::string_view, MaxBannerPosition) override { calls.push_back("create banner"); }
    void SetBannerWidth(std::string_view, float) override { calls.push_back("banner width"); }
    void SetBannerBackgroundColor(std::string_view, Color color) override {
        // Black is the one colour told apart; every other one is written down as the same text.
        calls.push_back(color == Color::black() ? "banner black" : "banner colour");
    }
    void ShowBanner(std::string_view) override { calls.push_back("show banner"); }
    void HideBanner(std::string_view) override { calls.push_back("hide banner"); }

    static MaxAdInfo Info(const char* format = "INTER", double revenue = 0.002) {
        return {"TestNetwork", "unit", format, revenue};
    }
};

}  // namespace engine::test
