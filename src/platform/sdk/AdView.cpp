/*
 * Draws a full-screen ad and takes it from count-down to close. Open stores the script and builds
 * the panel, then Update lowers remaining_ until EndCountDown unlocks the close button and grants
 * any reward. After that, Update raises sinceEnd_ until the simulated viewer leaves. The button
 * and the viewer both go through Close, which takes effect once.
 */
#include "platform/sdk/AdView.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiBuilder.h"

namespace engine {
namespace {

const Color kCloseWaiting{0.55f, 0.55f, 0.6f, 1};  // the close button before it may be used

Color Backdrop(AdView::Kind kind) {
    switch (kind) {
        case AdView::Kind::Rewarded: return {0.30f, 0.10f, 0.45f, 1};
        case AdView::Kind::AppOpen: return {0.05f, 0.32f, 0.34f, 1};
        default: return {0.10f, 0.16f, 0.38f, 1};
    }
}

}  // namespace

const char* AdView::KindName(Kind kind) {
    switch (kind) {
        case Kind::Rewarded: return "Rewarded ad";
        case Kind::AppOpen: return "App-open ad";
        default: return "Interstitial ad";
    }
}

// The script and remaining_ must be set before Build, which draws the ad's kind, its network and
// the first count-down number from them.
AdView* AdView::Open(World& world, const Script& script, std::function<void()> onReward,
                     std::function<void()> onClosed) {
    Canvas* canvas = UiBuilder::RootCanvas(world, "AdView", kSortingOrder, true);
    AdView* view = canvas->gameObject().AddComponent<AdView>();
    view->script_ = script;
    view->onReward_ = std::move(onReward);
    view->onClosed_ = std::move(onClosed);
    view->remaining_ = script.seconds;
    view->Build();
    return view;
}

void AdView::Build() {
    SceneNode& root = transform();
    UiBuilder::ImageIn(root, "Backdrop", RectLayout::Stretch(), Backdrop(script_.kind));
    UiBuilder::TextIn(root, "Kind", UiBuilder::At({0.5f, 0.72f}, {680, 120}), KindName(script_.kind), 72,
                      Color::white());
    UiBuilder::TextIn(root, "Network", UiBuilder::At({0.5f, 0.64f}, {680, 60}), "served by " + script_.network, 32,
                      Color{0.85f, 0.85f, 0.9f, 1});
    countDown_ = UiBuilder::TextIn(root, "CountDown", UiBuilder::At({0.5f, 0.45f}, {400, 220}), "", 180,
                                   Color{1, 0.82f, 0.25f, 1});
    rewardLine_ = UiBuilder::TextIn(root, "RewardEarned", UiBuilder::At({0.5f, 0.30f}, {680, 110}), "Reward earned", 72,
                                    Color{0.45f, 1, 0.45f, 1});
    rewardLine_->gameObject().SetActive(false);
    closeButton_ = UiBuilder::ButtonIn(root, "CloseButton", UiBuilder::At({1, 1}, {120, 120}, {-80, -80}),
                                       Color::white(), "\xC3\x97", 88, Color{0.1f, 0.1f, 0.1f, 1});
    closeButton_->onClick.AddListener([this] { Close(); }, this);
    // Locked and greyed until EndCountDown, so a click cannot cut the count-down short.
    closeButton_->SetInteractable(false);
    closeButton_->GetComponent<Image>()->SetColor(kCloseWaiting);
    // Rounded up, so 4.2 seconds left reads 5 and the display never shows 0 while time remains.
    countDown_->SetText(std::to_string(static_cast<int>(std::ceil(remaining_))));
}

void AdView::Update() {
    if (closed_) return;
    const float dt = Time::unscaledDeltaTime();
    if (counting_) {
        remaining_ -= dt;
        // A 5-second rewarded ad closes here at 2.5 seconds left. EndCountDown is never reached,
        // so onReward does not run.
        if (script_.viewerClosesEarly && script_.kind == Kind::Rewarded && remaining_ <= script_.seconds / 2) {
            Close();
            return;
        }
        if (remaining_ <= 0) EndCountDown();
        else countDown_->SetText(std::to_string(static_cast<int>(std::ceil(remaining_))));
        // The wait for the viewer starts on the next update, so the frame that ends the count-down
        // adds nothing to sinceEnd_.
        return;
    }
    sinceEnd_ += dt;
    if (sinceEnd_ >= script_.viewerClosesAfter) Close();
}

// The reward state and its line are set before onReward_ runs, so the callback already sees
// rewardEarned() as true.
void AdView::EndCountDown() {
    counting_ = false;
    remaining_ = 0;
    countDown_->gameObject().SetActive(false);
    closeButton_->SetInteractable(true);
    closeButton_->GetComponent<Image>()->SetColor(Color::white());
    if (script_.kind != Kind::Rewarded) return;
    rewardEarned_ = true;
    rewardLine_->gameObject().SetActive(true);
    if (onReward_) onReward_();
}

// closed_ is set first, so a callback that calls Close again does nothing. onClosed_ is moved to a
// local because this object is given up for destruction before the callback runs.
void AdView::Close() {
    if (closed_) return;
    closed_ = true;
    auto onClosed = std::move(onClosed_);
    world().Destroy(&gameObject());
    if (onClosed) onClosed();
}

}  // namespace engine
