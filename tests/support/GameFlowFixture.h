#pragma once
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "common/EventManager.h"
#include "common/UserPrefs.h"
#include "gamecontent/GameContent.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/render/RenderSettings.h"
#include "platform/sdk/SdkSystem.h"
#include "platform/store/EventOutbox.h"
#include "platform/store/PlayerStore.h"
#include "support/FrameHarness.h"
#include "support/GameReset.h"
#include "ui/ShopTutorial.h"
#include "ui/TutorialOnboarding.h"

// A fresh engine with the game's types registered, an empty player store and empty hub slots,
// so that every test starts as a fresh install would.
class GameFlowTest : public ::testing::Test {
protected:
    GameFlowTest() {
        ResetStatics();
        RegisterGameContent(engine::ComponentRegistry::Of(h.engine()));
    }
    ~GameFlowTest() override { ResetStatics(); }

    static void ResetStatics() {
        game::test::ResetGame();
        ShopTutorial::isTutorialActive = false;
        engine::Time::SetTimeScale(1);
    }

    engine::World& world() { return h.world(); }

    // Objects made inside f get their Awake and OnEnable once f returns, as a template's do, so
    // f can set their fields first.
    template <class F>
    void Build(F&& f) {
        world().BeginConstruction();
        f();
        world().EndConstruction();
    }

    UserPrefs* Prefs() { return h.Create("UserPrefs")->AddComponent<UserPrefs>(); }

    // What the analytics simulator sent, as "kind name": "design Gameplay:Level:1:Start".
    std::vector<std::string> Sent(std::string_view kind = {}) {
        std::vector<std::string> out;
        for (const auto& r : h.engine().GetSystem<engine::SdkSystem>().outbox().ReadAll())
            if (r.client == "GameAnalytics" && (kind.empty() || r.kind == kind)) out.push_back(r.kind + " " + r.name);
        return out;
    }

    engine::test::FrameHarness h;
};

// Counts the raises of a slot without payload while it lives.
class RaiseCounter {
public:
    explicit RaiseCounter(engine::Event<>& slot) : slot_(slot) { slot_.Subscribe(this, &RaiseCounter::Count); }
    ~RaiseCounter() { slot_.Unsubscribe(this, &RaiseCounter::Count); }
    RaiseCounter(const RaiseCounter&) = delete;
    RaiseCounter& operator=(const RaiseCounter&) = delete;

    void Count() { ++count; }
    int count = 0;

private:
    engine::Event<>& slot_;
};
