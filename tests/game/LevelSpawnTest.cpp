/*
 * Drives a level that builds characters from records and checks, at chosen frames, which objects
 * exist and which characters count for their stage. The fixture writes small templates to a
 * temporary content folder; Record points at them, SpawningLevel hands the records to a level, and
 * the tests then step the harness. The first character is made together with the level and the
 * rest is spread over frames: one to pose a character, then three for a prop (holder, prop,
 * placement). The step counts in the tests follow from that sum, so they must change with the
 * spawn's pacing.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "characters/CharacterAnims.h"
#include "characters/CharacterObjects.h"
#include "platform/bindings/HumanoidAssets.h"
#include "platform/ragdoll/RagdollHandle.h"
#include "support/LevelFixture.h"
#include "support/TempContent.h"

using engine::GameObject;
using engine::LogCapture;
using engine::LogLevel;
using engine::Vec3;

namespace {

// Gives its character the shipped humanoid skeleton and an active ragdoll over it, as a character
// template does.
class StockRagdoll : public engine::Behaviour {
public:
    // The skeleton is a child of the character, and its bones are built before Setup receives the
    // root node. The handle sits on the character itself, so its own transform is the character's
    // root.
    void Awake() override {
        GameObject* skeleton = world().CreateGameObject("Skeleton", &transform());
        const auto& rig = engine::HumanoidAssets::Shipped().rig;
        rig->BuildSkeleton(world(), &skeleton->transform());
        gameObject().AddComponent<engine::RagdollHandle>()->Setup(rig, &skeleton->transform());
    }
};

// Spawning from records: a character template and a prop template in a content folder of the
// test's own.
class LevelSpawnTest : public LevelTest {
protected:
    LevelSpawnTest() {
        auto& registry = engine::ComponentRegistry::Of(h.engine());
        // The type name must match the one used in RagdollChar.json below, and registration is
        // skipped when BeginModule refuses the module.
        if (registry.BeginModule("levelspawn-test")) registry.RegisterComponent<StockRagdoll>("StockRagdoll");
        content.Write("RagdollChar.json", R"({"name": "RagdollChar",
            "components": [{"type": "StockRagdoll"}, {"type": "CharacterStates"}]})");
        // Char has no ragdoll, which the skipped-prop test relies on. Its pose "Box" differs from
        // the one a record asks for by default, so posing shows. CharacterObjects sits on the
        // child Body, hence the searches through children.
        content.Write("Char.json", R"({"name": "Char", "components": [{"type": "CharacterStates"},
            {"type": "CharacterAnims", "anim": "Box"}],
            "children": [{"name": "Body", "components": [{"type": "CharacterObjects"}]}]})");
        // Position and rotation differ from those in Record, so a test can tell a prop still
        // standing where its template put it from one already placed.
        content.Write("Hat.json", R"({"name": "Hat", "transform": {"position": [5, 5, 5], "rotation": [0, 90, 0]}})");
    }

    GameObject* Spot(Vec3 at) {
        GameObject* spot = h.Create("Spot");
        spot->transform().SetPosition(at);
        spot->transform().SetRotation(engine::Quat::Euler(0, 180, 0));
        return spot;
    }
    // Builds a record for Char with the given number of hats. Bones are left at their default,
    // which hangs the holders directly on the character; tests that need a bone or another
    // template change the returned copy.
    CharacterInstantiationData Record(int props, Vec3 at = {0, 0, 3}) {
        CharacterInstantiationData record;
        record.characterPrefab = engine::Prefab("Char");
        // The record holds a pointer to the spot's node, so the spot has to stay in the world
        // until the spawn has read it.
        record.targetTransform = &Spot(at)->transform();
        for (int i = 0; i < props; ++i) {
            BodyObjects prop;
            prop.obj = engine::Prefab("Hat");
            // Props are stacked by index: the first at height 1, the second at height 2.
            prop.objPos = {0, 1.0f + static_cast<float>(i), 0};
            prop.objRot = {0, 0, 30};
            prop.objScale = {0.5f, 0.5f, 0.5f};
            // Just the first prop is detachable, so with two props the detachables list must hold
            // one entry.
            prop.isDetachable = i == 0;
            record.props.push_back(prop);
        }
        return record;
    }
    // The outer vector is the stages, the inner one the records of a stage. The fields are set
    // inside the callback because the first character already exists when MakeLevel returns;
    // setting them afterwards would be too late.
    Level* SpawningLevel(std::vector<std::vector<CharacterInstantiationData>> stages,
                         engine::SceneNode* charactersParent = nullptr) {
        return MakeLevel({{{0, 0, 0}, PathActions::Stop}, {{0, 0, 5}, PathActions::Finish}}, [&](Level& l) {
            l.isInstantiatedLevel = true;
            l.charactersParent = charactersParent;
            for (auto& records : stages) {
                Stage stage;
                stage.characterInstantiationData = records;
                l.stages.push_back(stage);
            }
        });
    }
    // Counts the entries in the stages' lists, not the objects in the world. A character joins its
    // list when its props are done, so one may be visible in the world while this still gives 0.
    static size_t Spawned(const Level& level) {
        size_t n = 0;
        for (const Stage& s : level.stages) n += s.characterStates.size();
        return n;
    }

    TempContent content;
};

// Props per character, in spawn order.
class SpawnFramesTest : public LevelSpawnTest, public ::testing::WithParamInterface<std::vector<int>> {};

TEST_P(SpawnFramesTest, OneFramePerCharacterAndThreeMorePerProp) {
    std::vector<CharacterInstantiationData> records;
    for (int props : GetParam()) records.push_back(Record(props));
    Level* level = SpawningLevel({records});
    int frames = 0;
    // For {1, 0, 2} this gives 4 + 1 + 7 = 12 frames: after 11 at least one character must be
    // missing, and the twelfth completes all three.
    for (int props : GetParam()) frames += 1 + 3 * props;
    h.Step(frames - 1);
    // Less than, not zero, because earlier characters may have finished: with {0, 0} the first
    // already counts after one frame.
    EXPECT_LT(Spawned(*level), GetParam().size());
    h.Step();
    EXPECT_EQ(Spawned(*level), GetParam().size());
}

// Covers one character with no, one and two props, then several in a row, including one without
// props between two that have some.
INSTANTIATE_TEST_SUITE_P(Props, SpawnFramesTest,
                         ::testing::Values(std::vector<int>{0}, std::vector<int>{1}, std::vector<int>{2},
                                           std::vector<int>{0, 0}, std::vector<int>{1, 0, 2}));

TEST_F(LevelSpawnTest, ACharacterCountsForItsStageOnlyOnceItsPropIsAttached) {
    Level* level = SpawningLevel({{Record(1, {1, 0, 3})}});
    // Looked up before any step, which proves that the first character does not wait for a frame.
    GameObject* character = world().Find("Char");
    ASSERT_NE(character, nullptr) << "the first character is made with the level";
    EXPECT_TRUE(Vec3::ApproxEqual(character->transform().position(), {1, 0, 3}));
    EXPECT_EQ(character->transform().parent(), &level->transform()) << "no parent named: the level holds it";

    h.Step();  // scaled and posed; its prop has not started
    EXPECT_EQ(character->GetComponent<CharacterAnims>()->anim, Anims::Bicycle) << "the record's pose";
    EXPECT_EQ(world().Find("Prop"), nullptr);
    h.Step();  // the holder exists on its bone, the prop not yet made
    GameObject* holder = world().Find("Prop");
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->transform().parent(), &character->transform());
    EXPECT_EQ(holder->transform().childCount(), 0);
    h.Step();  // the prop made under it where its template stands
    EXPECT_EQ(holder->transform().parent(), &character->transform());
    EXPECT_TRUE(Vec3::ApproxEqual(holder->transform().localPosition(), Vec3::zero()));
    ASSERT_EQ(holder->transform().childCount(), 1);
    engine::SceneNode& hat = *holder->transform().GetChild(0);
    // Compares the world position: the holder stands at (1, 0, 3), yet the hat is still at its
    // template's (5, 5, 5). The record's local values are applied one frame later.
    EXPECT_TRUE(Vec3::ApproxEqual(hat.position(), {5, 5, 5}));
    EXPECT_EQ(Spawned(*level), 0u);
    h.Step();  // placed by the record; now it counts
    EXPECT_TRUE(Vec3::ApproxEqual(hat.localPosition(), {0, 1, 0}));
    EXPECT_TRUE(Vec3::ApproxEqual(hat.localEulerAngles(), {0, 0, 30}));
    EXPECT_TRUE(Vec3::ApproxEqual(hat.localScale(), {0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(Spawned(*level), 1u);
    auto* objects = character->GetComponentInChildren<CharacterObjects>();
    ASSERT_EQ(objects->detachables.size(), 1u);
    EXPECT_EQ(objects->detachables[0].get(), &hat.gameObject());
}

TEST_F(LevelSpawnTest, TwoPropsOnOneBoneGetTwoHoldersAndOnlyTheDetachableOneIsListed) {
    Level* level = SpawningLevel({{Record(2)}});
    // One character with two props takes 1 + 3 * 2 = 7 frames.
    h.Step(7);
    ASSERT_EQ(Spawned(*level), 1u);
    GameObject* character = world().Find("Char");
    // Find yields a single object, so the holders are counted by walking the character's direct
    // children.
    int holders = 0;
    for (engine::SceneNode* child : character->transform().children())
        if (child->gameObject().name == "Prop") ++holders;
    EXPECT_EQ(holders, 2);
    EXPECT_EQ(character->GetComponentInChildren<CharacterObjects>()->detachables.size(), 1u);
}

TEST_F(LevelSpawnTest, APropOnABoneHangsOnTheRagdollsSourceBone) {
    // Prop 0 goes to a named bone and prop 1 to Unknown, so one run covers both the lookup of a
    // bone and the fallback to the root.
    CharacterInstantiationData record = Record(2);
    record.characterPrefab = engine::Prefab("RagdollChar");
    record.props[0].bone = engine::BoneId::Head;
    record.props[1].bone = engine::BoneId::Unknown;
    Level* level = SpawningLevel({{record}});
    h.Step(7);
    ASSERT_EQ(Spawned(*level), 1u);
    auto* ragdoll = world().Find("RagdollChar")->GetComponent<engine::RagdollHandle>();
    ASSERT_NE(ragdoll, nullptr);
    engine::SceneNode* head = ragdoll->GetSourceBone(engine::BoneId::Head);
    ASSERT_NE(head, nullptr);
    ASSERT_GT(head->childCount(), 0);
    // The head may already have children from the rig, so the holder is looked for in the last
    // place, where a newly attached child goes.
    EXPECT_EQ(head->GetChild(head->childCount() - 1)->gameObject().name, "Prop");
    int holdersOnRoot = 0;
    for (engine::SceneNode* child : ragdoll->transform().children())
        holdersOnRoot += child->gameObject().name == "Prop";
    EXPECT_EQ(holdersOnRoot, 1) << "Unknown hangs on the ragdoll's own node";
}

TEST_F(LevelSpawnTest, APropOnABoneOfACharacterWithoutRagdollIsSkippedWithOneError) {
    CharacterInstantiationData record = Record(1);
    record.props[0].bone = engine::BoneId::LeftHand;
    // The capture has to exist before the level, or errors raised while the level is made would be
    // missed.
    LogCapture log;
    Level* level = SpawningLevel({{record}});
    // Two frames are enough here, against four for a prop that is really placed: a skipped prop
    // does not use up its three.
    h.Step(2);
    EXPECT_EQ(Spawned(*level), 1u) << "the character still counts once its props are done";
    EXPECT_EQ(world().Find("Prop"), nullptr);
    EXPECT_EQ(
        log.Lines(LogLevel::Error),
        std::vector<std::string>{"Level \"TestLevel\": stages[0].characterInstantiationData[0].props[0]: the "
                                 "character \"Char\" has no ragdoll to give the bone LeftHand; the prop is skipped"});
}

TEST_F(LevelSpawnTest, TheRecordSetsScaleParentAndPoseAndStagesFillInOrder) {
    GameObject* stand = h.Create("Stand");
    // The first record names its own parent, scale and pose, while the second leaves them at their
    // defaults and so falls back to the level's charactersParent.
    CharacterInstantiationData first = Record(0, {0, 0, 3});
    first.scale = {2, 2, 2};
    first.parent = &stand->transform();
    first.anim = Anims::Waving;
    CharacterInstantiationData second = Record(0, {4, 0, 3});
    GameObject* parentOfAll = h.Create("Crowd");
    Level* level = SpawningLevel({{first}, {second}}, &parentOfAll->transform());
    // Neither character has props, so one frame each fills both stages.
    h.Step(2);
    ASSERT_EQ(level->stages[0].characterStates.size(), 1u);
    ASSERT_EQ(level->stages[1].characterStates.size(), 1u);
    engine::SceneNode& a = level->stages[0].characterStates[0]->transform();
    engine::SceneNode& b = level->stages[1].characterStates[0]->transform();
    EXPECT_EQ(a.parent(), &stand->transform());
    EXPECT_TRUE(Vec3::ApproxEqual(a.localScale(), {2, 2, 2}));
    EXPECT_EQ(a.gameObject().GetComponent<CharacterAnims>()->anim, Anims::Waving);
    EXPECT_TRUE(Vec3::ApproxEqual(a.position(), {0, 0, 3})) << "world pose kept when attached";
    EXPECT_EQ(b.parent(), &parentOfAll->transform()) << "the level's default parent";
    EXPECT_TRUE(Vec3::ApproxEqual(b.position(), {4, 0, 3}));
}

TEST_F(LevelSpawnTest, BadRecordsAreSkippedWithOneErrorEachAndCostNoFrames) {
    CharacterInstantiationData noTemplate = Record(0);
    noTemplate.characterPrefab = engine::Prefab();
    CharacterInstantiationData noPlace = Record(0);
    noPlace.targetTransform = nullptr;
    // The character itself is valid and only its prop lacks a template, so the prop is dropped and
    // the character kept.
    CharacterInstantiationData noProp = Record(1);
    noProp.props[0].obj = engine::Prefab();
    LogCapture log;
    Level* level = SpawningLevel({{noTemplate, Record(0)}, {noPlace, noProp}});
    // Two records can still yield a character, and each takes one frame. Had a skipped record or
    // prop used a frame, the second stage would still be empty after two.
    h.Step(2);
    EXPECT_EQ(level->stages[0].characterStates.size(), 1u);
    EXPECT_EQ(level->stages[1].characterStates.size(), 1u) << "the character without its prop still counts";
    EXPECT_EQ(log.Lines(LogLevel::Error),
              (std::vector<std::string>{
                  "Level \"TestLevel\": stages[0].characterInstantiationData[0] has no characterPrefab; skipped",
                  "Level \"TestLevel\": stages[1].characterInstantiationData[0] has no targetTransform; skipped",
                  "Level \"TestLevel\": stages[1].characterInstantiationData[1].props[0] has no obj; skipped"}));
}

TEST_F(LevelSpawnTest, AnAuthoredLevelSpawnsNothing) {
    // Goes to MakeLevel directly so that isInstantiatedLevel stays at its default. The record is
    // valid, so the flag alone decides that nothing is made.
    Level* level = MakeLevel({{{0, 0, 0}, PathActions::Stop}, {{0, 0, 5}, PathActions::Finish}}, [&](Level& l) {
        Stage stage;
        stage.characterInstantiationData = {Record(0)};
        l.stages = {stage};
    });
    h.Step(3);
    EXPECT_EQ(world().Find("Char"), nullptr);
    EXPECT_EQ(Spawned(*level), 0u);
}

TEST_F(LevelSpawnTest, SpawnedCharactersGoWithTheirLevel) {
    Level* level = SpawningLevel({{Record(1)}});
    // Four frames finish the single character with its prop. No parent is named, so it hangs under
    // the level and is removed along with it.
    h.Step(4);
    ASSERT_NE(world().Find("Char"), nullptr);
    engine::Destroy(&level->gameObject());
    h.Step();
    EXPECT_EQ(world().Find("Char"), nullptr);
    EXPECT_EQ(world().Find("Prop"), nullptr);
}

// Frames stepped before the level goes at the end of a frame, between two steps of the spawn:
// 0 while the character waits to be posed, 1 while its prop waits, 2 while the prop's holder waits
// for the prop, 3 while the prop waits to be placed.
class SpawnInterruptedTest : public LevelSpawnTest, public ::testing::WithParamInterface<int> {};

TEST_P(SpawnInterruptedTest, WhatTheSpawnMadeGoesWithALevelRemovedMidway) {
    Level* level = SpawningLevel({{Record(1)}, {Record(1)}});
    h.Step(GetParam());
    engine::Destroy(&level->gameObject());
    // Applies the removal at once, without another frame in which the spawn could move on. The six
    // steps after it give a leftover spawn time to show itself, including the character of the
    // second stage.
    world().ProcessDestroys();
    h.Step(6);
    EXPECT_EQ(world().Find("Char"), nullptr);
    EXPECT_EQ(world().Find("Prop"), nullptr);
}

// After four frames the first character would be complete, so 0 to 3 are its unfinished states.
INSTANTIATE_TEST_SUITE_P(Frames, SpawnInterruptedTest, ::testing::Values(0, 1, 2, 3));

TEST_F(LevelSpawnTest, AHolderWhoseBoneVanishesBeforeItsPropGoesWithTheBone) {
    CharacterInstantiationData record = Record(1);
    record.characterPrefab = engine::Prefab("RagdollChar");
    record.props[0].bone = engine::BoneId::Head;
    Level* level = SpawningLevel({{record}});
    h.Step(2);  // the holder exists, waiting for its prop
    ASSERT_NE(world().Find("Prop"), nullptr);
    auto* ragdoll = world().Find("RagdollChar")->GetComponent<engine::RagdollHandle>();
    engine::Destroy(&ragdoll->GetSourceBone(engine::BoneId::Head)->gameObject());
    // The bone goes while the holder below it is still empty. The spawn must notice this, give up
    // the prop without recreating a holder, and still finish the character.
    world().ProcessDestroys();
    h.Step(3);
    EXPECT_EQ(world().Find("Prop"), nullptr);
    EXPECT_EQ(Spawned(*level), 1u) << "the character still counts without its prop";
}

}  // namespace
