/*
 * Binds the cash counter, HUD, level-end, chapter, offer, shop and settings types to the names
 * that content uses for them. RegisterCashContent is the way in: behind one module guard it
 * registers CashManager and then calls the local helpers, which work on the registry passed to
 * them and share no other state. Each Field call pairs a string key with a member pointer. A
 * member can therefore be renamed in code alone, while a changed key has to be changed in the
 * authored templates too.
 */
#include "gamecontent/CashContent.h"

#include "platform/content/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectNode.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiParticles.h"
#include "ui/CashManager.h"
#include "ui/ChapterItem.h"
#include "ui/GunUnlockData.h"
#include "ui/PointerSwing.h"
#include "ui/ShopItem.h"
#include "ui/ToggleButton.h"
#include "ui/UI_CashPanel.h"
#include "ui/UI_ChapterSelection.h"
#include "ui/UI_HudMain.h"
#include "ui/UI_LevelComplete.h"
#include "ui/UI_LevelFail.h"
#include "ui/UI_OTO.h"
#include "ui/UI_Restart.h"
#include "ui/UI_SettingsPanel.h"
#include "ui/UI_Shop.h"

namespace {

// Keys match the member names one for one here. A new HUD widget needs both a member in UI_HudMain
// and a line in this chain before a template can fill it.
void RegisterHud(engine::ComponentRegistry& registry) {
    registry.RegisterComponent<UI_HudMain>("UI_HudMain")
        .Field("settingsBtn", &UI_HudMain::settingsBtn)
        .Field("retryBtn", &UI_HudMain::retryBtn)
        .Field("weaponBtn", &UI_HudMain::weaponBtn)
        .Field("chaptersBtn", &UI_HudMain::chaptersBtn)
        .Field("lvlTxt", &UI_HudMain::lvlTxt)
        .Field("banner", &UI_HudMain::banner)
        .Field("bannerTxt", &UI_HudMain::bannerTxt)
        .Field("transOverlay", &UI_HudMain::transOverlay);
    // There are no fields to set; registering the name is what lets a template carry the
    // component.
    registry.RegisterComponent<UI_Restart>("UI_Restart");
}

void RegisterLevelEnd(engine::ComponentRegistry& registry) {
    // The angle limits, period and radius are content values, so they can be tuned without a
    // rebuild.
    registry.RegisterComponent<PointerSwing>("PointerSwing")
        .Field("minAngle", &PointerSwing::minAngle)
        .Field("maxAngle", &PointerSwing::maxAngle)
        .Field("period", &PointerSwing::period)
        .Field("radius", &PointerSwing::radius)
        .Field("marker", &PointerSwing::marker);
    registry.RegisterComponent<UI_LevelComplete>("UI_LevelComplete")
        .Field("rAdClaim", &UI_LevelComplete::rAdClaim)
        .Field("claimReward", &UI_LevelComplete::claimReward)
        .Field("allItems", &UI_LevelComplete::allItems)
        .Field("levelText", &UI_LevelComplete::levelText)
        .Field("cashText1", &UI_LevelComplete::cashText1)
        .Field("cashText2", &UI_LevelComplete::cashText2)
        .Field("pointer", &UI_LevelComplete::pointer)
        .Field("rewardCoins", &UI_LevelComplete::rewardCoins);
    // The keys revive and reviveBtn are different members, so keep the two apart when editing a
    // template.
    registry.RegisterComponent<UI_LevelFail>("UI_LevelFail")
        .Field("levelTxt", &UI_LevelFail::levelTxt)
        .Field("revive", &UI_LevelFail::revive)
        .Field("counter", &UI_LevelFail::counter)
        .Field("retryBtn", &UI_LevelFail::retryBtn)
        .Field("reviveBtn", &UI_LevelFail::reviveBtn);
}

// Covers the chapter screen and its entries. GunUnlockData is a record, a row with no node of its
// own, and is registered ahead of UI_ChapterSelection, which holds such rows in gunUnlockDatas.
void RegisterChapters(engine::ComponentRegistry& registry) {
    registry.RegisterRecord<GunUnlockData>("GunUnlockData")
        .Field("weaponType", &GunUnlockData::weaponType)
        .Field("levelToUnlock", &GunUnlockData::levelToUnlock)
        .Field("textContainer", &GunUnlockData::textContainer);
    // A key belongs to the type it is registered on: pointer here and pointer on UI_LevelComplete
    // are separate members and do not clash.
    registry.RegisterComponent<UI_ChapterSelection>("UI_ChapterSelection")
        .Field("gunUnlockDatas", &UI_ChapterSelection::gunUnlockDatas)
        .Field("scroll", &UI_ChapterSelection::scroll)
        .Field("pointer", &UI_ChapterSelection::pointer)
        .Field("closeBtn", &UI_ChapterSelection::closeBtn);
    // "type" names the component in a template, so the entry's weapon is "weaponType".
    registry.RegisterComponent<ChapterItem>("ChapterItem")
        .Field("weaponType", &ChapterItem::type)
        .Field("lockedLabel", &ChapterItem::lockedLabel)
        .Field("selectedImage", &ChapterItem::selectedImage)
        .Field("comingSoon", &ChapterItem::comingSoon)
        .Field("button", &ChapterItem::button);
}

void RegisterOffer(engine::ComponentRegistry& registry) {
    // The key "type" can be used here, unlike on ShopItem and ChapterItem, because a record is a
    // row inside a field and not a component that a template names by its type.
    registry.RegisterRecord<OfferData>("OfferData").Field("type", &OfferData::type).Field("icon", &OfferData::icon);
    // The panel has an icon key of its own, distinct from the icon that each OfferData row
    // carries.
    registry.RegisterComponent<UI_OTO>("UI_OTO")
        .Field("offers", &UI_OTO::offers)
        .Field("icon", &UI_OTO::icon)
        .Field("title", &UI_OTO::title)
        .Field("rAdSelectionButton", &UI_OTO::rAdSelectionButton)
        .Field("closeButton", &UI_OTO::closeButton);
}

// Registers the shop entry first and then the panel that refers to its entries through items.
void RegisterShop(engine::ComponentRegistry& registry) {
    // "type" names the component in a template, so the entry's weapon is "weaponType".
    registry.RegisterComponent<ShopItem>("ShopItem")
        .Field("weaponType", &ShopItem::type)
        .Field("price", &ShopItem::price)
        .Field("title", &ShopItem::title)
        .Field("priceTxt", &ShopItem::priceTxt)
        .Field("rAdButton", &ShopItem::rAdButton)
        .Field("buyButton", &ShopItem::buyButton)
        .Field("selectButton", &ShopItem::selectButton)
        .Field("selectedTag", &ShopItem::selectedTag)
        .Field("lockedLabel", &ShopItem::lockedLabel)
        .Field("tutorialObj", &ShopItem::tutorialObj)
        .Field("tutorialBuyBtn", &ShopItem::tutorialBuyBtn);
    // The tutorialHand reference sits on the panel, while tutorialObj and tutorialBuyBtn sit on
    // the entries, so a change to the shop tutorial may touch both.
    registry.RegisterComponent<UI_Shop>("UI_Shop")
        .Field("crossBtn", &UI_Shop::crossBtn)
        .Field("tutorialHand", &UI_Shop::tutorialHand)
        .Field("items", &UI_Shop::items);
}

// GameFlowContent.cpp has a helper of the same name. Both are in unnamed namespaces, which is what
// keeps them from colliding at link time.
void RegisterPanels(engine::ComponentRegistry& registry) {
    registry.RegisterComponent<UI_CashPanel>("UI_CashPanel")
        .Field("rAdSelectionButton", &UI_CashPanel::rAdSelectionButton)
        .Field("closeButton", &UI_CashPanel::closeButton)
        .Field("cashReward", &UI_CashPanel::cashReward);
    registry.RegisterComponent<ToggleButton>("ToggleButton")
        .Field("btn", &ToggleButton::btn)
        .Field("slider", &ToggleButton::slider)
        .Field("onIcon", &ToggleButton::onIcon)
        .Field("offIcon", &ToggleButton::offIcon);
    // The policy address is a content value beside the button references, so it can change without
    // a rebuild.
    registry.RegisterComponent<UI_SettingsPanel>("UI_SettingsPanel")
        .Field("crossBtn", &UI_SettingsPanel::crossBtn)
        .Field("soundBtn", &UI_SettingsPanel::soundBtn)
        .Field("musicBtn", &UI_SettingsPanel::musicBtn)
        .Field("hapticsBtn", &UI_SettingsPanel::hapticsBtn)
        .Field("privacyBtn", &UI_SettingsPanel::privacyBtn)
        .Field("updateConsentBtn", &UI_SettingsPanel::updateConsentBtn)
        .Field("privacyPolicyUrl", &UI_SettingsPanel::privacyPolicyUrl);
}

}  // namespace

void RegisterCashContent(engine::ComponentRegistry& registry) {
    // BeginModule turns down a module that this registry already has, and leaving here keeps the
    // types below from being registered a second time. Further registrations belong after this
    // line.
    if (!registry.BeginModule("cash")) return;
    // The leading underscores and the capital S of _SingleParticle are part of the keys, and
    // templates have to spell them the same way.
    registry.RegisterComponent<CashManager>("CashManager")
        .Field("_cashBtn", &CashManager::_cashBtn)
        .Field("_cashTxt", &CashManager::_cashTxt)
        .Field("_particles", &CashManager::_particles)
        .Field("_SingleParticle", &CashManager::_SingleParticle);
    RegisterHud(registry);
    RegisterLevelEnd(registry);
    RegisterPanels(registry);
    RegisterChapters(registry);
    RegisterOffer(registry);
    RegisterShop(registry);
}
