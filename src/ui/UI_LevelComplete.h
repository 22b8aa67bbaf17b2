#pragma once
#include "ads/RewardsType.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace engine {
class Button;
class Text;
}  // namespace engine
class PointerSwing;

// The reward panel of a completed level: a pointer swings over a multiplier wheel; the player
// claims the base reward, or stops the pointer and takes the multiplied reward a rewarded ad
// pays (the ad button asks the ad service for it). Closes itself 3 s after a claim.
class UI_LevelComplete : public engine::Behaviour {
public:
    static constexpr float kCloseDelay = 3.0f;  // game seconds
    static constexpr const char* kAdPlacement = "LevelCompleteReward";

    engine::Ref<engine::Button> rAdClaim;     // claim with an ad: the multiplied reward
    engine::Ref<engine::Button> claimReward;  // the base reward
    engine::Ref<engine::GameObject> allItems;
    engine::Ref<engine::Text> levelText;
    engine::Ref<engine::Text> cashText1, cashText2;
    engine::Ref<PointerSwing> pointer;  // the wheel's pointer and its swing
    int rewardCoins = 0;

    // The wheel: 3 below 45°, 2 from 45° to 85°, 5 above 85° and below 135°, 2 from 135° to
    // 180°, 3 above 180° (angles in [0, 360)).
    static int Multiplier(float rot);
    void Init(int LevelNo, int baseReward);  // 0-based level index
    void RequestAD();
    void RewardUser();
    void RewardOnRad(RewardsType reward);  // heard on AdsManager::rewardUser
    int CalculateReward(float rot) const { return rewardCoins * Multiplier(rot); }
    void ClosePanel();

    void OnEnable() override;
    void OnDisable() override;

private:
    void StopPointer();
    float PointerAngle() const;
};
