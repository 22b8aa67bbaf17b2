#pragma once
#include <optional>
#include <vector>

#include "ads/RewardsType.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "ui/OfferData.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

// The one-time offer: one still-locked weapon, picked at random, for a rewarded ad; accepting
// unlocks and equips it. With every offered weapon owned the panel removes itself unseen.
class UI_OTO : public engine::Behaviour {
public:
    static constexpr const char* kPlacement = "OneTimeOffer";

    std::vector<OfferData> offers;
    engine::Ref<engine::Text> icon;   // the weapon's picture, an icon-font glyph
    engine::Ref<engine::Text> title;  // the weapon's name
    engine::Ref<engine::Button> rAdSelectionButton, closeButton;
    std::optional<OfferData> selectedOffer;

    void SelectRandomOffer();
    void RadCall();
    void Close();
    void RewardUser(RewardsType reward);  // heard on AdsManager::rewardUser

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};
