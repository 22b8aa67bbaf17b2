#pragma once
#include "ads/RewardsType.h"
#include "common/WeaponType.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

// One chapter of the chapter panel: a weapon to pick once it is unlocked, or to unlock at once
// with a rewarded ad; the None entry is the coming-soon slot.
class ChapterItem : public engine::Behaviour {
public:
    static constexpr const char* kAdPlacement = "ChapterUnlock";
    static constexpr float kSelectedFade = 0.1f;

    WeaponType type = WeaponType::None;
    engine::Ref<engine::GameObject> lockedLabel;
    engine::Ref<engine::Image> selectedImage;  // faded in on the equipped chapter
    engine::Ref<engine::GameObject> comingSoon;
    engine::Ref<engine::Button> button;
    bool _rAdRequested = false;

    void OnClickChapter();
    void SelectWeapon();  // equips it and closes the panel, which starts the level
    void UpdateDetails();
    void RewardUser(RewardsType reward);  // heard on AdsManager::rewardUser

    bool IsUnlocked() const;

    void OnEnable() override;
    void OnDisable() override;
};
