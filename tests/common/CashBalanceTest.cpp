/*
 * Checks that a payment is stored first and announced second, by letting one listener record the
 * amounts and another read the balance while it is being told.
 */
#include <gtest/gtest.h>

#include <vector>

#include "common/CashBalance.h"
#include "common/UserPrefs.h"
#include "platform/store/PlayerStore.h"
#include "support/GameReset.h"

namespace {

struct Heard {
    std::vector<int> amounts;
    std::vector<engine::SceneNode*> from;
    void Changed(int amount, engine::SceneNode* node) {
        amounts.push_back(amount);
        from.push_back(node);
    }
};

class CashBalanceTest : public ::testing::Test {
protected:
    // The balance and the listeners are static, so the reset on both sides keeps tests apart.
    CashBalanceTest() { game::test::ResetGame(); }
    ~CashBalanceTest() override { game::test::ResetGame(); }
};

TEST_F(CashBalanceTest, AddStoresTheNewBalanceBeforeTellingTheListeners) {
    UserPrefs::SettotalCash(40);
    Heard heard;
    int balanceSeen = -1;
    CashBalance::Changed.Subscribe(&heard, &Heard::Changed);
    struct Reader {
        int* seen;
        void Read(int, engine::SceneNode*) { *seen = UserPrefs::totalCash(); }
    } reader{&balanceSeen};
    CashBalance::Changed.Subscribe(&reader, &Reader::Read);

    CashBalance::Add(10, nullptr);
    CashBalance::Add(-15, nullptr);

    // 40 + 10 - 15 = 35, and the fallback of -1 would expose a missing key.
    EXPECT_EQ(engine::PlayerStore::Get().GetInt("cash", -1), 35);
    EXPECT_EQ(heard.amounts, (std::vector<int>{10, -15}));
    EXPECT_EQ(balanceSeen, 35) << "a listener reads the balance already changed";
    // Both listeners live on the stack while the slot does not, so they must leave before the
    // function returns.
    CashBalance::Changed.Unsubscribe(&heard, &Heard::Changed);
    CashBalance::Changed.Unsubscribe(&reader, &Reader::Read);
}

TEST_F(CashBalanceTest, WithNobodyListeningAPaymentStillCounts) {
    EXPECT_FALSE(CashBalance::Listened());
    CashBalance::Add(10, nullptr);
    EXPECT_EQ(UserPrefs::totalCash(), 10);
}

}  // namespace
