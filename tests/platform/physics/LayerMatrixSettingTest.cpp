/*
 * Checks how the ignoreCollisions setting turns layer names into pairs, what it reports for bad
 * entries, and how it takes effect in a physics world. Apply feeds JSON text to the layer table
 * and hands back the errors; the tests then read the stored pairs or build a PhysicsScene. The
 * last test applies the setting before it makes its scene, and that order must stay.
 */
#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include "platform/content/Layers.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsScene.h"

using namespace engine;
using namespace engine::test;

namespace {

// The settings table is process-wide; every test leaves it as it found it.
class LayerMatrixSettingTest : public ::testing::Test {
protected:
    // GoogleTest runs this even when an ASSERT ends a test early, so a failing test does not pass
    // its layers on to the next.
    void TearDown() override { Layers::ResetToDefaults(); }

    // The text must be well-formed JSON, because parse throws on a syntax error; the mistakes
    // under test lie in the content. The path passed here is the prefix of each expected error.
    static std::vector<std::string> Apply(const char* text) {
        std::vector<std::string> errors;
        Layers::Apply(nlohmann::json::parse(text), "settings/layers.json", errors);
        return errors;
    }
};

TEST_F(LayerMatrixSettingTest, PairsAreReadByNameAndStarMeansEveryLayer) {
    EXPECT_TRUE(Apply(R"({"layers": {"Box": 10}, "ignoreCollisions": [["Box", "Water"], ["UI", "*"]]})").empty());
    const auto& pairs = Layers::IgnoredCollisions();
    // The first entry gives one pair, Box with Water as (10, 4). The star gives one pair per
    // layer, UI with itself included, and ends at (5, 31).
    EXPECT_EQ(pairs.size(), 1u + Layers::kCount);
    EXPECT_EQ(pairs.front(), (std::pair<int, int>{10, 4}));
    EXPECT_EQ(pairs.back(), (std::pair<int, int>{5, 31}));
    Layers::ResetToDefaults();
    EXPECT_TRUE(Layers::IgnoredCollisions().empty());
}

struct BadPairCase {
    const char* label;
    const char* settings;
    std::vector<std::string> errors;
    size_t pairsKept;
};
void PrintTo(const BadPairCase& c, std::ostream* os) { *os << c.label; }

// Inherits the fixture for Apply and the reset, and takes its parameter through the interface.
class BadPairTest : public LayerMatrixSettingTest, public ::testing::WithParamInterface<BadPairCase> {};

TEST_P(BadPairTest, EachBadEntryGetsOneLineAndTheGoodOnesStay) {
    const BadPairCase& c = GetParam();
    // Compares whole strings in order, so wording matters. The number in each path is the entry's
    // position in the list, counted from 0.
    EXPECT_EQ(Apply(c.settings), c.errors);
    EXPECT_EQ(Layers::IgnoredCollisions().size(), c.pairsKept);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, BadPairTest,
    ::testing::Values(
        BadPairCase{"NotAList",
                    R"({"layers": {}, "ignoreCollisions": {"Water": "UI"}})",
                    {"settings/layers.json: /ignoreCollisions: expected a list of layer name pairs, got an object"},
                    0},
        BadPairCase{"UnknownNameAmongGoodPairs",
                    R"({"layers": {}, "ignoreCollisions": [["Water", "UI"], ["Water", "Lava"], ["Default"]]})",
                    {"settings/layers.json: /ignoreCollisions/1: no layer is named \"Lava\"",
                     "settings/layers.json: /ignoreCollisions/2: expected a pair of layer names like [\"A\", \"B\"], "
                     "got an array"},
                    1},
        BadPairCase{"NameNotAString",
                    R"({"layers": {}, "ignoreCollisions": [["*", 3]]})",
                    {"settings/layers.json: /ignoreCollisions/0: expected a layer name, got the number 3"},
                    0}),
    [](const ::testing::TestParamInfo<BadPairCase>& info) { return std::string(info.param.label); });

// The trigger box around a kinematic body is the shape a character's hit area has.
TEST_F(LayerMatrixSettingTest, WorldMadeAfterTheSettingKeepsIgnoredPairsOutOfThePairCache) {
    ASSERT_TRUE(Apply(R"({"layers": {"Box": 10}, "ignoreCollisions": [["Box", "*"]]})").empty());
    PhysicsScene s;
    // The pair was listed from Box's side; asking in either order must give the same answer, and
    // pairs without Box must still collide.
    EXPECT_TRUE(s.physics().GetIgnoreLayerCollision(10, 8));
    EXPECT_TRUE(s.physics().GetIgnoreLayerCollision(0, 10));
    EXPECT_FALSE(s.physics().GetIgnoreLayerCollision(0, 8));
    GameObject* bone = s.Ball("Bone", {0, 1, 0}, 0.2f);
    bone->SetLayer(8);
    BodyOf(bone).SetIsKinematic(true);
    GameObject* box = s.StaticBox("HitArea", {0, 1, 0}, {1, 2, 1}, 10);
    box->GetComponent<BoxCollider>()->SetIsTrigger(true);
    GameObject* ball = s.Ball("Ball", {3, 1, 0});
    ball->SetLayer(10);
    s.Ground();
    s.Steps(5);
    // The bone sits inside the box, so their bounds overlap throughout. A count of 0 shows that
    // ignored layers are dropped in the broad phase, not merely when contacts are made.
    EXPECT_EQ(s.physics().bulletWorld().getPairCache()->getNumOverlappingPairs(), 0);
    s.Seconds(1);
    // In 1.1 s the ball falls nearly 6 m from a height of 1 m; resting on the ground it would stay
    // near 0.5.
    EXPECT_LT(ball->transform().position().y, -1) << "the ignored ball fell through the ground";
}

}  // namespace
