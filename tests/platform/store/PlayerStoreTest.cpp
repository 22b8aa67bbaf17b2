/*
 * Tests the process-wide holder of the player's store: Get works before anything is set, Set hands
 * over ownership, and Reset or a null Set starts again with an empty memory store.
 */
#include <gtest/gtest.h>

#include "platform/store/MemoryStore.h"
#include "platform/store/PlayerStore.h"

using engine::PlayerStore;

namespace {

class PlayerStoreTest : public ::testing::Test {
protected:
    // The store is shared by the whole process, so it is reset before and after each test to keep
    // values from leaking between them.
    void SetUp() override { PlayerStore::Reset(); }
    void TearDown() override { PlayerStore::Reset(); }
};

TEST_F(PlayerStoreTest, IsAWorkingMemoryStoreBeforeAnyIsSet) {
    EXPECT_NE(dynamic_cast<engine::MemoryStore*>(&PlayerStore::Get()), nullptr);
    PlayerStore::Get().SetInt("Level", 2);
    EXPECT_EQ(PlayerStore::Get().GetInt("Level", 0), 2);
}

TEST_F(PlayerStoreTest, SetHandsOutTheGivenStore) {
    auto owned = std::make_unique<engine::MemoryStore>();
    owned->SetString("Skin", "blue");
    // Taken before the move, which leaves owned null; the holder then keeps the object alive for
    // the comparison.
    engine::KeyValueStore* given = owned.get();
    PlayerStore::Set(std::move(owned));
    EXPECT_EQ(&PlayerStore::Get(), given);
    EXPECT_EQ(PlayerStore::Get().GetString("Skin", ""), "blue");
}

TEST_F(PlayerStoreTest, ResetAndSettingNullGiveAFreshEmptyStore) {
    PlayerStore::Get().SetInt("Level", 9);
    PlayerStore::Reset();
    EXPECT_FALSE(PlayerStore::Get().HasKey("Level"));
    PlayerStore::Get().SetInt("Level", 9);
    PlayerStore::Set(nullptr);
    EXPECT_FALSE(PlayerStore::Get().HasKey("Level"));
}

}  // namespace
