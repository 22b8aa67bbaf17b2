/*
 * Simulates app-open ads by writing calls to the outbox and posting their outcomes to the
 * dispatcher after delays from the profile. A load that fills creates an Ad; showing it opens an
 * AdView, or starts a timer when there is no current Engine, and both end in the same closing
 * callback. Later drops work once the simulator is gone, using the shared alive_ flag, and an Ad
 * checks that flag before it uses its owner. Pending work holds ads weakly, so an ad the caller
 * releases gets no further notifications.
 */
#include "platform/sdk/AdMobSimulator.h"

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/sdk/MainThreadDispatcher.h"
#include "platform/store/EventOutbox.h"

namespace engine {
namespace {

using Json = nlohmann::ordered_json;
// Writes compact JSON; invalid UTF-8 is replaced, where the default handler would throw.
std::string Dump(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

}  // namespace

// The loaded ad: shows itself as an AdView and reports through its notifications.
class AdMobSimulator::Ad : public AppOpenAdObject {
public:
    // Keeps a weak link to the owner's flag, since the caller may hold the ad longer than the
    // simulator lives.
    explicit Ad(AdMobSimulator& owner) : owner_(owner), alive_(owner.alive_) {}

    void Show() override {
        if (Gone()) return;
        if (destroyed_ || shown_) {
            owner_.Record("app_open", "display_failed", R"({"reason": "shown already or destroyed"})");
            Fail({-1, "The ad has already been shown or destroyed"});
            return;
        }
        // Set before the failure test, so a failed display also uses up the ad and a second Show
        // reports code -1.
        shown_ = true;
        // The order matters: the dice are rolled only for a flaky profile that does not already
        // fail every show, so other profiles leave the sequence alone. A view that is still open
        // also makes the show fail.
        const bool fails = owner_.profile_.showFails ||
                           (owner_.profile_.flaky && owner_.dice_.NextShow() == AdFaultDice::Show::FailsToShow) ||
                           owner_.view_;
        if (fails) {
            owner_.Record("app_open", "display_failed", R"({"reason": "the ad failed to display"})");
            Fail({-3, "The ad failed to display"});
            return;
        }
        ++owner_.shows_;
        owner_.Record("app_open", "show");
        auto self = weak_;
        // Posted, so that Show returns before the caller hears of it. Opened comes before paid,
        // and the default 1500 micros are 0.0015 USD.
        owner_.Later(0, [self] {
            if (auto ad = self.lock()) {
                if (ad->OnAdFullScreenContentOpened) ad->OnAdFullScreenContentOpened();
                AdMobAdValue value{ad->owner_.profile_.appOpenMicros, "USD", AdMobAdValue::Precision::Estimated};
                ad->owner_.Record("revenue", "app_open", Dump({{"valueMicros", value.value}, {"currency", "USD"}}));
                if (ad->OnAdPaid) ad->OnAdPaid(value);
            }
        });
        AdView::Script script;
        script.kind = AdView::Kind::AppOpen;
        script.seconds = static_cast<float>(owner_.profile_.adSeconds);
        script.viewerClosesAfter = static_cast<float>(owner_.profile_.viewerClosesAfter);
        script.network = "AdMob";
        // The view can close while the simulator is being destroyed, so a live ad is not enough:
        // Gone must be checked before owner_ is used.
        auto closed = [self] {
            if (auto ad = self.lock(); ad && !ad->Gone()) {
                ad->owner_.Record("app_open", "hidden");
                ad->owner_.Later(0, [self] {
                    if (auto a = self.lock(); a && a->OnAdFullScreenContentClosed) a->OnAdFullScreenContentClosed();
                });
            }
        };
        // Without an engine no panel can be drawn, so a timer stands in for it: 5 + 1 = 6 seconds
        // with the default profile.
        if (Engine* engine = Engine::TryCurrent())
            owner_.view_ = AdView::Open(engine->world(), script, nullptr, closed);
        else owner_.Later(script.seconds + script.viewerClosesAfter, closed);
    }
    void Destroy() override {
        if (!Gone()) owner_.Record("app_open", "destroy");
        destroyed_ = true;
    }
    std::string MediationAdapterClassName() const override { return kAdapterClassName; }

    // Set by LoadAppOpenAd right after construction; while it is empty, no notification can reach
    // the ad.
    std::weak_ptr<Ad> weak_;

private:
    // True when the flag has been freed, and also when it still exists but the destructor has set
    // it to false.
    bool Gone() const { return !alive_.lock() || !*alive_.lock(); }
    void Fail(AdMobAdError error) {
        auto self = weak_;
        owner_.Later(0, [self, error] {
            if (auto ad = self.lock(); ad && ad->OnAdFullScreenContentFailed) ad->OnAdFullScreenContentFailed(error);
        });
    }

    // Valid only while Gone() is false.
    AdMobSimulator& owner_;
    std::weak_ptr<bool> alive_;
    bool shown_ = false;
    bool destroyed_ = false;
};

AdMobSimulator::AdMobSimulator(MainThreadDispatcher& dispatcher, std::shared_ptr<EventOutbox> outbox,
                               AdFaultProfile profile, uint32_t seed)
    : dispatcher_(dispatcher), outbox_(std::move(outbox)), profile_(std::move(profile)), dice_(seed ^ 0x5bd1e995u) {}

// The flag is cleared before the view is closed, so the view's closing callback finds the ad Gone
// and leaves this object alone.
AdMobSimulator::~AdMobSimulator() {
    *alive_ = false;
    if (AdView* view = view_.get()) view->Close();
}

// The dispatcher may keep work longer than this object lives, so the flag is tested when the work
// runs. That is what lets callers capture a plain this.
void AdMobSimulator::Later(double seconds, std::function<void()> work) {
    std::weak_ptr<bool> alive = alive_;
    auto guarded = [alive, work = std::move(work)] {
        if (auto live = alive.lock(); live && *live) work();
    };
    if (seconds <= 0) dispatcher_.Post(std::move(guarded));
    else dispatcher_.PostAfter(seconds, std::move(guarded));
}

void AdMobSimulator::SetRaiseAdEventsOnUnityMainThread(bool value) {
    Record("config", "raise_ad_events_on_main_thread", Dump({{"value", value}}));
}

void AdMobSimulator::SetiOSAppPauseOnBackground(bool value) {
    Record("config", "ios_app_pause_on_background", Dump({{"value", value}}));
}

void AdMobSimulator::SetTestDeviceIds(const std::vector<std::string>& ids) {
    Record("config", "test_devices", Dump({{"count", ids.size()}}));
}

// A repeated call is recorded under another name but still completes. With initReports false the
// request is recorded and the callback never runs.
void AdMobSimulator::Initialize(InitCallback callback) {
    Record("init", initCalled_ ? "requested_again" : "requested");
    initCalled_ = true;
    if (!profile_.initReports) return;
    Later(profile_.initSeconds, [this, callback = std::move(callback)] {
        AdMobInitializationStatus status = {
            {"com.google.ads.mediation.applovin.AppLovinMediationAdapter",
             {AdapterStatus::State::NotReady, "Adapter not configured in this build", 0}},
            {"com.google.android.gms.ads.MobileAds", {AdapterStatus::State::Ready, "", 12}},
        };
        Record("init", "complete", Dump({{"adapters", status.size()}}));
        if (callback) callback(status);
    });
}

// The unit id is reduced to a bool at once, so the string behind the view need not outlive the
// call.
void AdMobSimulator::LoadAppOpenAd(std::string_view adUnitId, LoadCallback callback) {
    const bool unitSet = !adUnitId.empty();
    ++loads_;
    Record("app_open", "load", Dump({{"unitSet", unitSet}}));
    bool fills = unitSet && profile_.fills && profile_.networkReachable;
    double seconds = profile_.loadSeconds;
    // A roll can take a fill away but never grant one. A slow load takes six times as long: 1.5
    // seconds become 9.
    if (profile_.flaky) {
        AdFaultDice::Load roll = dice_.NextLoad();
        fills = fills && roll != AdFaultDice::Load::NoFill;
        if (roll == AdFaultDice::Load::Slow) seconds *= 6;
    }
    // The outcome is fixed when the load is requested; only its delivery waits.
    Later(seconds, [this, fills, callback = std::move(callback)] {
        if (!fills) {
            Record("app_open", "no_fill");
            if (callback) callback(nullptr, AdMobAdError{3, "No fill."});
            return;
        }
        auto ad = std::make_shared<Ad>(*this);
        ad->weak_ = ad;
        Record("app_open", "loaded");
        if (callback) callback(ad, std::nullopt);
    });
}

// Posted without Later's guard, so this work still runs if the simulator is destroyed first.
void AdMobSimulator::ExecuteInUpdate(std::function<void()> work) { dispatcher_.Post(std::move(work)); }

void AdMobSimulator::Record(std::string_view kind, std::string_view name, const std::string& parametersJson) {
    if (outbox_) outbox_->Append(kClientName, kind, name, parametersJson);
}

}  // namespace engine
