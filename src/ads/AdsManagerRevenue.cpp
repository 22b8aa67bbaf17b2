// The revenue side of AdsManager: each MAX impression's revenue queued twice and sent, one
// report per queue every 2 s, to Firebase and SolarEngine.
#include "ads/AdsManager.h"

#include <nlohmann/json.hpp>

#include "ads/PaidEventPacing.h"
#include "common/GameKeys.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/sdk/SdkSystem.h"
#include "services/FirebaseAnalyticsManager.h"
#include "services/PluginsManager.h"

using engine::Log;

namespace {

using Json = nlohmann::ordered_json;

// These names are stored with the journal entries and compared again on restore, where whatever is
// not kFirebaseQueue lands in the SolarEngine queue. Renaming one would misroute entries left by
// an earlier run.
constexpr const char* kFirebaseQueue = "Firebase";
constexpr const char* kSolarQueue = "Solar";

// Turns the labels given to Enqueue back into an ad type. An unknown or empty label counts as an
// interstitial, so a new label needs its own line here.
QZAdsType FormatOfLabel(const std::string& label) {
    if (label == "banner") return QZAdsType::BannerAd;
    if (label == "rAd") return QZAdsType::RewardedVideoAd;
    return QZAdsType::InterstitialAd;
}

// What the journal keeps of a report: everything but the unit id, which the label gives back.
std::string JournalRecord(const AdsManager::PaidEventArgs& args) {
    // The replace handler matters because the network name comes from the SDK: by default dump
    // throws on invalid UTF-8, whereas here the bad bytes are substituted and the report survives.
    // The indent of -1 keeps the record on one line.
    return Json{{"label", args.adType},
                {"network", args.adValue.networkName},
                {"format", args.adValue.adFormat},
                {"revenue", args.adValue.revenue}}
        .dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace

// Each service gets its own copy with its own journal id, because the two deliveries succeed or
// wait independently. The record is journaled before the report joins its queue, so a report
// waiting in memory already has its entry.
void AdsManager::Enqueue(const std::string& label, const engine::MaxAdInfo& adInfo) {
    PaidEventArgs forFirebase(label, adInfo);
    forFirebase.journalId = journal_.Waiting(kFirebaseQueue, JournalRecord(forFirebase));
    paidEventsFirebaseQueue.push_back(std::move(forFirebase));
    PaidEventArgs forSolar(label, adInfo);
    forSolar.journalId = journal_.Waiting(kSolarQueue, JournalRecord(forSolar));
    paidEventsSolarQueue.push_back(std::move(forSolar));
}

void AdsManager::RestoreWaitingPaidEvents() {
    for (const PaidEventJournal::Entry& entry : journal_.Restore()) {
        // With exceptions switched off, a damaged record parses to a discarded value, which is not
        // an object, and is skipped without stopping the rest of the restore.
        Json record = Json::parse(entry.record, nullptr, false);
        if (!record.is_object()) continue;
        const std::string label = record.value("label", "");
        // The unit id is looked up afresh from the label and the current isTestAd, so a restored
        // report carries today's id for that format. Missing keys fall back to empty text or a
        // revenue of 0.
        engine::MaxAdInfo info{record.value("network", ""), GameKeys::GetAdKey(FormatOfLabel(label), isTestAd),
                               record.value("format", ""), record.value("revenue", 0.0)};
        PaidEventArgs args(label, info);
        // Keeps the id of the entry it was read from, so that the later Sent call confirms that
        // entry and no new one is written.
        args.journalId = entry.id;
        (entry.queue == kFirebaseQueue ? paidEventsFirebaseQueue : paidEventsSolarQueue).push_back(std::move(args));
    }
    if (!paidEventsFirebaseQueue.empty() || !paidEventsSolarQueue.empty())
        Log::Info("QZ >> AdsManager: " + std::to_string(paidEventsFirebaseQueue.size() + paidEventsSolarQueue.size()) +
                  " revenue reports from the last run are waiting to be sent");
}

// The handlers take the report by value because either may put it back in its queue when its
// service is not ready.
void AdsManager::DrainPaidEvents() {
    DrainPacedPaidEvents(
        paidEventDelay, kPaidEventPeriod, paidEventsFirebaseQueue, paidEventsSolarQueue,
        [this](PaidEventArgs args) { HandleAdPaidEvent(std::move(args)); },
        [this](PaidEventArgs args) { TrackSolarEngineAdImpression(std::move(args)); });
}

// Sends one report as two Firebase events with the same parameters. Until Firebase is ready, each
// attempt asks for its initialisation and returns the report to the back of the queue, behind
// newer ones, with its journal entry still unconfirmed.
void AdsManager::HandleAdPaidEvent(PaidEventArgs args) {
    if (!PluginsManager::Instance || !PluginsManager::Instance->isFirebaseInitialized) {
        Log::Info("QZ >> HandleAdPaidEvent, Firebase not initialized, returning now");
        PluginsManager::InitFirebase();
        paidEventsFirebaseQueue.push_back(std::move(args));
        return;
    }
    Log::Info("QZ >> HandleAdPaidEvent _AdType " + args.adType + " > " + args.adValue.networkName);
    const std::vector<engine::FirebaseParameter> parameters = {
        {"ad_platform", "AppLovin"},
        {"ad_source", args.adValue.networkName},
        {"ad_unit_name", args.adValue.adUnitIdentifier},
        {"ad_format", args.adValue.adFormat},
        {"value", args.adValue.revenue},
        {"currency", "USD"},
    };
    FirebaseAnalyticsManager::Instance()->LogEvent("ad_impression", parameters);
    Log::Info("QZ >> HandleAdPaidEvent _ sending 'ad_impression' firebase event");
    FirebaseAnalyticsManager::Instance()->LogEvent("paid_ad_impression", parameters);
    Log::Info("QZ >> HandleAdPaidEvent _ sending 'paid_ad_impression' firebase event");
    // Confirmed only after both events are logged. A run that ends before this point leaves the
    // entry waiting, so a report may be repeated but is not dropped.
    journal_.Sent(args.journalId);
}

void AdsManager::TrackSolarEngineAdImpression(PaidEventArgs args) {
    if (!PluginsManager::isSolarEngineInitialized) {
        PluginsManager::InitSolarSDK();
        paidEventsSolarQueue.push_back(std::move(args));
        return;
    }
    Log::Info("QZ >> TrackSolarEngineAdImpression");
    engine::SEAdImpressionAttributes impression;
    impression.ad_platform = args.adValue.networkName;
    impression.mediation_platform = "max";
    impression.ad_id = args.adValue.adUnitIdentifier;
    impression.ad_type = GetMaxAdFormat(args.adValue.adFormat, args.adType);
    // MAX gives the revenue of a single impression, while eCPM is per thousand: 0.005 USD becomes
    // 5. Firebase above receives the unscaled figure.
    impression.ad_ecpm = args.adValue.revenue * 1000;
    impression.currency_type = "USD";
    impression.is_rendered = true;
    world().engine().GetSystem<engine::SdkSystem>().solarEngine().TrackAdImpression(impression);
    Log::Info("QZ >> TrackSolarEngineAdImpression Sent");
    journal_.Sent(args.journalId);
}

// The first matching line wins, and each accepts an exact format, a lower-case fragment or the
// queue label. The search is case-sensitive: "REWARDED_INTER" with label "iAd" misses the first
// two lines and gives 3 through its label. The three labels Enqueue receives always find a match,
// so -1 needs another label, such as an empty one from a restored record, together with an unknown
// format.
int AdsManager::GetMaxAdFormat(const std::string& _maxAdFormat, const std::string& _adType) {
    Log::Info("QZ >> GetMaxAdFormat : _maxAdFormat: " + _maxAdFormat);
    auto has = [&](const char* part) { return _maxAdFormat.find(part) != std::string::npos; };
    if (_maxAdFormat == "BANNER" || has("bann") || _adType == "banner") return 8;
    if (_maxAdFormat == "REWARDED" || has("rewarded") || _adType == "rAd") return 1;
    if (_maxAdFormat == "INTER" || has("interstitial") || _adType == "iAd") return 3;
    if (_maxAdFormat == "APPOPEN" || has("open") || _adType == "AppOpenAd") return 2;
    return -1;
}

void AdsManager::InterstitialAd_OnPaidEvent(const std::string&, const engine::MaxAdInfo& adInfo) {
    Log::Info("QZ >> InterstitialAd_OnPaidEvent ");
    // The label is more than a name for the log: FormatOfLabel and GetMaxAdFormat both compare it,
    // so the three spellings used by these handlers must stay in step with theirs.
    Enqueue("iAd", adInfo);
}

void AdsManager::RewardedAd_OnPaidEvent(const std::string&, const engine::MaxAdInfo& adInfo) {
    Log::Info("QZ >> RewardedAd_OnPaidEvent ");
    Enqueue("rAd", adInfo);
}

void AdsManager::OnBannerAdRevenuePaidEvent(const std::string&, const engine::MaxAdInfo& adInfo) {
    Log::Info("QZ >> OnBannerAdRevenuePaidEvent");
    Enqueue("banner", adInfo);
}
