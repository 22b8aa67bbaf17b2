#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/AdsManager.h"
#include "ads/AdsManagerAdmob.h"
#include "ads/FakeMaxMediation.h"
#include "common/GameKeys.h"
#include "common/UserPrefs.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/sdk/SdkSystem.h"
#include "platform/store/EventOutbox.h"
#include "platform/store/PlayerStore.h"
#include "services/PluginsManager.h"
#include "support/FrameHarness.h"
#include "support/GameReset.h"

namespace engine::test {

// Hears the rewards the ad service pays, with the frame each came in.
class RewardListener : public Behaviour {
public:
    std::vector<RewardsType> rewards;
    std::vector<uint64_t> frames;
    void OnEnable() override { AdsManager::rewardUser.Subscribe(this, &RewardListener::Heard); }
    void OnDisable() override { AdsManager::rewardUser.Unsubscribe(this, &RewardListener::Heard); }
    void Heard(RewardsType reward) {
        rewards.push_back(reward);
        frames.push_back(Time::frameCount());
    }
};

// The ad service on a start-up object over a fake mediation SDK, its start-up complete and its
// first loads behind it; the analytics outbox in memory.
class AdsFixture : public ::testing::Test {
protected:
    AdsFixture() {
        game::test::ResetGame();
        GameKeys::Reload();
        AdsManager::ResetShared();
        PluginsManager::ResetShared();
        auto fake = std::make_unique<FakeMaxMediation>();
        max = fake.get();
        Sdk().SetMaxMediation(std::move(fake));
        startup = h.Create("Startup");
        ads = startup->AddComponent<AdsManager>();
        spinner = h.Create("Spinner");
        spinner->SetActive(false);
        ads->spinner = spinner;
        listener = h.Create("Listener")->AddComponent<RewardListener>();
        h.Step();
    }
    ~AdsFixture() override {
        AdsManager::ResetShared();
        PluginsManager::ResetShared();
        Time::SetTimeScale(1);
        game::test::ResetGame();
    }

    SdkSystem& Sdk() { return h.engine().GetSystem<SdkSystem>(); }
    // Start-up finished and the first-load routine (rewarded, interstitial, banner) run through.
    void StartUp() {
        ads->HandleInitCompleteAction();
        h.StepSeconds(4);
        max->calls.clear();
        ads->isIAdRequested = false;  // as the SDK's answers to the first loads leave them
        ads->isRAdRequested = false;
    }
    std::vector<std::string> Sent(std::string_view client, std::string_view kind = {}) {
        std::vector<std::string> out;
        for (const OutboxRecord& r : Sdk().outbox().ReadAll())
            if (r.client == client && (kind.empty() || r.kind == kind)) out.push_back(r.kind + " " + r.name);
        return out;
    }
    int CountSent(std::string_view client, std::string_view name) {
        int n = 0;
        for (const OutboxRecord& r : Sdk().outbox().ReadAll()) n += r.client == client && r.name == name;
        return n;
    }
    void CloseInterstitial() { max->OnInterstitialHiddenEvent.Raise("unit", FakeMaxMediation::Info()); }

    FrameHarness h;
    FakeMaxMediation* max = nullptr;
    GameObject* startup = nullptr;
    AdsManager* ads = nullptr;
    GameObject* spinner = nullptr;
    RewardListener* listener = nullptr;
};

}  // namespace engine::test
