#include "app/MenuPlay.h"

#include <cstdlib>
#include <limits>

#include "common/UserPrefs.h"
#include "game/GameManager.h"
#include "game/Level.h"
#include "game/PlatformsMover.h"
#include "platform/core/EnumNames.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/ScriptedPointer.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectNode.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "ui/CashManager.h"
#include "ui/ChapterItem.h"
#include "ui/ShopItem.h"
#include "ui/ShopTutorial.h"
#include "ui/UIManager.h"
#include "ui/UI_CashPanel.h"
#include "ui/UI_ChapterSelection.h"
#include "ui/UI_HudMain.h"
#include "ui/UI_LevelComplete.h"
#include "ui/UI_OTO.h"
#include "ui/UI_SettingsPanel.h"
#include "ui/UI_Shop.h"

namespace {

engine::World* GameWorld() { return GameManager::Instance ? &GameManager::Instance->world() : nullptr; }

template <class Panel>
Panel* OpenPanel(engine::World& world) {
    for (Panel* panel : world.FindObjectsOfType<Panel>())
        if (panel->isActiveAndEnabled() && !panel->gameObject().IsDestroyPending()) return panel;
    return nullptr;
}

template <class Panel>
bool StillOpen(const engine::Ref<Panel>& panel) {
    return panel && !panel->gameObject().IsDestroyPending();
}

bool Owned(WeaponType type) { return UserPrefs::Instance && UserPrefs::Instance->IsUnlockedWeapon(type); }

// A weapon's name as an entry or an offer shows it.
std::optional<WeaponType> Named(const engine::Text* text) {
    return text ? engine::EnumParse<WeaponType>(text->text()) : std::nullopt;
}

int Price(const engine::Text* text) { return text ? std::atoi(text->text().c_str()) : 0; }

}  // namespace

MenuPlay::MenuPlay(engine::ScriptedPointer& pointer, uint32_t seed)
    : pointer_(pointer), acceptNext_(((seed * 2654435761u) >> 16) & 1u) {}

bool MenuPlay::BeforeFrame() {
    if (settle_ > 0) {
        --settle_;
        return true;
    }
    engine::World* world = GameWorld();
    if (!world) return false;
    JudgeOutcomes();
    if (!hud_) hud_ = world->FindObjectOfType<UI_HudMain>();
    if (startProgress_ < 0) startProgress_ = UserPrefs::LevelsPlayed();
    if (hud_ && hud_->IsSequencePlaying()) return true;
    // Every panel says when it opens, so the screen is searched only while one is up; a panel
    // whose buttons this finger does not know is waited out.
    if (UIManager::Instance && UIManager::Instance->IsUIOpen()) {
        TapPanel();
        return true;
    }
    return FollowTheHand() || VisitSettings() || VisitChapters() || VisitCash() || VisitShop();
}

// Once a panel is gone, the store says what the choice made on it came to.
void MenuPlay::JudgeOutcomes() {
    if (buying_ && !StillOpen(shopBuying_)) {
        if (Owned(*buying_)) purchases_.push_back({engine::EnumName(*buying_), buyingPrice_});
        buying_.reset();
    }
    if (offerPending_ && !StillOpen(offer_)) {
        ++(offered_ && Owned(*offered_) ? offersAccepted_ : offersSkipped_);
        offerPending_ = false;
    }
    if (chapterAsked_ && !StillOpen(chapters_)) {
        if (Owned(*chapterAsked_)) chaptersByAd_.push_back(engine::EnumName(*chapterAsked_));
        chapterAsked_.reset();
    }
}

// The shop tutorial's hand points at the weapons button: tap it.
bool MenuPlay::FollowTheHand() {
    const ShopTutorial* tutorial = ShopTutorial::Instance;
    if (!tutorial || !tutorial->weaponHudHandIcon || !tutorial->weaponHudHandIcon->activeInHierarchy()) return false;
    if (const auto at = Where(tutorial->weaponHudBtn.get())) Tap(*at);
    return true;  // the hand asks for that tap and nothing else
}

std::optional<engine::Vec2> MenuPlay::Where(const engine::Button* button) {
    if (!button || !button->isActiveAndEnabled() || !button->IsInteractable()) return std::nullopt;
    const engine::Vec2 middle = engine::RectNode::FrameOf(button->gameObject()).Screen().center();
    // Only what is on top there: a button under another panel cannot be tapped.
    const engine::EventSystem* events = engine::EventSystem::current();
    if (!events) return std::nullopt;
    const auto hits = events->RaycastAll(middle);
    if (hits.empty() || !hits.front().gameObject) return std::nullopt;
    const engine::GameObject* top = hits.front().gameObject;
    for (const engine::SceneNode* n = &top->transform(); n; n = n->parent())
        if (&n->gameObject() == &button->gameObject()) return middle;
    return std::nullopt;
}

bool MenuPlay::TapPanel() {
    engine::World& world = *GameWorld();
    std::optional<engine::Vec2> at;
    if (auto* chapters = OpenPanel<UI_ChapterSelection>(world)) at = ChapterChoice(*chapters);
    else if (const auto* settings = OpenPanel<UI_SettingsPanel>(world)) at = Where(settings->crossBtn.get());
    else if (const auto* cash = OpenPanel<UI_CashPanel>(world)) at = CashChoice(*cash);
    else if (auto* offer = OpenPanel<UI_OTO>(world)) at = OfferChoice(*offer);
    else if (auto* shop = OpenPanel<UI_Shop>(world)) at = ShopChoice(*shop);
    else if (const auto* complete = OpenPanel<UI_LevelComplete>(world)) at = ClaimChoice(*complete);
    else return false;
    if (at) Tap(*at);
    else settle_ = kSettleFrames;  // an answer is on its way (a claim closes its panel later)
    return true;
}

// On a rewarded level the finger watches an ad for the multiplied reward, once per panel: should
// no ad come, the panel stays and it takes the plain claim instead.
std::optional<engine::Vec2> MenuPlay::ClaimChoice(const UI_LevelComplete& panel) {
    if (RewardedLevel() && askedOn_.get() != &panel)
        if (const auto at = Where(panel.rAdClaim.get())) {
            askedOn_ = &panel;
            ++rewardedAsked_;
            return at;
        }
    return Where(panel.claimReward.get());
}

// The ad on the cash panel once per panel on a rewarded level; with no ad, or after one, close.
std::optional<engine::Vec2> MenuPlay::CashChoice(const UI_CashPanel& panel) {
    if (RewardedLevel() && askedOn_.get() != &panel)
        if (const auto at = Where(panel.rAdSelectionButton.get())) {
            askedOn_ = &panel;
            ++rewardedAsked_;
            return at;
        }
    return Where(panel.closeButton.get());
}

// While the run has no chapter unlocked by an ad, the first locked chapter that can be tapped, for
// its ad (once per panel, on a few panels per run); then (or else) the chapter in hand. The list
// scrolls into place as the panel opens: the finger waits for it.
std::optional<engine::Vec2> MenuPlay::ChapterChoice(UI_ChapterSelection& panel) {
    if (panel.scroll && panel.scroll->verticalNormalizedPosition() < 0.999f) return std::nullopt;
    if (chaptersJudged_.get() != &panel) {
        chaptersJudged_ = &panel;
        chaptersLookedAt_ = UserPrefs::LevelsPlayed();
        if (WantsAChapterAd()) {
            ++chapterAdLooks_;
            bool locked = false;
            for (const ChapterItem* item : panel.gameObject().GetComponentsInChildren<ChapterItem>()) {
                if (item->type == WeaponType::None || !item->lockedLabel || !item->lockedLabel->activeInHierarchy())
                    continue;
                locked = true;
                if (const auto at = Where(item->button.get())) {
                    chapters_ = &panel;
                    chapterAsked_ = item->type;
                    ++rewardedAsked_;
                    return at;
                }
            }
            noLockedChapter_ = !locked;  // chapters are never locked again
        }
    }
    return Where(ChapterInHand(panel));
}

bool MenuPlay::WantsAChapterAd() const {
    return chaptersByAd_.empty() && !chapterAsked_ && !noLockedChapter_ && chapterAdLooks_ < kChapterAdLooks;
}

// When the first screen's ad brought no chapter, the HUD's chapters button opens the panel again,
// at a stop of a later level (which the panel's close then starts over).
bool MenuPlay::VisitChapters() {
    if (!WantsAChapterAd() || chaptersLookedAt_ < 0 || chaptersLookedAt_ == UserPrefs::LevelsPlayed()) return false;
    if (ShopTutorial::isTutorialActive || !AtAStop() || !hud_) return false;
    const auto at = Where(hud_->chaptersBtn.get());
    if (!at) return false;
    chaptersLookedAt_ = UserPrefs::LevelsPlayed();
    ++chapterReopens_;
    Tap(*at);
    return true;
}

// Accept and skip take turns; accepting watches the ad once, and with no reward (or no accept
// button to be had after a few looks) the finger skips.
std::optional<engine::Vec2> MenuPlay::OfferChoice(UI_OTO& offer) {
    if (offer_.get() != &offer) {
        offer_ = &offer;
        offered_ = Named(offer.title.get());
        offerPending_ = true;
        ++offersShown_;
        accepting_ = acceptNext_;
        acceptNext_ = !acceptNext_;
        offerLooks_ = 0;
    }
    if (accepting_ && offerLooks_++ < kLooksForAButton) {
        const auto at = Where(offer.rAdSelectionButton.get());
        if (!at) return std::nullopt;
        accepting_ = false;
        ++rewardedAsked_;
        return at;
    }
    return Where(offer.closeButton.get());
}

// The level flow opens no level-complete panel, so on a rewarded level the finger asks for the
// cash offer itself: once, at a stop, through the HUD's cash counter.
bool MenuPlay::VisitCash() {
    if (!RewardedLevel() || cashVisitedAt_ == UserPrefs::LevelsPlayed() || !AtAStop()) return false;
    if (!CashManager::Instance || ShopTutorial::isTutorialActive) return false;
    const auto at = Where(CashManager::Instance->_cashBtn.get());
    if (!at) return false;
    cashVisitedAt_ = UserPrefs::LevelsPlayed();
    Tap(*at);
    return true;
}

// Only levels completed in this run count: a run that starts at a stored progress plays first.
bool MenuPlay::RewardedLevel() const {
    const int played = UserPrefs::LevelsPlayed();
    return startProgress_ >= 0 && played > startProgress_ && played % kRewardedEvery == 0;
}

// The chapter marked as the one in hand (its highlight is lit), else the close button.
const engine::Button* MenuPlay::ChapterInHand(const UI_ChapterSelection& panel) {
    for (const ChapterItem* item : panel.gameObject().GetComponentsInChildren<ChapterItem>())
        if (item->selectedImage && item->selectedImage->color().a > 0.5f) return item->button.get();
    return panel.closeBtn.get();
}

bool MenuPlay::AtAStop() {
    const GameManager* manager = GameManager::Instance;
    return manager->currentLvl && !(manager->player && manager->player->IsMoving());
}

bool MenuPlay::VisitShop() {
    if (!AtAStop() || !hud_ || !CashManager::Instance || !CashManager::Instance->_cashTxt) return false;
    if (ShopTutorial::isTutorialActive) return false;  // the hand will show the way
    if (boughtAt_ >= 0 && UserPrefs::LevelsPlayed() - boughtAt_ < kLevelsBetweenBuys) return false;
    // What the counter shows, as a player reads it.
    const int shown = std::atoi(CashManager::Instance->_cashTxt->text().c_str());
    if (shown < cheapestLocked_) return false;
    const auto at = Where(hud_->weaponBtn.get());
    if (!at) return false;
    Tap(*at);
    return true;
}

// The tutorial's free button; else, when a purchase is due, the first entry with a buy button;
// else the close (remembering what the cheapest locked weapon costs, to come back when the counter
// shows that much).
std::optional<engine::Vec2> MenuPlay::ShopChoice(UI_Shop& shop) {
    for (const auto& item : shop.items)
        if (item && item->tutorialObj && item->tutorialObj->activeInHierarchy())
            if (const auto free = Where(item->tutorialBuyBtn.get())) return free;
    const bool due = boughtAt_ < 0 || UserPrefs::LevelsPlayed() - boughtAt_ >= kLevelsBetweenBuys;
    int cheapest = 0;
    for (const auto& item : shop.items) {
        if (!item) continue;
        if (due)
            if (const auto buy = Where(item->buyButton.get())) {
                shopBuying_ = &shop;
                buying_ = Named(item->title.get());
                buyingPrice_ = Price(item->priceTxt.get());
                boughtAt_ = UserPrefs::LevelsPlayed();
                return buy;
            }
        if (item->rAdButton && item->rAdButton->gameObject().activeInHierarchy() && item->priceTxt) {
            const int price = Price(item->priceTxt.get());
            if (cheapest == 0 || price < cheapest) cheapest = price;
        }
    }
    cheapestLocked_ = cheapest > 0 ? cheapest : std::numeric_limits<int>::max();
    return Where(shop.crossBtn.get());
}

bool MenuPlay::VisitSettings() {
    if (visitedSettings_) return false;
    // After the run's first completed level, so a short run plays before it looks around.
    if (UserPrefs::LevelsPlayed() <= startProgress_ || !AtAStop()) return false;
    const auto at = hud_ ? Where(hud_->settingsBtn.get()) : std::nullopt;
    if (!at) return false;
    visitedSettings_ = true;
    Tap(*at);
    return true;
}

void MenuPlay::Tap(engine::Vec2 at) {
    pointer_.Tap(at);
    ++taps_;
    settle_ = kSettleFrames;
}
