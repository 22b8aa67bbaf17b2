/*
 * Counts a run's ads, level loads, restarts and rewards, and turns each broken expectation into a
 * line of text. AfterFrame polls the scene for the current level and the ad on screen, while two
 * event subscriptions count completed levels and paid rewards. Finish joins those counters with
 * the SDK's own figures, compares them and adds to the same violations_ list the frame checks use.
 * The asked-for numbers must therefore be set before Finish, and Line gives the full verdict only
 * after it.
 */
#include "app/AdsLedger.h"

#include "ads/AdsManager.h"
#include "common/EventManager.h"
#include "common/UserPrefs.h"
#include "game/GameManager.h"
#include "game/Level.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/sdk/SdkSystem.h"
#include "platform/store/EventOutbox.h"

// Keeps the first 20 messages and drops later ones, so a check that fails on frame after frame
// cannot grow the list without end.
void AdsLedger::Violation(const std::string& what) {
    if (violations_.size() < 20) violations_.push_back(what);
}

AdsLedger::~AdsLedger() {
    // The subscriptions carry this object's address, so they must go before it does. A ledger that
    // never had a frame has none to undo.
    if (!listening_) return;
    EventManager::OnLevelComplete.Unsubscribe(this, &AdsLedger::LevelCompleted);
    AdsManager::rewardUser.Unsubscribe(this, &AdsLedger::RewardPaid);
}

// The game's own slots are cleared when a run starts, so the ledger joins them on its first frame.
void AdsLedger::Listen() {
    // AfterFrame calls this every frame; the flag keeps it to one subscription per event.
    if (listening_) return;
    listening_ = true;
    EventManager::OnLevelComplete.Subscribe(this, &AdsLedger::LevelCompleted);
    AdsManager::rewardUser.Subscribe(this, &AdsLedger::RewardPaid);
}

// Every level after the first of the run is the next level that a completed one loaded, or the
// same level started over (at the same progress).
void AdsLedger::CountLevelLoads() {
    const Level* level = GameManager::Instance ? GameManager::Instance->currentLvl.get() : nullptr;
    if (!level || level == level_.get()) return;
    const int progress = UserPrefs::LevelsPlayed();
    // The first level seen only sets counting_. After that, a new level at progress 5 when the
    // last one was also loaded at 5 is a restart, and one at 6 is a next level.
    if (counting_) ++(progress == levelProgress_ ? restarts_ : levelLoads_);
    counting_ = true;
    level_ = level;
    levelProgress_ = progress;
}

void AdsLedger::AfterFrame() {
    Listen();
    CountLevelLoads();
    engine::AdView* view = engine_.world().FindObjectOfType<engine::AdView>();
    // An ad view stays up for many frames, so it is counted only on the frame that first finds it.
    if (view && view != view_.get()) {
        view_ = view;
        switch (view->kind()) {
            case engine::AdView::Kind::Interstitial:
                ++interstitials_;
                // An interstitial that appears while a reward type is set counts as earning a
                // reward; Finish adds these to the simulator's own rewards.
                if (AdsManager::Instance && AdsManager::Instance->rewardType != RewardsType::None) ++rewardCarrying_;
                break;
            case engine::AdView::Kind::Rewarded: ++rewarded_; break;
            case engine::AdView::Kind::AppOpen: ++appOpen_; break;
        }
    }
    const bool open = AdsManager::isAdOpen;
    framesSinceClose_ = open ? 0 : framesSinceClose_ + 1;
    if (wasOpen_ && !open) framesSinceClose_ = 1;
    wasOpen_ = open;
    // The first frame without an ad is let pass: if an ad is gone at frame 100, the count is 1
    // there and the time scale is checked from frame 101, where it is 2.
    if (!open && framesSinceClose_ >= 2 && engine::Time::timeScale() != 1)
        Violation("time scale " + std::to_string(engine::Time::timeScale()) + " at frame " +
                  std::to_string(engine::Time::frameCount()) + " with no ad open");
}

// Call it once, at the end: the checks append to violations_, so a second call would list the same
// failures again.
AdsLedger::Figures AdsLedger::Finish() {
    auto& sdk = engine_.GetSystem<engine::SdkSystem>();
    Figures f;
    f.profile = sdk.adProfile().name;
    f.interstitials = interstitials_;
    f.rewarded = rewarded_;
    f.appOpen = appOpen_;
    // Without a simulator these three figures stay 0, and a paid reward would then fail the check
    // against the earned ones.
    if (const engine::MaxMediationSimulator* max = sdk.maxMediationSimulator()) {
        f.showFailures = max->counts().showFailures;
        f.rewardsEarned = max->counts().rewards + rewardCarrying_;
        f.bannerShows = max->counts().bannerShows;
    }
    for (const engine::OutboxRecord& r : sdk.outbox().ReadAll())
        if (r.kind == "design" && r.name == "MAX:rAd:ShowFallback") ++f.fallbacks;
    f.rewardedAsked = rewardedAsked_;
    f.rewardsPaid = rewardsPaid_;
    f.levelsCompleted = levelsCompleted_;
    f.nextLevelLoads = levelLoads_;
    f.restarts = restarts_;
    f.restartsAsked = restartsAsked_;
    // Loads may equal completions or be one short. With 3 levels completed, 3 or 2 loads pass,
    // while 4 or 1 are reported.
    if (f.nextLevelLoads > f.levelsCompleted)
        Violation(std::to_string(f.nextLevelLoads - f.levelsCompleted) + " next levels loaded more than completed");
    // The run stops as its last level completes; that one's next level may still be on its way.
    if (f.nextLevelLoads + 1 < f.levelsCompleted)
        Violation(std::to_string(f.levelsCompleted) + " levels completed but " + std::to_string(f.nextLevelLoads) +
                  " next levels loaded");
    if (f.restarts != f.restartsAsked)
        Violation(std::to_string(f.restarts) + " levels started over for " + std::to_string(f.restartsAsked) +
                  " asked");
    // Tests for equality, so a reward earned but not paid is reported as well as one paid too
    // often.
    if (f.rewardsPaid != f.rewardsEarned)
        Violation(std::to_string(f.rewardsPaid) + " rewards paid for " + std::to_string(f.rewardsEarned) + " earned");
    if (f.rewardsPaid > f.rewardedAsked)
        Violation(std::to_string(f.rewardsPaid) + " rewards paid for " + std::to_string(f.rewardedAsked) + " asked");
    // An ad still open at the end may hold the time scale, so only an end without one is judged.
    if (!AdsManager::isAdOpen && engine::Time::timeScale() != 1)
        Violation("the run ended at a time scale other than 1");
    return f;
}

// The figures come from the argument but the verdict from violations_, so pass the figures of this
// ledger's own Finish.
std::string AdsLedger::Line(const Figures& f) const {
    std::string line = "ads (" + f.profile + "): " + std::to_string(f.interstitials) + " interstitials, " +
                       std::to_string(f.rewarded) + " rewarded, " + std::to_string(f.appOpen) + " app-open shown; " +
                       std::to_string(f.showFailures) + " failed to show; rewarded asked " +
                       std::to_string(f.rewardedAsked) + ", rewards paid " + std::to_string(f.rewardsPaid) +
                       " (earned " + std::to_string(f.rewardsEarned) + "), fallbacks " + std::to_string(f.fallbacks) +
                       "; banner shown " + std::to_string(f.bannerShows) + "; next level loaded " +
                       std::to_string(f.nextLevelLoads) + " for " + std::to_string(f.levelsCompleted) + " levels";
    if (f.restarts > 0) line += ", " + std::to_string(f.restarts) + " started over";
    if (violations_.empty()) return line + "; checks ok";
    line += "; FAILED:";
    for (const std::string& v : violations_) line += " " + v + ";";
    return line;
}
