/*
 * Checks the stock humanoid, a rig, a pose library and an animator controller read together from
 * three JSON files. The first fixture builds the rig's skeleton under a character, plays states by
 * name on an Animator and steps frames, because the tests judge a pose by the bone transforms it
 * leaves behind. The second copies the files into a temporary folder, where tests replace or
 * remove one and read the set again. Log output is captured around those reads, since a broken set
 * must give a false result and one error line.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/anim/Animator.h"
#include "platform/bindings/HumanoidAssets.h"
#include "platform/content/Resources.h"
#include "platform/core/Log.h"
#include "support/FrameHarness.h"
#include "support/TempContent.h"

namespace engine {
namespace {

// The pose names the game plays, in its enumeration's order (130 of them).
const char* const kGameAnimNames[] = {"Bicycle",    "Box",           "Driving",       "Slip",         "Gangam",
                                      "Goal",       "Guitar",        "CallingWalk",   "Laugh",        "Piano",
                                      "Run",        "GroundSit",     "IdleSit",       "YellingSit",   "Calling",
                                      "Taunt",      "Jumping",       "CartWheel",     "Dismiss",      "Challenge",
                                      "Golf",       "Helping",       "SillyDance",    "HipHop",       "Cool",
                                      "Praying",    "Talking",       "Searching",     "SittingClap",  "SitUps",
                                      "Sing",       "Acknowledge",   "AngryStanding", "Annoyed",      "ArmStretch",
                                      "Disagree",   "Disappointed",  "Displeased",    "Insult",       "JumpingJacks",
                                      "LookAway",   "Nod",           "PushUps",       "Relieved",     "Sarcastic",
                                      "ShakeFist",  "Squat1",        "Squat2",        "StandIdle",    "Strong",
                                      "Victory",    "Waving",        "Whatever",      "Yawn",         "Laying",
                                      "Ill",        "LayingOnBed",   "SoldierPose",   "LookBack1",    "LookBack2",
                                      "LookBack3",  "ChairSitting",  "StandInDoor",   "HoldingLeash", "Leashed1",
                                      "Leashed2",   "ToiletWaiting", "Cheating1",     "Cheating2",    "HavePlan1",
                                      "HavePlan2",  "Imposter1",     "Imposter2",     "Imposter3",    "ToiletPose",
                                      "IdiotSit",   "Meeting1",      "Meeting2",      "SitWorried",   "CowboyPose",
                                      "GravePose",  "BalloonPose",   "Titanic1",      "Titanic2",     "LookDown",
                                      "Pulling",    "Praying2",      "Kneeling",      "FightIdle",    "Deal1",
                                      "Deal2",      "PunchReady",    "CoffinDance",   "CircusDance",  "ToiletDesperate",
                                      "BaseBall",   "BasketBall",    "BusWaiting1",   "BusWaiting2",  "CannonSalute",
                                      "CarFlexing", "CatWalk",       "DanceInBed",    "LeaderDance",  "SadWalk",
                                      "Swim",       "ReadyToBall",   "SoccerKick",    "Defeated",     "Propose",
                                      "SwordReady", "CantSeeMe",     "CutTree",       "WeightLift",   "FeelCold",
                                      "Laugh1",     "Selfie",        "Electrocute",   "ShowCard",     "Swim1",
                                      "Pointing",   "CrossJumps",    "Sneak",         "Fly",          "BreakDance",
                                      "Fighting",   "GroundDance",   "SwordFight",    "BikeStunt",    "Reaction"};

class ShippedHumanoid : public ::testing::Test {
protected:
    // The bone nodes are made under the character's transform first, because the animator is then
    // bound to that same transform. A failed ASSERT here makes gtest skip the test body, so the
    // tests can use character and animator without checking them again.
    void SetUp() override {
        ASSERT_TRUE(HumanoidAssets::Shipped());
        rig = *HumanoidAssets::Shipped().rig;
        character = h.Create("Character");
        bones = rig.BuildSkeleton(h.world(), &character->transform());
        animator = character->AddComponent<Animator>();
        animator->SetController(HumanoidAssets::Shipped().controller, HumanoidAssets::Shipped().poses);
        ASSERT_EQ(animator->BindSkeleton(character->transform(), rig), static_cast<int>(rig.bones.size()));
    }

    Vec3 At(BoneId bone) const { return bones.at(bone)->position(); }
    // Where the hands, head, feet and hips are: what tells one posture from another at a glance.
    std::vector<Vec3> Silhouette() const {
        return {At(BoneId::LeftHand), At(BoneId::RightHand), At(BoneId::Head),
                At(BoneId::LeftFoot), At(BoneId::RightFoot), At(BoneId::Hips)};
    }

    // Declared first and so destroyed last: character, bones and animator point into the world
    // this harness runs.
    test::FrameHarness h;
    HumanoidRig rig;
    GameObject* character = nullptr;
    BoneNodes bones;
    Animator* animator = nullptr;
};

TEST(HumanoidAssets, ShippedFilesReadAndValidate) {
    LogCapture capture;
    // Calls Read itself instead of using Shipped(), so that whatever reading logs falls inside the
    // capture.
    const HumanoidAssets::Humanoid shipped = HumanoidAssets::Read(Resources::DefaultContentRoot());
    ASSERT_TRUE(shipped);
    const HumanoidRig& rig = *shipped.rig;
    const PoseLibrary& poses = *shipped.poses;
    EXPECT_TRUE(rig.Validate("stock rig"));
    EXPECT_TRUE(poses.Validate("stock poses"));
    EXPECT_TRUE(shipped.controller->Validate(poses, "stock controller"));
    EXPECT_EQ(capture.Count(LogLevel::Error), 0);
    EXPECT_NEAR(rig.TotalMass(), 69, 1);
    for (BoneId id : {BoneId::Hips, BoneId::Spine, BoneId::Chest, BoneId::Head, BoneId::LeftUpperArm,
                      BoneId::RightLowerArm, BoneId::LeftUpperLeg, BoneId::RightLowerLeg})
        EXPECT_NE(rig.Find(id), nullptr) << EnumName(id);
}

TEST(HumanoidRig, ValidateNamesEachProblem) {
    HumanoidRig rig = *HumanoidAssets::Shipped().rig;
    rig.bones[1].parent = BoneId::Tail;  // not in the rig
    rig.bones[2].mass = 0;
    rig.bones.push_back(rig.bones[3]);  // same id and name again
    LogCapture capture;
    EXPECT_FALSE(rig.Validate("rig.json"));
    // One line each for the absent parent and the zero mass, and two for the copied bone, whose id
    // and name both repeat: 1 + 1 + 2 = 4. Bone 3 was untouched when copied, so its copy adds no
    // parent or mass error.
    EXPECT_EQ(capture.Count(LogLevel::Error), 4);
    EXPECT_TRUE(capture.Contains("rig.json"));
}

TEST_F(ShippedHumanoid, RestPoseStandsOnTheGround) {
    h.Step();  // "idle"
    EXPECT_EQ(animator->GetCurrentStateName(0), "idle");
    EXPECT_NEAR(At(BoneId::LeftFoot).y, 0.07f, 0.02f);
    EXPECT_GT(At(BoneId::Head).y, 1.5f);
}

TEST_F(ShippedHumanoid, EveryGameAnimNamePlaysAState) {
    // Also catches a comma lost from the table: C++ would join the two neighbouring strings into
    // one, and the count would drop to 129.
    EXPECT_EQ(std::size(kGameAnimNames), 130u);
    LogCapture capture;
    for (const char* name : kGameAnimNames) {
        animator->Play(name);
        h.Step();
        EXPECT_EQ(animator->GetCurrentStateName(0), name);
    }
    for (const char* name : {"Fall", "hit", "idle"}) {
        animator->CrossFadeInFixedTime(name, 0.25f);
        h.Step(20);
        EXPECT_EQ(animator->GetCurrentStateName(0), name);
    }
    // The state name alone wouldn't show a complaint logged on the way, so the log has to stay
    // quiet over all 133 changes of state.
    EXPECT_EQ(capture.Count(LogLevel::Warning), 0);
    EXPECT_EQ(capture.Count(LogLevel::Error), 0);
}

TEST_F(ShippedHumanoid, SeveralPosturesCanBeToldApart) {
    const char* looks[] = {"StandIdle", "ChairSitting", "Victory",   "Laying",   "Kneeling",
                           "PushUps",   "Pointing",     "GroundSit", "Titanic1", "Squat1"};
    std::vector<std::vector<Vec3>> seen;
    for (const char* name : looks) {
        animator->Play(name);
        h.Step(10);
        seen.push_back(Silhouette());
    }
    for (size_t a = 0; a < seen.size(); ++a) {
        for (size_t b = a + 1; b < seen.size(); ++b) {
            // Two postures count as different when any one of the six points is far enough apart.
            // If the left hands are 0.4 apart and the other points coincide, largest is 0.4 and
            // the pair passes; if every point shifts by 0.2, it fails.
            float largest = 0;
            for (size_t j = 0; j < seen[a].size(); ++j)
                largest = std::max(largest, Vec3::Distance(seen[a][j], seen[b][j]));
            EXPECT_GT(largest, 0.3f) << looks[a] << " and " << looks[b] << " look alike";
        }
    }
    // Ten poses could differ from each other and still be wrong, so two are also held to absolute
    // heights: the head below 0.4 when lying, the hips between 0.45 and 0.55 on a chair.
    animator->Play("Laying");
    h.Step();
    EXPECT_LT(At(BoneId::Head).y, 0.4f) << "lying puts the head near the ground";
    animator->Play("ChairSitting");
    h.Step();
    EXPECT_NEAR(At(BoneId::Hips).y, 0.5f, 0.05f);
}

// Shows that the layer changes the bones its pose lists and leaves the seat alone. The seated pose
// is measured first, then the weight goes to 1 and back to 0, with a frame after each change so
// that the bones follow.
TEST_F(ShippedHumanoid, ReactionLayerAtWeightOneShowsTheReactionPose) {
    const int layer = animator->GetLayerIndex("ReactionLayer");
    ASSERT_GE(layer, 0);
    EXPECT_EQ(animator->GetCurrentStateName(layer), "Reaction");
    const Pose& reaction = *HumanoidAssets::Shipped().poses->FindPose("Reaction");
    animator->Play("ChairSitting");
    h.Step();
    const Vec3 sittingHips = At(BoneId::Hips);
    const Quat sittingThigh = bones.at(BoneId::LeftUpperLeg)->localRotation();
    animator->SetLayerWeight(layer, 1);
    h.Step();
    // At full weight the layer replaces rather than blends: each listed bone has the pose's own
    // local rotation, within 0.001, with nothing of ChairSitting mixed in.
    for (const BoneRotation& r : reaction.rotations)
        EXPECT_TRUE(Quat::ApproxEqual(bones.at(r.bone)->localRotation(), Quat::Euler(r.euler), 1e-3f))
            << EnumName(r.bone);
    EXPECT_TRUE(Vec3::ApproxEqual(At(BoneId::Hips), sittingHips)) << "the reaction keeps the character seated";
    EXPECT_TRUE(Quat::ApproxEqual(bones.at(BoneId::LeftUpperLeg)->localRotation(), sittingThigh));
    animator->SetLayerWeight(layer, 0);
    h.Step();
    // With the layer off, the head must differ from the reaction even under a wider tolerance,
    // 0.01 against the 0.001 above, so a near match doesn't count as a change.
    EXPECT_FALSE(Quat::ApproxEqual(bones.at(BoneId::Head)->localRotation(),
                                   Quat::Euler(reaction.Find(BoneId::Head)->euler), 1e-2f));
}

// A copy of the shipped files with one of them replaced, in a content folder of the test's own.
class EditedHumanoid : public ::testing::Test {
protected:
    void SetUp() override {
        // copy_file doesn't create missing folders, so anim has to exist before the first copy.
        std::filesystem::create_directories(content.root() / "anim");
        for (auto name : {HumanoidAssets::kRig, HumanoidAssets::kPoses, HumanoidAssets::kController}) {
            const std::string file = std::string(name) + ".json";
            std::filesystem::copy_file(Resources::DefaultContentRoot() / file, content.root() / file);
        }
    }
    TempContent content;
};

// Replaces the controller and leaves the rig and poses as copied. "Wave" has to be a pose in the
// copied library, because a motion that names no pose makes the read fail, as the NoSuchPose case
// below shows.
TEST_F(EditedHumanoid, ReadsWhatTheFilesSayNow) {
    content.Overwrite("anim/HumanoidController.json", R"({"type": "AnimatorController", "name": "Edited",
        "poses": "anim/HumanoidPoses",
        "layers": [{"name": "Base Layer", "defaultState": "Wave", "states": [{"name": "Wave", "motion": "Wave"}]}]})");
    LogCapture capture;
    const HumanoidAssets::Humanoid edited = HumanoidAssets::Read(content.root());
    ASSERT_TRUE(edited) << ::testing::PrintToString(capture.Lines(LogLevel::Error));
    EXPECT_EQ(edited.controller->name, "Edited");
    ASSERT_EQ(edited.controller->layers.size(), 1u);
    EXPECT_EQ(edited.controller->layers[0].states[0].motion, "Wave");
    EXPECT_EQ(edited.rig->bones.size(), HumanoidAssets::Shipped().rig->bones.size());
}

struct BrokenFile {
    const char* file;
    // Replaces the whole file; null removes the file instead.
    const char* text;
    const char* where;  // what the one error line must name
};

class BrokenHumanoid : public EditedHumanoid, public ::testing::WithParamInterface<BrokenFile> {};

TEST_P(BrokenHumanoid, IsNoneWithOneLineNamingTheFile) {
    const BrokenFile& broken = GetParam();
    if (broken.text) content.Overwrite(broken.file, broken.text);
    else content.Remove(broken.file);
    LogCapture capture;
    EXPECT_FALSE(HumanoidAssets::Read(content.root()));
    // Exactly one: a fault in one file mustn't set off further lines about the two that are still
    // good.
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
    EXPECT_TRUE(capture.Contains(broken.where)) << broken.where;
}

// Runs from coarse to fine: an absent file, JSON cut off in the middle, a file of the wrong type,
// a member of the wrong kind and a name that leads nowhere. The first three must name the file,
// the fourth the place inside it, and the last the pose that doesn't exist.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenHumanoid,
    ::testing::Values(BrokenFile{"anim/HumanoidRig.json", nullptr, "anim/HumanoidRig.json"},
                      BrokenFile{"anim/HumanoidPoses.json", "{\"type\": \"PoseLibrary\", ", "anim/HumanoidPoses.json"},
                      BrokenFile{"anim/HumanoidRig.json", R"({"type": "PoseLibrary"})", "anim/HumanoidRig.json"},
                      BrokenFile{"anim/HumanoidController.json",
                                 R"({"type": "AnimatorController", "poses": "anim/HumanoidPoses", "layers": 3})",
                                 "/layers"},
                      BrokenFile{"anim/HumanoidController.json",
                                 R"({"type": "AnimatorController", "poses": "anim/HumanoidPoses",
                                     "layers": [{"name": "Base Layer", "defaultState": "Moonwalk",
                                                 "states": [{"name": "Moonwalk", "motion": "NoSuchPose"}]}]})",
                                 "NoSuchPose"}));

}  // namespace
}  // namespace engine
