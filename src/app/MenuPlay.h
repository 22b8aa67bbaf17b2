#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/WeaponType.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec2.h"

namespace engine {
class Button;
class ScriptedPointer;
}  // namespace engine
class UI_ChapterSelection;
class UI_HudMain;
class UI_OTO;
class UI_Shop;
class UI_LevelComplete;
class UI_CashPanel;

// How the autoplay's finger gets through the menus, as a player would: it waits while the
// HUD's level-complete sequence runs, taps the settings button once per run (at a stop after its
// first completed level) and closes the panel again, and taps what any other open panel needs to
// go on. On the first chapter panel of a run that shows a locked chapter it watches an ad for the
// first one it can tap, then picks the chapter in hand (or closes); should that ad bring no
// chapter, it opens the panel again from the HUD's chapters button at a later level and tries
// again, a few times at most. It follows the shop tutorial's hand. It accepts (watching the ad)
// or skips each one-time offer, in turn, the first choice from the seed. After every third
// completed level it opens the cash panel from the counter and watches its rewarded ad. When the
// counter shows enough for the cheapest locked weapon the shop showed, and a few levels have
// passed since its last purchase, it opens the shop and buys the first entry with a buy button,
// so each purchase is a weapon it did not have. It sees only what is on screen (the buttons'
// rectangles and texts) and acts only by tapping; what came of a choice it learns afterwards from
// the store, as the next screens would show it.
class MenuPlay {
public:
    static constexpr int kSettleFrames = 20;      // after a tap, for the screen to answer it
    static constexpr int kRewardedEvery = 3;      // levels between rewarded claims
    static constexpr int kLevelsBetweenBuys = 4;  // completed levels from one purchase to the next look
    static constexpr int kLooksForAButton = 4;    // looks at a panel for a button that is not there yet
    static constexpr int kChapterAdLooks = 3;     // chapter panels a run looks at for one chapter's ad

    struct Purchase {
        std::string weapon;
        int price = 0;  // as the entry showed it
    };

    MenuPlay(engine::ScriptedPointer& pointer, uint32_t seed);

    // Call before each frame while the finger is free. True when the menus take the frame (the
    // finger tapped or waits for them); false when play may go on.
    bool BeforeFrame();

    bool visitedSettings() const { return visitedSettings_; }
    const std::vector<Purchase>& purchases() const { return purchases_; }
    int offersShown() const { return offersShown_; }
    int offersAccepted() const { return offersAccepted_; }
    int offersSkipped() const { return offersSkipped_; }
    const std::vector<std::string>& chaptersUnlockedByAd() const { return chaptersByAd_; }
    int taps() const { return taps_; }
    int rewardedAsked() const { return rewardedAsked_; }    // taps on a rewarded-ad button
    int chapterReopens() const { return chapterReopens_; }  // taps on the HUD's chapters button

private:
    // The button's middle when it is on screen and can be tapped.
    static std::optional<engine::Vec2> Where(const engine::Button* button);
    bool TapPanel();
    void JudgeOutcomes();
    std::optional<engine::Vec2> ClaimChoice(const UI_LevelComplete& panel);
    std::optional<engine::Vec2> CashChoice(const UI_CashPanel& panel);
    std::optional<engine::Vec2> ChapterChoice(UI_ChapterSelection& panel);
    std::optional<engine::Vec2> OfferChoice(UI_OTO& offer);
    bool VisitCash();
    bool VisitChapters();
    bool WantsAChapterAd() const;
    bool RewardedLevel() const;  // every third completed level
    static const engine::Button* ChapterInHand(const UI_ChapterSelection& panel);
    bool VisitSettings();
    bool VisitShop();
    bool FollowTheHand();
    std::optional<engine::Vec2> ShopChoice(UI_Shop& shop);
    static bool AtAStop();
    void Tap(engine::Vec2 at);

    engine::ScriptedPointer& pointer_;
    engine::Ref<UI_HudMain> hud_;
    int settle_ = 0;
    bool visitedSettings_ = false;
    int startProgress_ = -1;  // the progress when the finger first looked
    int cheapestLocked_ = 0;  // the lowest price of a locked weapon the shop showed last
    int taps_ = 0;
    int rewardedAsked_ = 0;
    // The panel whose ad button was tapped. Held as a reference that goes null with the panel: a
    // later panel made where a gone one stood is a new panel, not the one already asked.
    engine::Ref<const engine::Object> askedOn_;
    int cashVisitedAt_ = -1;  // the progress at the last tap on the cash counter

    // Choices whose outcome shows once their panel is gone.
    engine::Ref<UI_Shop> shopBuying_;
    std::optional<WeaponType> buying_;
    int buyingPrice_ = 0;
    int boughtAt_ = -1;  // the progress at the last purchase
    std::vector<Purchase> purchases_;

    engine::Ref<UI_OTO> offer_;  // the offer on screen, once its choice is made
    std::optional<WeaponType> offered_;
    bool offerPending_ = false;
    bool acceptNext_ = false;
    bool accepting_ = false;  // the offer on screen is to be accepted, its ad not asked for yet
    int offerLooks_ = 0;
    int offersShown_ = 0, offersAccepted_ = 0, offersSkipped_ = 0;

    engine::Ref<UI_ChapterSelection> chapters_;        // the panel whose chapter asked for an ad
    engine::Ref<UI_ChapterSelection> chaptersJudged_;  // the panel looked at last
    std::optional<WeaponType> chapterAsked_;
    int chapterAdLooks_ = 0;        // panels looked at for a chapter's ad
    int chapterReopens_ = 0;        // taps on the HUD's chapters button
    int chaptersLookedAt_ = -1;     // the progress when a chapter panel was last looked at
    bool noLockedChapter_ = false;  // a panel showed every chapter unlocked
    std::vector<std::string> chaptersByAd_;
};
