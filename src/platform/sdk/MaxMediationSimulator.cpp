/*
 * Calls change state and write an outbox record at once, while their results are queued on the
 * dispatcher and raised as events from a later Pump. For full-screen ads, Load decides the
 * outcome, LoadOutcome puts the unit in a ready set, Show takes it out again, and Open plays the
 * ad and queues the displayed, revenue, reward and hidden events. Loads are refused until start-up
 * has finished, and start-up itself first waits for any consent dialog. Banners keep their own
 * state per unit id and share a single view.
 */
#include "platform/sdk/MaxMediationSimulator.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/sdk/MainThreadDispatcher.h"
#include "platform/store/EventOutbox.h"

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

// Compact, one-line JSON. The replace handler swaps invalid UTF-8 for the replacement character,
// where the default handler would throw.
std::string Dump(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

// With a load time of 0.5 s, a slow roll takes 3 s.
constexpr double kSlowFactor = 6;  // a flaky slow load, against the profile's load time

}  // namespace

MaxMediationSimulator::MaxMediationSimulator(MainThreadDispatcher& dispatcher, std::shared_ptr<EventOutbox> outbox,
                                             AdFaultProfile profile, uint32_t seed)
    : dispatcher_(dispatcher), outbox_(std::move(outbox)), profile_(std::move(profile)), dice_(seed) {}

// The flag is cleared first, so work still queued in the dispatcher, and any that closing the
// views might queue, does nothing when it runs. That work captures `this` and would otherwise
// touch a destroyed object.
MaxMediationSimulator::~MaxMediationSimulator() {
    *alive_ = false;
    if (ConsentDialog* dialog = dialog_.get()) dialog->Destroy();
    if (AdView* view = view_.get()) view->Close();
    if (BannerView* banner = banner_.get()) banner->Close();
}

// Wraps the work so that it runs only while the simulator lives. The weak pointer is held apart
// from `this`, so the check itself stays valid after destruction, when lock() gives null.
void MaxMediationSimulator::Later(double seconds, std::function<void()> work) {
    std::weak_ptr<bool> alive = alive_;
    auto guarded = [alive, work = std::move(work)] {
        if (auto live = alive.lock(); live && *live) work();
    };
    // Zero or less means the next Pump, without reading the clock. Both branches leave the current
    // call first, so handlers don't run inside the request that caused them.
    if (seconds <= 0) dispatcher_.Post(std::move(guarded));
    else dispatcher_.PostAfter(seconds, std::move(guarded));
}

// `initializing_` stays set until FinishInitialization. With a profile that never reports, it
// stays set for good: later calls are ignored and loads keep being refused.
void MaxMediationSimulator::InitializeSdk() {
    if (initializing_ || initialized_) {
        Record("init", "ignored");
        return;
    }
    initializing_ = true;
    Record("init", "requested");
    // Start-up goes on whether or not a dialog was shown, so the argument is unused. The init
    // delay starts counting only once the consent step is over.
    AskConsent(false, [this](bool) {
        if (!profile_.initReports) return;  // the SDK never reports back
        Later(profile_.initSeconds, [this] { FinishInitialization(); });
    });
}

// Both flags change before the event is raised, so a handler may load ads straight away.
void MaxMediationSimulator::FinishInitialization() {
    initializing_ = false;
    initialized_ = true;
    configuration_.consentFlowUserGeography = consent_.region;
    // The outcome comes from the stored choice, not from SetHasUserConsent. No answer gives
    // false/false, a declined one gives isUserConsentSet true and hasUserConsent false.
    const std::optional<bool> choice = StoredChoice();
    configuration_.isUserConsentSet = choice.has_value();
    configuration_.hasUserConsent = choice.value_or(false);
    Record("init", "complete",
           Dump({{"geography", static_cast<int>(consent_.region)},
                 {"isUserConsentSet", configuration_.isUserConsentSet},
                 {"hasUserConsent", configuration_.hasUserConsent}}));
    // Handlers get a pointer to the member, which lives as long as the simulator and is not a copy
    // of their own.
    OnSdkInitializedEvent.Raise(&configuration_);
}

// Without a store file the answer lives in memory, for this simulator only. With one, the file is
// read afresh on each call, and a file that can't be opened counts as "not asked yet", with no
// warning.
std::optional<bool> MaxMediationSimulator::StoredChoice() const {
    if (consent_.storeFile.empty()) return storedInMemory_;
    std::ifstream in(consent_.storeFile);
    if (!in) return std::nullopt;
    // Parsing with exceptions off yields a discarded value for bad JSON, which fails the is_object
    // test below. The contains test must precede the lookup, because reading an absent key of a
    // const object is undefined.
    const nlohmann::json root = nlohmann::json::parse(in, nullptr, false);
    if (!root.is_object() || !root.contains("consent") || !root["consent"].is_boolean()) {
        Log::Warning("MAX: the stored consent choice " + consent_.storeFile.string() +
                     " is not {\"consent\": true|false}; asked again");
        return std::nullopt;
    }
    return root["consent"].get<bool>();
}

void MaxMediationSimulator::StoreChoice(bool accepted) {
    storedInMemory_ = accepted;
    Record("consent", accepted ? "accepted" : "declined");
    if (consent_.storeFile.empty()) return;
    std::ofstream out(consent_.storeFile, std::ios::trunc);
    out << nlohmann::json{{"consent", accepted}}.dump() << "\n";
    if (!out) Log::Error("MAX: the consent choice could not be written to " + consent_.storeFile.string());
}

// Calls `then` before returning, except when a dialog opens; then it waits for the user's answer.
// The flag passed on says whether the user was asked, not what they chose.
void MaxMediationSimulator::AskConsent(bool existingUser, std::function<void(bool)> then) {
    // An existing user is asked again whatever is stored. The order of the tests also means the
    // store is read only for a new user in the Gdpr region.
    const bool needed = consent_.region == MaxConsentFlowUserGeography::Gdpr && (existingUser || !StoredChoice());
    if (!needed) {
        then(false);
        return;
    }
    // A prepared answer stands in for the dialog and needs no engine, so it works in headless
    // runs. It is stored like a real one and reported as shown.
    if (consent_.answer) {
        Record("consent", "dialog_answered_beforehand");
        StoreChoice(*consent_.answer);
        then(true);
        return;
    }
    Engine* engine = Engine::TryCurrent();
    // With no world to draw in, or a dialog already up, nothing is asked and nothing is stored.
    if (!engine || dialog_) {
        then(false);
        return;
    }
    Record("consent", "dialog_shown");
    dialog_ = ConsentDialog::Open(engine->world(), [this, then = std::move(then)](bool accepted) {
        StoreChoice(accepted);
        then(true);
    });
}

void MaxMediationSimulator::ShowCmpForExistingUser(std::function<void(std::optional<MaxErrorInfo>)> onCompleted) {
    Record("consent", "flow_for_existing_user");
    // Not shown is an error only in the Gdpr region. Elsewhere no dialog is needed, and the caller
    // gets completion without an error.
    AskConsent(true, [this, onCompleted = std::move(onCompleted)](bool shown) {
        std::optional<MaxErrorInfo> error;
        if (!shown && consent_.region == MaxConsentFlowUserGeography::Gdpr)
            error = MaxErrorInfo{-1, "the consent flow could not be shown"};
        Soon([onCompleted, error] {
            if (onCompleted) onCompleted(error);
        });
    });
}

// Kept for the accessor and the outbox only; it changes neither the stored choice nor the
// configuration reported at start-up.
void MaxMediationSimulator::SetHasUserConsent(bool consent) {
    hasUserConsent_ = consent;
    Record("consent", "has_user_consent", Dump({{"value", consent}}));
}

void MaxMediationSimulator::SetDoNotSell(bool doNotSell) {
    doNotSell_ = doNotSell;
    Record("consent", "do_not_sell", Dump({{"value", doNotSell}}));
}

// Covers the two full-screen formats. Banners build their own info, since Format has no value for
// them.
MaxAdInfo MaxMediationSimulator::InfoFor(Format format, std::string_view unit) const {
    return {kNetworkName, std::string(unit), format == Format::Interstitial ? "INTER" : "REWARDED",
            profile_.revenueUsd};
}

bool MaxMediationSimulator::IsInterstitialReady(std::string_view adUnitId) const {
    return readyInterstitials_.find(adUnitId) != readyInterstitials_.end();
}

bool MaxMediationSimulator::IsRewardedAdReady(std::string_view adUnitId) const {
    return readyRewarded_.find(adUnitId) != readyRewarded_.end();
}

// Decides the result now and delivers it later. A refused load is reported through the load-failed
// event as well, but is not counted in `counts_.loads`.
void MaxMediationSimulator::Load(Format format, std::string_view unitId) {
    const char* kind = KindOf(format);
    std::string unit(unitId);
    // The first reason that applies wins: an empty id before start-up is reported as the SDK not
    // having started.
    const char* refusal = !initialized_  ? "the SDK has not started"
                          : unit.empty() ? "no ad unit id was given"
                                         : nullptr;
    if (refusal) {
        Record(kind, "refused", Dump({{"reason", refusal}}));
        // Retried loads are refused again and again for the same reason: said once.
        if (warned_.insert(std::string(kind) + refusal).second)
            Log::Warning(std::string("MAX: ") + kind + " load refused: " + refusal);
        // `refusal` points to a string literal, so the pointer is still valid when the queued work
        // runs.
        Soon([this, format, unit, refusal] {
            MaxErrorInfo error{-1, refusal};
            if (format == Format::Interstitial) OnInterstitialLoadFailedEvent.Raise(unit, error);
            else OnRewardedAdLoadFailedEvent.Raise(unit, error);
        });
        return;
    }
    ++counts_.loads;
    if (format == Format::Interstitial) ++interstitialLoads_;
    Record(kind, "load", R"({"unitSet": true})");
    double seconds = profile_.loadSeconds;
    bool fills = profile_.fills && profile_.networkReachable;
    if (profile_.flaky) {
        // One roll per accepted load in a flaky profile, even if the profile already rules out a
        // fill, so a given seed repeats for the same sequence of calls. A slow roll can still
        // fill; it only arrives later.
        AdFaultDice::Load roll = dice_.NextLoad();
        fills = fills && roll != AdFaultDice::Load::NoFill;
        if (roll == AdFaultDice::Load::Slow) seconds *= kSlowFactor;
    }
    Later(seconds, [this, format, unit, fills] { LoadOutcome(format, unit, fills); });
}

void MaxMediationSimulator::LoadOutcome(Format format, const std::string& unit, bool fills) {
    const char* kind = KindOf(format);
    if (!fills) {
        ++counts_.noFills;
        Record(kind, "no_fill");
        MaxErrorInfo error{204, profile_.networkReachable ? "No Fill" : "No network"};
        if (format == Format::Interstitial) OnInterstitialLoadFailedEvent.Raise(unit, error);
        else OnRewardedAdLoadFailedEvent.Raise(unit, error);
        return;
    }
    ++counts_.fills;
    // The unit is ready before the event goes out, so a handler may show it at once. This is a
    // set: two loads of one unit that both fill leave a single ad to show.
    ReadySet(format).insert(unit);
    Record(kind, "loaded");
    if (format == Format::Interstitial) OnInterstitialLoadedEvent.Raise(unit, InfoFor(format, unit));
    else OnRewardedAdLoadedEvent.Raise(unit, InfoFor(format, unit));
}

void MaxMediationSimulator::Show(Format format, std::string_view unitId) {
    const char* kind = KindOf(format);
    std::string unit(unitId);
    auto& ready = ReadySet(format);
    const bool wasReady = ready.erase(unit) > 0;  // an ad is shown once, or not at all
    // Rolled before the other checks, so a flaky profile uses up a roll even when no ad is ready.
    AdFaultDice::Show roll = profile_.flaky ? dice_.NextShow() : AdFaultDice::Show::Shows;
    // The ad was taken from the ready set above, so a failed show uses it up and the unit must be
    // loaded again.
    const bool fails = !wasReady || view_ || profile_.showFails || roll == AdFaultDice::Show::FailsToShow;
    if (fails) {
        ++counts_.showFailures;
        const char* why = !wasReady ? "no ad is ready" : view_ ? "another ad is on screen" : "the ad failed to display";
        Record(kind, "display_failed", Dump({{"reason", why}}));
        Soon([this, format, unit, why] {
            MaxErrorInfo error{-23, why};
            if (format == Format::Interstitial)
                OnInterstitialAdFailedToDisplayEvent.Raise(unit, error, InfoFor(format, unit));
            else OnRewardedAdFailedToDisplayEvent.Raise(unit, error, InfoFor(format, unit));
        });
        return;
    }
    ++counts_.shows;
    Record(kind, "show");
    // Closing early matters only for rewarded ads, where it costs the reward; an interstitial with
    // the same roll plays normally.
    const bool closesEarly =
        format == Format::Rewarded && (profile_.viewerClosesEarly || roll == AdFaultDice::Show::ClosedEarly);
    Open(format, unit, closesEarly);
}

// Builds the reward and closed callbacks, queues the displayed event, then hands the callbacks to
// an AdView or, without an engine, to timers.
void MaxMediationSimulator::Open(Format format, const std::string& unit, bool closesEarly) {
    const char* kind = KindOf(format);
    const MaxAdInfo info = InfoFor(format, unit);
    auto reward = [this, unit, info, kind] {
        ++counts_.rewards;
        Record(kind, "reward");
        Soon([this, unit, info] { OnRewardedAdReceivedRewardEvent.Raise(unit, MaxReward{"coins", 1}, info); });
    };
    auto closed = [this, format, unit, info, kind, closesEarly] {
        ++counts_.closes;
        if (closesEarly) ++counts_.earlyCloses;
        Record(kind, "hidden", Dump({{"beforeReward", closesEarly}}));
        Soon([this, format, unit, info] {
            if (format == Format::Interstitial) OnInterstitialHiddenEvent.Raise(unit, info);
            else OnRewardedAdHiddenEvent.Raise(unit, info);
        });
    };
    // Queued before the view or the timers exist, so displayed and revenue come ahead of reward
    // and hidden. Revenue is paid on display: an ad closed early still earns it.
    Soon([this, format, unit, info] {
        if (format == Format::Interstitial) OnInterstitialDisplayedEvent.Raise(unit, info);
        else OnRewardedAdDisplayedEvent.Raise(unit, info);
        Record("revenue", format == Format::Interstitial ? "interstitial" : "rewarded",
               Dump({{"network", info.networkName}, {"revenue", info.revenue}}));
        if (format == Format::Interstitial) OnInterstitialAdRevenuePaidEvent.Raise(unit, info);
        else OnRewardedAdRevenuePaidEvent.Raise(unit, info);
    });
    AdView::Script script;
    script.kind = format == Format::Interstitial ? AdView::Kind::Interstitial : AdView::Kind::Rewarded;
    script.seconds = static_cast<float>(profile_.adSeconds);
    script.viewerClosesAfter = static_cast<float>(profile_.viewerClosesAfter);
    script.viewerClosesEarly = closesEarly;
    script.network = kNetworkName;
    Engine* engine = Engine::TryCurrent();
    // For a 10 s rewarded ad with viewerClosesAfter 1, the reward falls at 10 s and the close at
    // 11 s; closed early, it ends at 5 s without a reward. `view_` stays empty on this path.
    if (!engine) {  // no world to draw in: the viewer's timing alone
        if (!closesEarly && format == Format::Rewarded) Later(script.seconds, reward);
        Later(closesEarly ? script.seconds / 2 : script.seconds + script.viewerClosesAfter, closed);
        return;
    }
    view_ = AdView::Open(engine->world(), script, reward, closed);
}

void MaxMediationSimulator::CreateBanner(std::string_view adUnitId, MaxBannerPosition position) {
    std::string unit(adUnitId);
    Record("banner", "create",
           Dump({{"unitSet", !unit.empty()}, {"bottom", position == MaxBannerPosition::BottomCenter}}));
    Banner& banner = banners_[unit];
    banner.loading = true;
    // Unlike Load, a missing start-up or unit id is not refused here but ends as no fill. The dice
    // are last in the chain, so they roll only when nothing else prevents a fill.
    const bool fills = initialized_ && !unit.empty() && profile_.fills && profile_.networkReachable &&
                       (!profile_.flaky || dice_.NextLoad() != AdFaultDice::Load::NoFill);
    Later(profile_.loadSeconds, [this, unit, fills] {
        Banner& b = banners_[unit];
        b.loading = false;
        // Creating the unit again overwrites the earlier result, so a no fill makes a loaded
        // banner unshowable.
        b.loaded = fills;
        Record("banner", fills ? "loaded" : "no_fill");
        MaxAdInfo info{kNetworkName, unit, "BANNER", profile_.revenueUsd};
        if (fills) OnBannerAdLoadedEvent.Raise(unit, info);
        else OnBannerAdLoadFailedEvent.Raise(unit, MaxErrorInfo{204, "No Fill"});
    });
}

void MaxMediationSimulator::SetBannerWidth(std::string_view, float width) {
    Record("banner", "width", Dump({{"width", width}}));
}

void MaxMediationSimulator::SetBannerBackgroundColor(std::string_view adUnitId, Color color) {
    // Indexing creates the entry, so the colour may be set before CreateBanner. It is read when
    // the view opens; one already on screen is not recoloured here.
    banners_[std::string(adUnitId)].background = color;
    Record("banner", "background", Dump({{"r", color.r}, {"g", color.g}, {"b", color.b}, {"a", color.a}}));
}

void MaxMediationSimulator::ShowBanner(std::string_view adUnitId) {
    std::string unit(adUnitId);
    Banner& banner = banners_[unit];
    // An early show is dropped, not remembered: the caller has to show again after the loaded
    // event.
    if (!banner.loaded) {
        Record("banner", "show_ignored", R"({"reason": "not loaded"})");
        return;
    }
    Record("banner", "show");
    // Repeating the call for a banner on screen adds no view, show count or revenue. Without an
    // engine there is no view, so each call counts as a new show.
    if (banner.shown && banner_) return;
    banner.shown = true;
    ++counts_.bannerShows;
    MaxAdInfo info{kNetworkName, unit, "BANNER", profile_.revenueUsd};
    if (Engine* engine = Engine::TryCurrent()) {
        banner_ = BannerView::Open(engine->world(), kNetworkName, banner.background, [this, unit, info] {
            ++counts_.bannerClicks;
            Record("banner", "clicked");
            Soon([this, unit, info] { OnBannerAdClickedEvent.Raise(unit, info); });
        });
    }
    Soon([this, unit, info] {
        Record("revenue", "banner", Dump({{"network", info.networkName}, {"revenue", info.revenue}}));
        OnBannerAdRevenuePaidEvent.Raise(unit, info);
    });
}

void MaxMediationSimulator::HideBanner(std::string_view adUnitId) {
    Banner& banner = banners_[std::string(adUnitId)];
    Record("banner", "hide");
    // `loaded` is kept, so the banner can be shown again without CreateBanner; that opens a new
    // view and pays revenue again.
    banner.shown = false;
    if (BannerView* view = banner_.get()) view->Close();
    banner_.reset();
}

void MaxMediationSimulator::SimulateApplicationPause(bool paused) {
    Record("app_state", paused ? "paused" : "resumed");
    Soon([this, paused] { OnApplicationStateChangedEvent.Raise(paused); });
}

// Written during the call itself, so a request is recorded before the outcome it leads to.
void MaxMediationSimulator::Record(std::string_view kind, std::string_view name, const std::string& parametersJson) {
    if (outbox_) outbox_->Append(kClientName, kind, name, parametersJson);
}

}  // namespace engine
