#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "ui/GunUnlockData.h"

namespace engine {
class Button;
class ScrollRect;
}  // namespace engine

// The chapter panel, the first screen of every run: each chapter is a weapon. Picking an
// unlocked one equips it; closing the panel in any way starts (or restarts) the level.
class UI_ChapterSelection : public engine::Behaviour {
public:
    static constexpr float kScrollSeconds = 0.25f;

    std::vector<GunUnlockData> gunUnlockDatas;
    engine::Ref<engine::ScrollRect> scroll;
    engine::Ref<engine::GameObject> pointer;  // the first-run hint
    engine::Ref<engine::Button> closeBtn;     // closes without a new pick

    void SetTexts();
    void UnlockGuns();
    // A new ad request: the entries that asked before forget it, so only the last one is paid.
    void ClearAdRequests();
    void ClosePanel();

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    void Design(const char* what);
    void ShowCashCounter(bool shown);
};
