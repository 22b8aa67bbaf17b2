#pragma once
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdsManager.h"
#include "ads/FakeMaxMediation.h"
#include "common/Scenes.h"
#include "game/GameManager.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/content/SceneManager.h"
#include "platform/input/ScriptedPointer.h"
#include "platform/sdk/SdkSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectNode.h"
#include "platform/ui/Text.h"
#include "support/GameFlowFixture.h"
#include "ui/ChapterItem.h"
#include "ui/UIManager.h"
#include "ui/UI_ChapterSelection.h"
#include "ui/UI_HudMain.h"

// The shipped gameplay scene with its HUD, stepped in fixed frames, and a scripted finger that
// taps on screen as a player would.
class MenuSceneTest : public GameFlowTest {
protected:
    static constexpr float kFrame = engine::test::FrameHarness::kFrame;

    ~MenuSceneTest() override { AdsManager::ResetShared(); }

    void Load(int progress = 0) {
        Prefs();
        UserPrefs::SetLevelsPlayed(progress);
        pointer = &engine::ScriptedPointer::Install();
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow(static_cast<int>(Scenes::Gameplay)));
        h.Step();
        hud = world().FindObjectOfType<UI_HudMain>();
        ASSERT_NE(hud, nullptr);
        if (closeChapters) PickEquippedChapter();
    }

    // The run's first screen: the player taps the chapter in hand, which starts the level.
    void PickEquippedChapter() {
        h.StepSeconds(0.3f);  // the list has scrolled into place
        UI_ChapterSelection* chapters = Open<UI_ChapterSelection>();
        ASSERT_NE(chapters, nullptr) << "the chapter panel is the first screen";
        for (ChapterItem* item : chapters->gameObject().GetComponentsInChildren<ChapterItem>())
            if (UserPrefs::Instance && engine::EnumName(item->type) == UserPrefs::Instance->GetEquippedWeapon()) {
                Tap(*item->button);
                break;
            }
        ASSERT_EQ(Open<UI_ChapterSelection>(), nullptr) << "picking a chapter closes the panel";
        h.StepSeconds(0.3f);  // the panel's close lag
    }

    static engine::Vec2 Centre(const engine::Component& c) {
        return engine::RectNode::FrameOf(c.gameObject()).Screen().center();
    }
    static engine::Vec2 Anchored(const engine::Component& c) {
        return c.GetComponent<engine::RectNode>()->anchoredPosition();
    }
    // Down, and up the next frame, over the middle of c; then a frame for the answer.
    void Tap(const engine::Component& c) {
        pointer->Tap(Centre(c));
        h.Step(3);
    }
    template <class Panel>
    Panel* Open() {
        for (Panel* panel : world().FindObjectsOfType<Panel>())
            if (!panel->gameObject().IsDestroyPending()) return panel;
        return nullptr;
    }
    // The ad service over a mediation SDK the test answers for, its start-up complete, as the
    // splash leaves it for the gameplay scene.
    AdsManager* StartAds() {
        auto fake = std::make_unique<engine::test::FakeMaxMediation>();
        max = fake.get();
        h.engine().GetSystem<engine::SdkSystem>().SetMaxMediation(std::move(fake));
        AdsManager* ads = h.Create("Ads")->AddComponent<AdsManager>();
        h.Step();
        ads->HandleInitCompleteAction();
        return ads;
    }
    // Whether the game's own design event `first` went out, and `then` after it.
    bool SentInOrder(const std::string& first, const std::string& then) {
        const auto sent = Sent("design");
        const auto a = std::find(sent.begin(), sent.end(), "design " + first);
        return a != sent.end() && std::find(a, sent.end(), "design " + then) != sent.end();
    }
    void EarnReward() {
        max->OnRewardedAdReceivedRewardEvent.Raise("unit", engine::MaxReward{"coins", 1},
                                                   engine::test::FakeMaxMediation::Info("REWARDED"));
    }
    void CloseRewarded() {
        max->OnRewardedAdHiddenEvent.Raise("unit", engine::test::FakeMaxMediation::Info("REWARDED"));
    }
    void CloseInterstitial() { max->OnInterstitialHiddenEvent.Raise("unit", engine::test::FakeMaxMediation::Info()); }

    // Clip names played on the one-shot source since the last call.
    std::vector<std::string> NewClips() {
        std::vector<std::string> clips;
        const auto plays = h.engine().GetSystem<engine::AudioSystem>().recording()->PlaysOn("EffectsOneShotSource");
        for (size_t i = seenClips_; i < plays.size(); ++i) clips.push_back(plays[i].clip);
        seenClips_ = plays.size();
        return clips;
    }

    bool closeChapters = true;  // Load ends in play, past the chapter panel
    engine::ScriptedPointer* pointer = nullptr;
    UI_HudMain* hud = nullptr;
    engine::test::FakeMaxMediation* max = nullptr;  // set by StartAds

private:
    size_t seenClips_ = 0;
};
