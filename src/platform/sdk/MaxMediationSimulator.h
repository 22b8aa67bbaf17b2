#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/core/Ref.h"
#include "platform/sdk/AdFaultProfile.h"
#include "platform/sdk/AdView.h"
#include "platform/sdk/BannerView.h"
#include "platform/sdk/ConsentDialog.h"
#include "platform/sdk/ConsentFlowSettings.h"
#include "platform/sdk/MaxMediationClient.h"

namespace engine {

class EventOutbox;
class MainThreadDispatcher;

// MAX without a network, behaving as its fault profile says. Every call is written to the outbox
// as client "MAX" (kinds "init", "consent", "interstitial", "rewarded", "banner", "app_state"),
// with whether a unit id was given but never the id. Outcomes are raised through the dispatcher:
// on the main thread, at the start of a frame, the profile's real seconds later. A shown ad is an
// AdView over the game; a shown banner a BannerView. A load before the SDK has started or
// without a unit id fails to load (warned once per reason); without network it finds no fill.
class MaxMediationSimulator : public MaxMediationClient {
public:
    static constexpr const char* kClientName = "MAX";
    static constexpr const char* kNetworkName = "Simulated Network";

    MaxMediationSimulator(MainThreadDispatcher& dispatcher, std::shared_ptr<EventOutbox> outbox,
                          AdFaultProfile profile = {}, uint32_t seed = 1);
    ~MaxMediationSimulator() override;

    void SetOutbox(std::shared_ptr<EventOutbox> outbox) { outbox_ = std::move(outbox); }  // null records nothing

    void InitializeSdk() override;
    bool IsSdkInitialized() const override { return initialized_; }
    void SetHasUserConsent(bool consent) override;
    void SetDoNotSell(bool doNotSell) override;
    bool IsTablet() const override { return false; }
    void ShowCmpForExistingUser(std::function<void(std::optional<MaxErrorInfo>)> onCompleted) override;

    // The consent flow of the next start-up (and of ShowCmpForExistingUser).
    void SetConsentFlow(ConsentFlowSettings settings) { consent_ = std::move(settings); }
    ConsentDialog* consentDialog() const { return dialog_.get(); }

    void LoadInterstitial(std::string_view adUnitId) override { Load(Format::Interstitial, adUnitId); }
    bool IsInterstitialReady(std::string_view adUnitId) const override;
    void ShowInterstitial(std::string_view adUnitId) override { Show(Format::Interstitial, adUnitId); }
    void LoadRewardedAd(std::string_view adUnitId) override { Load(Format::Rewarded, adUnitId); }
    bool IsRewardedAdReady(std::string_view adUnitId) const override;
    void ShowRewardedAd(std::string_view adUnitId) override { Show(Format::Rewarded, adUnitId); }

    void CreateBanner(std::string_view adUnitId, MaxBannerPosition position) override;
    void SetBannerWidth(std::string_view adUnitId, float width) override;
    void SetBannerBackgroundColor(std::string_view adUnitId, Color color) override;
    void ShowBanner(std::string_view adUnitId) override;
    void HideBanner(std::string_view adUnitId) override;

    // The device's pause and resume, as the platform reports them (window focus, minimise, or a
    // test): raised as OnApplicationStateChangedEvent at the next frame.
    void SimulateApplicationPause(bool paused);

    // What happened, for tests, tools and the fault matrix.
    struct Counts {
        int loads = 0, fills = 0, noFills = 0, shows = 0, showFailures = 0, rewards = 0, closes = 0, earlyCloses = 0;
        int bannerShows = 0, bannerClicks = 0;
    };
    const Counts& counts() const { return counts_; }
    int interstitialLoadCount() const { return interstitialLoads_; }
    AdView* openView() const { return view_.get(); }
    BannerView* bannerView() const { return banner_.get(); }
    bool hasUserConsent() const { return hasUserConsent_; }
    bool doNotSell() const { return doNotSell_; }
    const AdFaultProfile& profile() const { return profile_; }

private:
    enum class Format { Interstitial, Rewarded };
    struct Banner {
        bool loading = false, loaded = false, shown = false;
        Color background = Color::black();
    };

    static const char* KindOf(Format format) { return format == Format::Interstitial ? "interstitial" : "rewarded"; }
    MaxAdInfo InfoFor(Format format, std::string_view unit) const;
    void Load(Format format, std::string_view unit);
    void Show(Format format, std::string_view unit);
    void Open(Format format, const std::string& unit, bool closesEarly);
    void LoadOutcome(Format format, const std::string& unit, bool fills);
    std::set<std::string, std::less<>>& ReadySet(Format format) {
        return format == Format::Interstitial ? readyInterstitials_ : readyRewarded_;
    }
    void Later(double seconds, std::function<void()> work);
    void Soon(std::function<void()> work) { Later(0, std::move(work)); }
    void Record(std::string_view kind, std::string_view name, const std::string& parametersJson = "{}");
    std::optional<bool> StoredChoice() const;
    void StoreChoice(bool accepted);
    // The dialog (or the answer given beforehand), then `then`; at once when none is needed.
    void AskConsent(bool existingUser, std::function<void(bool shown)> then);
    void FinishInitialization();

    MainThreadDispatcher& dispatcher_;
    std::shared_ptr<EventOutbox> outbox_;
    AdFaultProfile profile_;
    AdFaultDice dice_;
    bool initializing_ = false;
    bool initialized_ = false;
    bool hasUserConsent_ = false;
    bool doNotSell_ = false;
    int interstitialLoads_ = 0;
    Counts counts_;
    std::set<std::string, std::less<>> readyInterstitials_, readyRewarded_;
    std::map<std::string, Banner, std::less<>> banners_;
    std::set<std::string> warned_;
    Ref<AdView> view_;
    Ref<BannerView> banner_;
    ConsentFlowSettings consent_;
    MaxSdkConfiguration configuration_;
    Ref<ConsentDialog> dialog_;
    std::optional<bool> storedInMemory_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // posted work checks it
};

}  // namespace engine
