// A whole menu loop of a run: 30 levels of autoplay from a fresh data directory, read back as one
// timeline of what the outbox received and what the store (and the rig's hand) changed, frame by
// frame, and walked in order: the first screen's chapter ad, the shop tutorial, then every shop
// visit and offer as they come, each change of the store accounted for by the event before it.
// The store's changes of a frame are placed after that frame's outbox records.
#include <gtest/gtest.h>

#include "support/StoreSql.h"
#include "support/TempDir.h"

#include <algorithm>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "app/HeadlessGame.h"
#include "common/UserPrefs.h"
#include "common/WeaponType.h"
#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/core/World.h"
#include "platform/sdk/SdkSystem.h"
#include "platform/store/EventOutbox.h"
#include "ui/ShopItem.h"
#include "ui/UI_Shop.h"
#include "weapons/WeaponsManager.h"

namespace {

namespace fs = std::filesystem;

// What the store holds that the menus change, and the weapon in the rig's hand.
struct Holdings {
    int cash = 0;
    std::string equipped;
    std::vector<std::string> unlocked;
    bool tutorialDone = false;
    std::string hand;
};

// The store's changes of one frame, and where the outbox stood at the frame's end.
struct Change {
    int64_t outboxCount = 0;
    std::vector<std::string> lines;  // "store cash -500", "store unlocked Plunger", "hand Plunger", ...
};

class Journal {
public:
    void AfterFrame(engine::Engine& engine) {
        if (!UserPrefs::Instance) return;
        const Holdings now = Read(engine);
        NotePrices(engine);
        Change change;
        change.outboxCount = engine.GetSystem<engine::SdkSystem>().outbox().Count();
        if (now.cash != last_.cash) change.lines.push_back("store cash " + Signed(now.cash - last_.cash));
        for (const std::string& weapon : now.unlocked)
            if (std::find(last_.unlocked.begin(), last_.unlocked.end(), weapon) == last_.unlocked.end())
                change.lines.push_back("store unlocked " + weapon);
        if (now.equipped != last_.equipped) change.lines.push_back("store equipped " + now.equipped);
        if (now.tutorialDone && !last_.tutorialDone) change.lines.push_back("store shop tutorial done");
        if (now.hand != last_.hand) change.lines.push_back("hand " + now.hand);
        last_ = now;
        if (!change.lines.empty()) changes_.push_back(std::move(change));
    }

    // The outbox's records ("design Gameplay:Shop:Open", "MAX rewarded load", ...) with the
    // store's changes in between, in order.
    std::vector<std::string> Timeline(const fs::path& dataDir) const {
        std::vector<std::string> timeline;
        size_t next = 0;
        const auto flushUpTo = [&](int64_t count) {
            for (; next < changes_.size() && changes_[next].outboxCount <= count; ++next)
                timeline.insert(timeline.end(), changes_[next].lines.begin(), changes_[next].lines.end());
        };
        flushUpTo(0);
        int64_t count = 0;
        for (const engine::OutboxRecord& r : engine::EventOutbox::Open(dataDir)->ReadAll()) {
            timeline.push_back(r.client == "GameAnalytics" && r.kind == "design"
                                   ? "design " + r.name
                                   : r.client + " " + r.kind + " " + r.name);
            flushUpTo(++count);
        }
        flushUpTo(INT64_MAX);
        return timeline;
    }

    const Holdings& last() const { return last_; }
    // The price each weapon's shop entry was authored with, read off the open shop.
    const std::map<std::string, int>& prices() const { return prices_; }

private:
    Holdings Read(engine::Engine& engine) {
        Holdings h;
        h.cash = UserPrefs::totalCash();
        h.equipped = UserPrefs::Instance->GetEquippedWeapon();
        for (WeaponType weapon : engine::EnumValues<WeaponType>())
            if (weapon != WeaponType::None && UserPrefs::Instance->IsUnlockedWeapon(weapon))
                h.unlocked.push_back(engine::EnumName(weapon));
        h.tutorialDone = UserPrefs::Instance->IsShopTutorialCompleted();
        if (!weapons_) weapons_ = engine.world().FindObjectOfType<WeaponsManager>();
        if (weapons_) h.hand = engine::EnumName(weapons_->currentWeapon);
        return h;
    }

    void NotePrices(engine::Engine& engine) {
        if (!prices_.empty()) return;
        if (const UI_Shop* shop = engine.world().FindObjectOfType<UI_Shop>())
            for (const auto& item : shop->items)
                if (item) prices_[engine::EnumName(item->type)] = item->price;
    }

    static std::string Signed(int n) { return (n > 0 ? "+" : "") + std::to_string(n); }

    Holdings last_;
    std::vector<Change> changes_;
    std::map<std::string, int> prices_;
    engine::Ref<WeaponsManager> weapons_;
};

struct MenuRun {
    HeadlessGame::Result result;
    std::vector<std::string> lines;
    std::vector<std::string> timeline;
    Journal journal;
};

void PlayInto(MenuRun& run, const fs::path& dir) {
    HeadlessGame::Options options;
    options.autoplay = true;
    options.levels = 30;
    options.seed = 1;
    options.dataDir = dir;
    options.afterFrame = [&run](engine::Engine& engine) { run.journal.AfterFrame(engine); };
    run.result = HeadlessGame::Play(options, [&](const std::string& line) { run.lines.push_back(line); });
    run.timeline = run.journal.Timeline(dir);
}

constexpr size_t npos = std::string::npos;

bool IsStore(const std::string& line) { return line.starts_with("store ") || line.starts_with("hand "); }

// A kill's or an ad's cash may come in any frame; every other change needs a record that explains it.
bool IsEarning(const std::string& line) { return line.starts_with("store cash +"); }

// "store unlocked Plunger" -> "Plunger" when the line starts with `prefix`.
std::string After(const std::string& line, const std::string& prefix) {
    return line.starts_with(prefix) ? line.substr(prefix.size()) : std::string();
}

// A walk through the timeline that keeps its place: each step looks from where the last one ended.
class Walk {
public:
    explicit Walk(const std::vector<std::string>& t) : t_(t) {}

    size_t at() const { return at_; }
    bool done() const { return at_ >= t_.size(); }
    const std::string& line(size_t i) const { return t_[i]; }

    size_t Find(const std::string& line, size_t from) const {
        for (size_t i = from; i < t_.size(); ++i)
            if (t_[i] == line) return i;
        return npos;
    }
    size_t FindPrefix(const std::string& prefix, size_t from) const {
        for (size_t i = from; i < t_.size(); ++i)
            if (t_[i].starts_with(prefix)) return i;
        return npos;
    }

    // The lines one after another from here, anything in between; moves past the last. False
    // (with the first one missing named) when they are not all there in that order.
    bool Through(const std::vector<std::string>& lines) {
        for (const std::string& line : lines) {
            const size_t i = Find(line, at_);
            if (i == npos) {
                ADD_FAILURE() << "not found in order after line " << at_ << ": " << line;
                return false;
            }
            at_ = i + 1;
        }
        return true;
    }

    // The store lines right here (the rest of the frame of the record just passed); moves past them.
    std::vector<std::string> StoreBlock() {
        std::vector<std::string> block;
        for (; at_ < t_.size() && IsStore(t_[at_]); ++at_) block.push_back(t_[at_]);
        return block;
    }

    void MoveTo(size_t i) { at_ = i; }

private:
    const std::vector<std::string>& t_;
    size_t at_ = 0;
};

bool Has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

std::string Unlocked(const std::vector<std::string>& block) {
    std::string weapon;
    for (const std::string& line : block)
        if (const std::string w = After(line, "store unlocked "); !w.empty()) {
            EXPECT_TRUE(weapon.empty()) << "a second weapon unlocked in one frame: " << w;
            weapon = w;
        }
    return weapon;
}

// What the walk saw, to hold the run's summary against.
struct Seen {
    std::string chapter;                              // unlocked by the first screen's ad
    std::vector<std::pair<std::string, int>> bought;  // weapon, price, in order
    int offers = 0, accepted = 0, skipped = 0;
};

// The first screen: the chapter panel opens (unlocking what progress has reached), a locked
// chapter's ad is watched and its reward unlocks that chapter alone, in the reward's frame; the
// panel's close starts the first level.
void FirstScreen(Walk& walk, Seen& seen) {
    ASSERT_TRUE(walk.Through({"design Gameplay:ChapterSelection:Open", "design Gameplay:ChapterSelection:1:Open"}));
    const size_t click = walk.FindPrefix("design Gameplay:ChapterSelection:Unlock:", walk.at());
    ASSERT_NE(click, npos);
    seen.chapter = After(walk.line(click), "design Gameplay:ChapterSelection:Unlock:");
    ASSERT_TRUE(seen.chapter.ends_with(":Click")) << walk.line(click);
    seen.chapter.resize(seen.chapter.size() - 6);
    for (size_t i = walk.at(); i < click; ++i)
        EXPECT_NE(walk.line(i), "store unlocked " + seen.chapter) << "locked when it was tapped";
    walk.MoveTo(click + 1);
    ASSERT_TRUE(walk.Through({"design MAX:rAd:Placement:ChapterUnlock", "design MAX:rAd:Shown",
                              "design Gameplay:ChapterSelection:Unlock:" + seen.chapter + ":Claim"}));
    const size_t claim = walk.at() - 1;
    EXPECT_EQ(walk.Find("store unlocked " + seen.chapter, claim), claim + 1) << "unlocked in the reward's frame";
    ASSERT_TRUE(walk.Through({"design Gameplay:ChapterSelection:Close", "design Gameplay:ChapterSelection:1:Close",
                              "design Gameplay:Level:1:Start"}));
    for (size_t i = click; i < walk.at(); ++i)
        if (walk.line(i).starts_with("store unlocked ")) {
            EXPECT_EQ(walk.line(i), "store unlocked " + seen.chapter) << "only the chapter whose ad was watched";
        }
}

// At the fourth level's start the hand points at the weapons button; its tap opens the shop, whose
// punch entry gives the punch away: unlocked, equipped and in hand, nothing paid.
void ShopTutorialSteps(Walk& walk) {
    const size_t level4 = walk.Find("design Gameplay:Level:4:Start", walk.at());
    ASSERT_NE(level4, npos);
    EXPECT_EQ(walk.FindPrefix("design Gameplay:Tutorial:", walk.at()),
              walk.Find("design Gameplay:Tutorial:Start", level4))
        << "no tutorial step before the fourth level";
    walk.MoveTo(level4);
    // The weapons button's own handler opens the shop before the tutorial's step-1 handler runs,
    // so the punch entry's step 2 starts first.
    ASSERT_TRUE(walk.Through({"design Gameplay:Tutorial:Start", "design Gameplay:Tutorial:Step:1:Start",
                              "design Gameplay:HUD:Shop:Click", "design Gameplay:Shop:Open",
                              "design Gameplay:Tutorial:Step:2:Start", "design Gameplay:Tutorial:Step:1:Complete",
                              "design Gameplay:Tutorial:Step:2:Complete", "design Gameplay:Tutorial:Complete",
                              "design Gameplay:Shop:Close"}));
    const auto block = walk.StoreBlock();
    for (const char* line : {"store unlocked Punch", "store equipped Punch", "store shop tutorial done", "hand Punch"})
        EXPECT_TRUE(Has(block, line)) << line;
    for (const std::string& line : block) EXPECT_FALSE(line.starts_with("store cash")) << "the punch costs nothing";
    EXPECT_EQ(walk.Find("design Gameplay:Tutorial:NotRequired", 0), npos);
    EXPECT_LT(walk.at(), walk.Find("design Gameplay:Level:4:Complete", level4));
}

// A shop visit from the HUD: looked into and closed, or a purchase whose close frame takes the
// authored price off the balance and unlocks, equips and hands over a weapon not owned before.
void ShopVisit(Walk& walk, const MenuRun& run, std::set<std::string>& owned, Seen& seen) {
    const size_t open = walk.at() - 1;
    EXPECT_EQ(walk.line(open - 1), "design Gameplay:HUD:Shop:Click");
    ASSERT_TRUE(walk.Through({"design Gameplay:Shop:Close"}));
    for (size_t i = open; i + 1 < walk.at(); ++i)
        EXPECT_FALSE(IsStore(walk.line(i)) && !IsEarning(walk.line(i))) << "with the shop open: " << walk.line(i);
    const auto block = walk.StoreBlock();
    const std::string weapon = Unlocked(block);
    if (weapon.empty()) {
        for (const std::string& line : block) EXPECT_FALSE(line.starts_with("store cash -")) << "paid for nothing";
        return;
    }
    EXPECT_FALSE(owned.count(weapon)) << weapon << " bought again";
    ASSERT_TRUE(run.journal.prices().count(weapon)) << weapon;
    const int price = run.journal.prices().at(weapon);
    EXPECT_TRUE(Has(block, "store cash -" + std::to_string(price))) << weapon << " costs " << price;
    EXPECT_TRUE(Has(block, "store equipped " + weapon));
    EXPECT_TRUE(Has(block, "hand " + weapon));
    owned.insert(weapon);
    seen.bought.emplace_back(weapon, price);
}

// An offer, at the start of a level loaded with the progress a multiple of five: skipped with
// nothing else changed, or accepted through its ad, whose claim frame unlocks, equips and hands
// over the offered weapon.
void Offer(Walk& walk, std::set<std::string>& owned, Seen& seen) {
    const size_t show = walk.at() - 1;
    ++seen.offers;
    size_t start = show;
    while (start > 0 && !walk.line(start).starts_with("design Gameplay:Level:")) --start;
    const std::string level = After(walk.line(start), "design Gameplay:Level:");
    ASSERT_TRUE(level.ends_with(":Start")) << "the offer comes as a level starts, not after " << walk.line(start);
    EXPECT_EQ((std::stoi(level) - 1) % 5, 0) << "level " << level << " starts with a progress of a multiple of five";
    const size_t skip = walk.Find("design Gameplay:OTO:Skip", show);
    const size_t click = walk.Find("design Gameplay:OTO:Click", show);
    const size_t outcome = std::min(skip, click);
    ASSERT_NE(outcome, npos) << "an offer with no outcome at line " << show;
    for (size_t i = show; i < outcome; ++i)
        EXPECT_FALSE(IsStore(walk.line(i)) && !IsEarning(walk.line(i))) << "with the offer open: " << walk.line(i);
    if (outcome == skip) {
        ++seen.skipped;
        walk.MoveTo(skip + 1);
        for (const std::string& line : walk.StoreBlock()) EXPECT_TRUE(IsEarning(line)) << "a skip changed " << line;
        return;
    }
    EXPECT_NE(walk.Find("design MAX:rAd:Placement:OneTimeOffer", show), npos);
    EXPECT_LT(walk.Find("design MAX:rAd:Placement:OneTimeOffer", show), click) << "the ad asked for with the click";
    walk.MoveTo(click + 1);
    ASSERT_TRUE(walk.Through({"design MAX:rAd:UserRewarded", "design Gameplay:OTO:Claim"}));
    const auto block = walk.StoreBlock();
    const std::string weapon = Unlocked(block);
    ASSERT_FALSE(weapon.empty()) << "the claim unlocks the offered weapon";
    EXPECT_FALSE(owned.count(weapon)) << "offered though owned: " << weapon;
    EXPECT_TRUE(Has(block, "store equipped " + weapon));
    EXPECT_TRUE(Has(block, "hand " + weapon));
    owned.insert(weapon);
    ++seen.accepted;
}

std::string Counted(size_t n, const std::string& one, const std::string& many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// The summary line without its wall-clock figures.
std::string WithoutWallClock(const std::string& summary) {
    return std::regex_replace(summary, std::regex(" in [0-9.]+ wall s \\([0-9.]+ game s per wall s\\)"), "");
}

std::vector<std::string> OutboxRecords(const fs::path& dir) {
    std::vector<std::string> records;
    for (const engine::OutboxRecord& r : engine::EventOutbox::Open(dir)->ReadAll())
        records.push_back(r.client + " " + r.kind + " " + r.name + " " + r.parameters);
    return records;
}

TEST(MenuLoop, ThirtyLevelsFromAFreshInstallWalkTheChapterTheShopTutorialThePurchasesAndTheOffersInOrder) {
    TempDir dir;
    MenuRun run;
    PlayInto(run, dir.Path());
    ASSERT_EQ(run.result.exitCode, 0) << (run.lines.empty() ? "" : run.lines.back());
    ASSERT_EQ(run.result.levels.size(), 30u);
    EXPECT_TRUE(run.result.adViolations.empty()) << run.lines[run.lines.size() - 2];

    Walk walk(run.timeline);
    Seen seen;
    FirstScreen(walk, seen);
    if (HasFatalFailure()) return;
    std::set<std::string> owned;
    for (size_t i = 0; i < walk.at(); ++i)
        if (const std::string w = After(run.timeline[i], "store unlocked "); !w.empty()) owned.insert(w);
    ShopTutorialSteps(walk);
    if (HasFatalFailure()) return;
    owned.insert("Punch");
    // From here every record is passed in turn; a store change must follow the record that
    // accounts for it.
    while (!walk.done()) {
        const size_t i = walk.at();
        walk.MoveTo(i + 1);
        const std::string& line = run.timeline[i];
        if (line == "design Gameplay:Shop:Open") ShopVisit(walk, run, owned, seen);
        else if (line == "design Gameplay:OTO:Show") Offer(walk, owned, seen);
        else if (IsStore(line) && !IsEarning(line)) ADD_FAILURE() << "unaccounted for: " << line;
        if (HasFatalFailure()) return;
    }
    ASSERT_GE(seen.bought.size(), 2u) << "a different weapon now and then";
    EXPECT_GE(seen.accepted, 1);
    EXPECT_GE(seen.skipped, 1);

    // The summary says what the walk saw.
    std::string bought = Counted(seen.bought.size(), "weapon", "weapons") + " bought (";
    for (size_t i = 0; i < seen.bought.size(); ++i)
        bought += (i ? ", " : "") + seen.bought[i].first + " " + std::to_string(seen.bought[i].second);
    bought += ")";
    const std::string summary = run.lines.back();
    for (const std::string& said :
         {std::string("shop tutorial done"), bought,
          Counted(static_cast<size_t>(seen.offers), "offer", "offers") + " shown (" + std::to_string(seen.accepted) +
              " accepted, " + std::to_string(seen.skipped) + " skipped)",
          "1 chapter unlocked by ad (" + seen.chapter + ")"})
        EXPECT_NE(summary.find(said), npos) << said << "\nin: " << summary;

    // The store file ends where the journal did.
    const fs::path store = dir.Path() / "progress.db";
    const Holdings& last = run.journal.last();
    EXPECT_EQ(StoreSql::Rows(store, "select value from kv where key='levelsPlayed'"), std::vector<std::string>{"30"});
    EXPECT_EQ(StoreSql::Rows(store, "select value from kv where key='cash'"),
              std::vector<std::string>{std::to_string(last.cash)});
    EXPECT_EQ(StoreSql::Rows(store, "select value from kv where key='weaponEquipped'"),
              std::vector<std::string>{last.equipped});
    EXPECT_EQ(StoreSql::Rows(store, "select count(*) from kv where key like 'weaponUnlock%' and value = 1"),
              std::vector<std::string>{std::to_string(last.unlocked.size())});
    EXPECT_EQ(std::set<std::string>(last.unlocked.begin(), last.unlocked.end()), owned);
    EXPECT_EQ(run.result.weapon, last.hand);
}

// Two fresh installs with the same seed: the same outbox record for record (wall-clock stamps
// aside), the same store changes between them, the same summary.
TEST(MenuLoop, TheSameSeedRepeatsTheOutboxEventByEvent) {
    TempDir first, second;
    MenuRun a, b;
    PlayInto(a, first.Path());
    PlayInto(b, second.Path());
    ASSERT_EQ(a.result.exitCode, 0) << (a.lines.empty() ? "" : a.lines.back());
    ASSERT_EQ(b.result.exitCode, 0) << (b.lines.empty() ? "" : b.lines.back());
    const auto records = OutboxRecords(first.Path());
    EXPECT_GT(records.size(), 500u);
    EXPECT_EQ(OutboxRecords(second.Path()), records);
    EXPECT_EQ(b.timeline, a.timeline);
    EXPECT_EQ(WithoutWallClock(b.lines.back()), WithoutWallClock(a.lines.back()));
    EXPECT_EQ(WithoutWallClock(a.lines.back()).find("wall s"), npos) << a.lines.back();
}

}  // namespace
