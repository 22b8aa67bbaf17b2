/*
 * Tests the HUD's cash counter from payment to display: a payment changes the stored balance, and
 * the counter's text and scale follow. Payments are checked without stepping a frame, because
 * store and text must agree at once. Pulses and removals need frames to pass, so those tests step
 * the harness first. The button tests add a UIManager and a template folder, so that a tap can
 * make a real panel.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/CashBalance.h"
#include "common/EventManager.h"
#include "common/UserPrefs.h"
#include "platform/core/Ref.h"
#include "platform/store/PlayerStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "support/FrameHarness.h"
#include "support/GameReset.h"
#include "support/TempContent.h"
#include "ui/CashManager.h"
#include "ui/UIManager.h"

using engine::GameObject;
using engine::LogCapture;
using engine::LogLevel;

namespace {

constexpr float kFrame = engine::test::FrameHarness::kFrame;

// The HUD's cash counter: a button with its text, the manager on the counter.
class CashManagerTest : public ::testing::Test {
protected:
    // The harness member is built before this body and destroyed after the destructor's, so both
    // resets run while the engine exists.
    CashManagerTest() { game::test::ResetGame(); }
    ~CashManagerTest() override { game::test::ResetGame(); }

    CashManager* MakeCounter(const char* name = "Cash") {
        engine::World& world = h.world();
        world.BeginConstruction();  // the fields are in place before Awake, as content sets them
        GameObject* counter = h.Create(name);
        auto* button = counter->AddComponent<engine::Button>();
        GameObject* label = h.Create("Text", &counter->transform());
        auto* text = label->AddComponent<engine::Text>();
        auto* manager = counter->AddComponent<CashManager>();
        manager->_cashBtn = button;
        manager->_cashTxt = text;
        world.EndConstruction();
        return manager;
    }
    // The default of -1 tells a balance that was never stored from a stored zero.
    static int StoredCash() { return engine::PlayerStore::Get().GetInt("cash", -1); }
    static std::string Shown(const CashManager* cash) { return cash->_cashTxt->text(); }

    engine::test::FrameHarness h;
};

TEST_F(CashManagerTest, TheCounterShowsTheStoredBalanceFromTheStart) {
    UserPrefs::SettotalCash(370);
    CashManager* cash = MakeCounter();
    EXPECT_EQ(CashManager::Instance, cash);
    EXPECT_EQ(Shown(cash), "370");
}

TEST_F(CashManagerTest, ADeathPaysTenStoredAtOnceAndShownAtOnce) {
    UserPrefs::SettotalCash(25);
    CashManager* cash = MakeCounter();

    cash->PopCash(10, nullptr);

    EXPECT_EQ(StoredCash(), 35);
    EXPECT_EQ(UserPrefs::totalCash(), 35);
    EXPECT_EQ(Shown(cash), "35");
}

TEST_F(CashManagerTest, ABalanceAtTheLimitStaysThereRatherThanWrapping) {
    // With the limit at 1000000000 this starts at 999999997; ten more would make 1000000007, and
    // the balance is held at the limit.
    UserPrefs::SettotalCash(UserPrefs::kMaxCash - 3);
    CashManager* cash = MakeCounter();
    cash->PopCash(10, nullptr);
    EXPECT_EQ(StoredCash(), UserPrefs::kMaxCash);
    EXPECT_EQ(Shown(cash), std::to_string(UserPrefs::kMaxCash));
}

TEST_F(CashManagerTest, FiveKillsAddFiftyEachRefreshingTheCounter) {
    CashManager* cash = MakeCounter();
    for (int kill = 1; kill <= 5; ++kill) {
        // The payment names a node here and null in other tests; both must pay the same ten.
        cash->PopCash(10, &cash->transform());
        EXPECT_EQ(Shown(cash), std::to_string(10 * kill));
        h.Step();
    }
    EXPECT_EQ(StoredCash(), 50);
}

TEST_F(CashManagerTest, TheBalanceIsShownAsAPlainInteger) {
    CashManager* cash = MakeCounter();
    const struct {
        int balance;
        const char* shown;
    } cases[] = {{0, "0"}, {1234567, "1234567"}, {UserPrefs::kMaxCash, "1000000000"}};
    for (const auto& c : cases) {
        UserPrefs::SettotalCash(c.balance);
        // Redrawn by hand, so the test does not depend on SettotalCash telling the counter.
        cash->UpdateCash();
        EXPECT_EQ(Shown(cash), c.shown);
    }
}

TEST_F(CashManagerTest, EachChangePulsesTheCounterUpAndBack) {
    CashManager* cash = MakeCounter();
    engine::SceneNode& text = cash->_cashTxt->transform();
    // A second of waiting lets anything begun at start-up finish, so the pulse below is measured
    // from a scale of exactly 1.
    h.StepSeconds(1);
    ASSERT_FLOAT_EQ(text.localScale().x, 1);

    cash->PopCash(10, nullptr);
    h.StepSeconds(CashManager::kPulseSeconds);
    EXPECT_NEAR(text.localScale().x, CashManager::kPulseScale, 1e-4f);
    // Halfway back the scale must lie strictly between rest and peak, which rules out a jump
    // straight to 1.
    h.StepSeconds(CashManager::kPulseSeconds * 0.5f);
    EXPECT_GT(text.localScale().x, 1.0f);
    EXPECT_LT(text.localScale().x, CashManager::kPulseScale);
    // The extra frame lets the way back finish even if the summed frame times fall just short of
    // it.
    h.StepSeconds(CashManager::kPulseSeconds * 0.5f + kFrame);
    EXPECT_FLOAT_EQ(text.localScale().x, 1);
}

TEST_F(CashManagerTest, KillsInQuickSuccessionEndTheCounterAtItsOwnSize) {
    CashManager* cash = MakeCounter();
    for (int i = 0; i < 4; ++i) {
        cash->PopCash(10, nullptr);
        // Four frames are about 0.067 s. A pulse that took the scale it found as its resting size
        // would leave the counter enlarged after such a run.
        h.Step(4);
    }
    h.StepSeconds(1);
    EXPECT_FLOAT_EQ(cash->_cashTxt->transform().localScale().x, 1);
    EXPECT_EQ(Shown(cash), "40");
}

TEST_F(CashManagerTest, ASecondCounterRemovesItsOwnObject) {
    CashManager* first = MakeCounter("First");
    // The Ref turns false once its object is gone, where a plain pointer would be left dangling
    // after the step.
    engine::Ref<GameObject> second = &MakeCounter("Second")->gameObject();
    h.Step();
    EXPECT_FALSE(second);
    EXPECT_EQ(CashManager::Instance, first);
    engine::Destroy(&first->gameObject());
    h.Step();
    EXPECT_EQ(CashManager::Instance, nullptr);
}

TEST_F(CashManagerTest, ACounterWithoutItsTextSaysSoAndStillPays) {
    LogCapture log;
    GameObject* counter = h.Create("Cash");
    auto* cash = counter->AddComponent<CashManager>();
    cash->PopCash(10, nullptr);
    EXPECT_EQ(StoredCash(), 10);
    EXPECT_TRUE(log.Contains("CashManager on 'Cash': no _cashTxt is set"));
}

// The counter's button opens the cash panel, but only while no panel is open.
class CashButtonTest : public CashManagerTest {
protected:
    CashButtonTest() {
        content.Write("UI_CashPanel.json", R"({"name": "UI_CashPanel"})");
        ui = h.Create("Canvas")->AddComponent<UIManager>();
        cash = MakeCounter();
    }
    // This class's members are destroyed before the base's harness, so the objects are destroyed
    // and a frame is stepped here, while the template folder and the engine still stand.
    ~CashButtonTest() override {
        engine::Destroy(&cash->gameObject());
        engine::Destroy(&ui->gameObject());
        h.Step();
    }
    int Panels() const { return ui->transform().childCount(); }

    TempContent content;
    UIManager* ui = nullptr;
    CashManager* cash = nullptr;
};

TEST_F(CashButtonTest, TappingTheCounterWithNoPanelOpenOpensTheCashPanel) {
    cash->_cashBtn->Click();
    ASSERT_EQ(Panels(), 1);
    EXPECT_EQ(ui->transform().GetChild(0)->gameObject().name, "UI_CashPanel");
}

TEST_F(CashButtonTest, TappingTheCounterWhileAPanelIsOpenDoesNothing) {
    // Only the announcement is made, with no panel behind it, so a child count of zero proves that
    // the click made none.
    EventManager::UIEvents::UI_Opened.Raise();
    cash->_cashBtn->Click();
    EXPECT_EQ(Panels(), 0);
}

}  // namespace

// The balance changes in CashBalance alone; the counter only listens, so a payment made without
// going through the counter (a character's death) still shows, and a counter gone stops hearing.
TEST_F(CashManagerTest, ThePaymentsOfCashBalanceReachTheCounter) {
    UserPrefs::SettotalCash(5);
    CashManager* cash = MakeCounter();
    EXPECT_TRUE(CashBalance::Listened());

    CashBalance::Add(10, nullptr);
    EXPECT_EQ(StoredCash(), 15);
    EXPECT_EQ(Shown(cash), "15");

    engine::Destroy(&cash->gameObject());
    // Destruction takes effect as the frame is stepped, so the subscription is checked after it.
    h.Step();
    EXPECT_FALSE(CashBalance::Listened()) << "a destroyed counter must not stay subscribed";
}
