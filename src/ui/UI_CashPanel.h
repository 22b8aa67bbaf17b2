#pragma once
#include "ads/RewardsType.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class Button;
}

// The pop-up that offers cashReward for watching a rewarded ad. Removes itself when closed or
// once the reward is paid.
class UI_CashPanel : public engine::Behaviour {
public:
    static constexpr const char* kPlacement = "GetMoreCash";

    engine::Ref<engine::Button> rAdSelectionButton;  // watch an ad
    engine::Ref<engine::Button> closeButton;
    int cashReward = 200;

    void RadCall();
    void Close();
    void RewardUser(RewardsType reward);  // heard on AdsManager::rewardUser

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};
