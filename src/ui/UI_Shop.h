#pragma once
#include <vector>

#include "ads/RewardsType.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace engine {
class Button;
}
class ShopItem;

// The weapon shop: an entry per weapon; buying or selecting equips the weapon and closes it.
class UI_Shop : public engine::Behaviour {
public:
    static constexpr const char* kAdPlacement = "ShopWeapon";

    engine::Ref<engine::Button> crossBtn;
    engine::Ref<engine::GameObject> tutorialHand;
    std::vector<engine::Ref<ShopItem>> items;
    engine::Ref<ShopItem> _weaponOnrAd;  // the entry whose ad button was pressed last

    void UpdatePanel();  // heard on EventManager::OnWeaponSelect
    void ClosePanel();
    void RequestAd();
    // A weapon reward pays the entry whose ad was asked for; with none it is ignored (logged).
    void RewardOnRAd(RewardsType reward);

    void OnEnable() override;
    void OnDisable() override;
};
