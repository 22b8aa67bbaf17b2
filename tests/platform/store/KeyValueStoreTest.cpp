/*
 * Checks that the memory store and the SQLite store behave alike through the shared KeyValueStore
 * interface. Each test runs once per store: it writes through Store(), usually calls Reopened() to
 * force a fresh read, and compares with ExpectHolds, which checks value and type together. Covered
 * are exact round trips, type replacement, defaults, deletion and the refusal of NaN.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

#include "platform/core/Log.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/SqliteStore.h"
#include "support/TempDir.h"

using engine::KeyValueStore;
using engine::LogLevel;
using Value = engine::MemoryStore::Value;

namespace {

// The same contract holds for both stores; for the SQLite one, "reopened" reads come back
// from the file, not from the mirror that took the writes.
class KeyValueStoreContract : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        store_ = Open();
        // Stops the test here if opening failed, as the body dereferences the pointer without
        // checking.
        ASSERT_NE(store_, nullptr);
    }

    std::unique_ptr<KeyValueStore> Open() {
        if (!GetParam()) return std::make_unique<engine::MemoryStore>();
        return std::move(engine::SqliteStore::Open(dir_ / "progress.db").store);
    }

    KeyValueStore& Store() { return *store_; }
    // For SQLite this destroys the current store, so references taken earlier from Store() or
    // Reopened() dangle afterwards. For memory it returns the same object, because its values
    // exist nowhere else.
    KeyValueStore& Reopened() {
        if (GetParam()) {
            // Closes the old connection first; assigning the result of Open directly would have
            // both open on the same file for a moment.
            store_.reset();
            store_ = Open();
        }
        return *store_;
    }

    // Declared before store_, so it is destroyed after it and the database is closed before its
    // directory object goes away.
    TempDir dir_;
    std::unique_ptr<KeyValueStore> store_;
};

// get_if returns null for every type but the one held, so one setter runs per call.
void Set(KeyValueStore& store, const std::string& key, const Value& value) {
    if (auto* i = std::get_if<int32_t>(&value)) store.SetInt(key, *i);
    if (auto* f = std::get_if<float>(&value)) store.SetFloat(key, *f);
    if (auto* s = std::get_if<std::string>(&value)) store.SetString(key, *s);
}

// Each getter answers only for its own type; floats compare by bits so -0 and denormals count.
void ExpectHolds(const KeyValueStore& store, const std::string& key, const Value& value) {
    SCOPED_TRACE("key " + key);
    EXPECT_TRUE(store.HasKey(key));
    auto i = store.GetInt(key);
    auto f = store.GetFloat(key);
    auto s = store.GetString(key);
    // Exactly the getter of the stored type may answer. A store that converted the int 7 to the
    // float 7.0 would fail here.
    EXPECT_EQ(i.has_value(), std::holds_alternative<int32_t>(value));
    EXPECT_EQ(f.has_value(), std::holds_alternative<float>(value));
    EXPECT_EQ(s.has_value(), std::holds_alternative<std::string>(value));
    if (std::holds_alternative<int32_t>(value)) {
        EXPECT_EQ(i, std::get<int32_t>(value));
    } else if (std::holds_alternative<float>(value)) {
        // With ==, -0.0f equals 0.0f, but their bits are 0x80000000 and 0. A missing value turns
        // into NaN, whose bits match none of the expected floats, so it fails without reading an
        // empty optional.
        EXPECT_EQ(std::bit_cast<uint32_t>(f.value_or(std::nanf(""))), std::bit_cast<uint32_t>(std::get<float>(value)));
    } else {
        EXPECT_EQ(s, std::get<std::string>(value));
    }
}

// Values picked for the edges: integer limits, negative zero, the smallest denormal, infinities,
// an empty string and a 100000-character one. The string with a NUL inside passes its length, 3 +
// 1 + 6 = 10, since the plain constructor would stop after "nul".
const std::vector<Value>& RoundTripValues() {
    static const std::vector<Value> values = {
        0,
        1,
        -1,
        std::numeric_limits<int32_t>::min(),
        std::numeric_limits<int32_t>::max(),
        0.1f,
        -0.0f,
        std::numeric_limits<float>::max(),
        std::numeric_limits<float>::denorm_min(),
        std::numeric_limits<float>::infinity(),
        -std::numeric_limits<float>::infinity(),
        std::string(),
        std::string("Level 12"),
        std::string("two\nlines\ttab"),
        std::string("ünïcødé 🔑 关卡"),
        std::string("nul\0inside", 10),
        std::string(100000, 'x'),
    };
    return values;
}

TEST_P(KeyValueStoreContract, EachTypeRoundTripsExactly) {
    engine::LogCapture capture;
    const auto& values = RoundTripValues();
    // Each value gets its own key, k0 to k16, and all are written before any is read, so a write
    // that disturbs another key shows up.
    for (size_t n = 0; n < values.size(); ++n) Set(Store(), "k" + std::to_string(n), values[n]);
    KeyValueStore& reopened = Reopened();
    for (size_t n = 0; n < values.size(); ++n) ExpectHolds(reopened, "k" + std::to_string(n), values[n]);
    EXPECT_EQ(capture.Count(LogLevel::Error), 0);
}

TEST_P(KeyValueStoreContract, WritingAnotherTypeReplacesValueAndType) {
    Store().SetInt("Coins", 40);
    Store().SetFloat("Coins", 2.5f);
    // Read without reopening, this checks the live store; the reopened reads below check that the
    // type change reached the file as well.
    ExpectHolds(Store(), "Coins", 2.5f);
    Store().SetString("Coins", "many");
    ExpectHolds(Reopened(), "Coins", std::string("many"));
    Store().SetInt("Coins", 7);
    ExpectHolds(Reopened(), "Coins", 7);
}

TEST_P(KeyValueStoreContract, DefaultsAnswerForMissingKeysAndOtherTypes) {
    Store().SetString("Name", "Rag");
    EXPECT_EQ(Store().GetInt("Missing", 5), 5);
    // The key exists but holds a string, so the int getter must give the default rather than
    // convert.
    EXPECT_EQ(Store().GetInt("Name", 5), 5);
    EXPECT_EQ(Store().GetFloat("Name", 1.5f), 1.5f);
    EXPECT_EQ(Store().GetString("Missing", "none"), "none");
    EXPECT_EQ(Store().GetString("Name", "none"), "Rag");
    EXPECT_FALSE(Store().HasKey("Missing"));
}

TEST_P(KeyValueStoreContract, DeleteKeyRemovesOnlyThatKeyAndDeleteAllRemovesEvery) {
    engine::LogCapture capture;
    Store().SetInt("Level", 3);
    Store().SetFloat("Volume", 0.5f);
    Store().SetString("Skin", "red");
    Store().DeleteKey("Level");
    // Deleting a key that was never written must be harmless, and the error count at the end shows
    // it is also silent.
    Store().DeleteKey("NeverWritten");
    KeyValueStore& reopened = Reopened();
    EXPECT_FALSE(reopened.HasKey("Level"));
    EXPECT_EQ(reopened.GetInt("Level", -1), -1);
    ExpectHolds(reopened, "Volume", 0.5f);
    reopened.DeleteAll();
    // Reopening here replaces the store that reopened refers to, so that reference must not be
    // used from this point on.
    EXPECT_FALSE(Reopened().HasKey("Volume"));
    EXPECT_FALSE(Store().HasKey("Skin"));
    EXPECT_EQ(capture.Count(LogLevel::Error), 0);
}

TEST_P(KeyValueStoreContract, NaNIsRefusedWithOneErrorAndTheOldValueStays) {
    Store().SetFloat("Sensitivity", 1.5f);
    // Started after the valid write, so only the NaN attempt is counted.
    engine::LogCapture capture;
    Store().SetFloat("Sensitivity", std::nanf(""));
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
    EXPECT_TRUE(capture.Contains("Sensitivity"));
    // The refused write must leave 1.5 both in the live store and, for SQLite, in the file.
    ExpectHolds(Reopened(), "Sensitivity", 1.5f);
}

// The bool parameter picks the store: false for memory, true for SQLite.
INSTANTIATE_TEST_SUITE_P(Stores, KeyValueStoreContract, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Sqlite" : "Memory"; });

}  // namespace
