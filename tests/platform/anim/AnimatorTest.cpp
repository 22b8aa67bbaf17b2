/*
 * Checks how an animator turns named states into bone rotations, hip movement and events, and how
 * its data is validated. A state in the test controller names a motion, which is looked up in the
 * test pose library as a still pose or a keyed clip. Playing or fading only picks the state; the
 * bones take the result when the frame harness steps, at 1/60 s a frame, so a test plays, steps
 * and then reads the bone nodes. The expected angles and times come straight from the two builder
 * functions, so changing their numbers or order changes what the tests must expect.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/anim/AnimationEventReceiver.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/math/Mathf.h"
#include "support/FrameHarness.h"

namespace engine {
namespace {

// Pitch of the arm bone in degrees, from its forward axis.
float ArmPitch(const SceneNode& arm) {
    // Turning by +90 about x sends forward (0, 0, 1) to (0, -1, 0), so atan2(1, 0) gives 90:
    // positive pitch points the arm down. Roll about the forward axis does not show in this
    // reading at all.
    const Vec3 f = arm.localRotation() * Vec3::forward();
    return std::atan2(-f.y, f.z) * Mathf::Rad2Deg;
}

// Builds a new library at each call, so a test can alter its own without touching another's. A
// pose lists rotations only for the bones it cares about, and its last value is an offset of the
// hips from rest.
std::shared_ptr<PoseLibrary> TestPoses() {
    auto lib = std::make_shared<PoseLibrary>();
    lib->name = "TestPoses";
    // The order counts: a test below changes "Forward" as poses[1] and its arm as rotations[0].
    lib->poses = {
        {"Down", {{BoneId::LeftUpperArm, {0, 0, 0}}, {BoneId::Head, {0, 0, 0}}}, {}},
        {"Forward", {{BoneId::LeftUpperArm, {90, 0, 0}}}, {}},
        {"Sit", {{BoneId::LeftUpperArm, {30, 0, 0}}}, {0, -0.5f, 0}},
        {"Flinch", {{BoneId::Head, {-20, 0, 0}}}, {}},
    };
    // Both clips loop over 2 s and begin and end on "Down", so there is no jump where they wrap
    // round.
    lib->clips = {{"Swing", true, {{0, "Down"}, {1, "Forward"}, {2, "Down"}}},
                  {"Squat", true, {{0, "Down"}, {1, "Sit"}, {2, "Down"}}}};
    return lib;
}

// Two layers: the base one at weight 1 and a reaction layer at weight 0, which shows nothing until
// a test raises its weight. The reaction layer's only pose turns the head, so the arm stays with
// the base layer.
std::shared_ptr<AnimatorController> TestController() {
    auto c = std::make_shared<AnimatorController>();
    c->name = "Test";
    AnimatorLayer base{"Base Layer", 1, "Down", {}};
    // "Shout" plays the still pose "Down" but carries an event, which lets a test tell events on a
    // pose from events on a looping clip.
    base.states = {{"Down", "Down", 1, {}},   {"Forward", "Forward", 1, {}},
                   {"Sit", "Sit", 1, {}},     {"Swing", "Swing", 1, {{0.5f, "Step", "", 0, 0}}},
                   {"Squat", "Squat", 1, {}}, {"Shout", "Down", 1, {{0.5f, "Shout", "loud", 2, 3}}}};
    AnimatorLayer upper{"ReactionLayer", 0, "Flinch", {{"Flinch", "Flinch", 1, {}}}};
    c->layers = {base, upper};
    return c;
}

// Counts the two events the controller can send and keeps a copy of the latest. It returns false
// for other names, so they are neither counted nor reported as handled.
class StepCounter : public Behaviour, public AnimationEventReceiver {
public:
    int steps = 0;
    AnimationEvent last;
    bool OnAnimationEvent(const AnimationEvent& e) override {
        if (e.functionName != "Step" && e.functionName != "Shout") return false;
        ++steps;
        last = e;
        return true;
    }
};

class AnimatorFixture : public ::testing::Test {
protected:
    void SetUp() override {
        body = h.Create("Body");
        hips = h.Create("Hips", &body->transform());
        // The hips get their height before they are bound, and the tests count offsets from it:
        // "Sit" lowers them by 0.5, from 1 to 0.5.
        hips->transform().SetLocalPosition({0, 1, 0});
        arm = h.Create("LeftUpperArm", &hips->transform());
        head = h.Create("Head", &hips->transform());
        animator = body->AddComponent<Animator>();
        animator->SetController(TestController(), TestPoses());
        animator->BindBone(BoneId::Hips, &hips->transform());
        animator->BindBone(BoneId::LeftUpperArm, &arm->transform());
        animator->BindBone(BoneId::Head, &head->transform());
    }

    test::FrameHarness h;
    // These plain pointers refer to objects created through the harness and do not keep them
    // alive.
    GameObject* body = nullptr;
    GameObject* hips = nullptr;
    GameObject* arm = nullptr;
    GameObject* head = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorFixture, PlayPosesTheBoundBonesInTheAnimatePhase) {
    animator->Play("Forward");
    // The state name changes at once, before a frame has run; the bones follow only in the step
    // below.
    EXPECT_EQ(animator->GetCurrentStateName(0), "Forward");
    h.Step();
    EXPECT_NEAR(ArmPitch(arm->transform()), 90, 0.1);
    animator->Play("Sit");
    h.Step();
    EXPECT_TRUE(Vec3::ApproxEqual(hips->transform().localPosition(), {0, 0.5f, 0})) << "hips moved from rest";
    EXPECT_NEAR(ArmPitch(arm->transform()), 30, 0.1);
    EXPECT_TRUE(Quat::ApproxEqual(head->transform().localRotation(), Quat::Identity()))
        << "a bone the pose skips rests";
}

// Animators of one controller and library share its resolved motions, yet play on their own;
// the same controller over another library resolves that library's poses.
TEST_F(AnimatorFixture, AnimatorsShareResolvedMotionsOfTheSamePairOnly) {
    auto poses = TestPoses();
    auto otherPoses = TestPoses();
    // Both libraries are still called "TestPoses", so sharing that went by name alone would
    // wrongly give this one the 90 degree pose.
    otherPoses->poses[1].rotations[0].euler = {45, 0, 0};  // "Forward" reaches less far
    auto sharedController = TestController();
    struct Body {
        GameObject* arm;
        Animator* animator;
    };
    auto make = [&](const char* name, std::shared_ptr<PoseLibrary> library) {
        GameObject* root = h.Create(name);
        GameObject* limb = h.Create("LeftUpperArm", &root->transform());
        auto* a = root->AddComponent<Animator>();
        a->SetController(sharedController, library);
        a->BindBone(BoneId::LeftUpperArm, &limb->transform());
        return Body{limb, a};
    };
    const Body first = make("First", poses), second = make("Second", poses), other = make("Other", otherPoses);
    EXPECT_EQ(AnimatorMotions::For(sharedController, poses, "test"),
              AnimatorMotions::For(sharedController, poses, "test"));
    EXPECT_NE(AnimatorMotions::For(sharedController, poses, "test"),
              AnimatorMotions::For(sharedController, otherPoses, "test"));
    first.animator->Play("Forward");
    second.animator->Play("Sit");
    other.animator->Play("Forward");
    h.Step();
    EXPECT_NEAR(ArmPitch(first.arm->transform()), 90, 0.1);
    EXPECT_NEAR(ArmPitch(second.arm->transform()), 30, 0.1);
    EXPECT_NEAR(ArmPitch(other.arm->transform()), 45, 0.1);
}

// A held pose is not applied again while the bones keep what it left them; a pose that changes
// after holding, or a bone another hand turned or moved meanwhile, is posed again.
TEST_F(AnimatorFixture, AHeldPoseChangingOrABoneMovedByOthersIsPosedAgain) {
    animator->Play("Forward");
    h.Step(5);
    ASSERT_NEAR(ArmPitch(arm->transform()), 90, 0.1);
    animator->Play("Sit");
    h.Step();
    EXPECT_NEAR(ArmPitch(arm->transform()), 30, 0.1) << "a new pose after one held";
    EXPECT_TRUE(Vec3::ApproxEqual(hips->transform().localPosition(), {0, 0.5f, 0}));
    // A pure roll leaves the forward axis where it was, so the pitch alone could not show whether
    // it was undone; the full rotation is compared below as well.
    arm->transform().SetLocalRotation(Quat::Euler(0, 0, 70));
    hips->transform().SetLocalPosition({0, 2, 0});
    h.Step();
    EXPECT_NEAR(ArmPitch(arm->transform()), 30, 0.1) << "turned by other code while the pose held";
    EXPECT_TRUE(Quat::ApproxEqual(arm->transform().localRotation(), Quat::Euler(30, 0, 0)));
    EXPECT_TRUE(Vec3::ApproxEqual(hips->transform().localPosition(), {0, 0.5f, 0})) << "moved by other code";
    animator->Play("Forward");
    h.Step();
    EXPECT_NEAR(ArmPitch(arm->transform()), 90, 0.1) << "back to a pose given before";
}

// The first step settles the arm at 0 in the default state. Half of a 0.5 s fade is 15 frames,
// which puts the arm half-way from 0 to 90.
TEST_F(AnimatorFixture, CrossFadeIsHalfWayAtHalfItsTime) {
    h.Step();
    animator->CrossFadeInFixedTime("Forward", 0.5f);
    EXPECT_TRUE(animator->IsInTransition(0));
    h.Step(15);  // 0.25 s
    EXPECT_NEAR(ArmPitch(arm->transform()), 45, 0.5);
    EXPECT_TRUE(animator->IsInTransition(0));
    h.Step(15);
    EXPECT_NEAR(ArmPitch(arm->transform()), 90, 0.1);
    EXPECT_FALSE(animator->IsInTransition(0));
}

TEST_F(AnimatorFixture, CrossFadeThatInterruptsAFadeStartsFromWhereTheBonesAre) {
    h.Step();
    animator->CrossFadeInFixedTime("Forward", 0.5f);
    h.Step(15);  // arm at 45°
    // The second fade starts from the arm's present 45 and heads for 0, so half-way is 22.5.
    // Starting again from the full "Forward" pose would give 45 instead.
    animator->CrossFadeInFixedTime("Down", 0.5f);
    h.Step(15);
    EXPECT_NEAR(ArmPitch(arm->transform()), 22.5, 0.5);
}

TEST_F(AnimatorFixture, ClipEasesBetweenItsKeys) {
    animator->Play("Swing");
    h.Step(30);  // 0.5 s: half-way from Down to Forward, eased (smoothstep of 0.5 is 0.5)
    EXPECT_NEAR(ArmPitch(arm->transform()), 45, 0.5);
    h.Step(30);
    EXPECT_NEAR(ArmPitch(arm->transform()), 90, 0.5);
    // 120 frames in all make 2 s, exactly the clip's length. The last and first keys are the same
    // pose, so the result holds on either side of the wrap.
    h.Step(60);  // looped back to the start
    EXPECT_NEAR(ArmPitch(arm->transform()), 0, 0.5);
}

TEST_F(AnimatorFixture, ClipMovesTheHipsBetweenItsKeys) {
    animator->Play("Squat");
    h.Step(30);  // half-way down: the hips are a quarter metre lower, the arm at 15 degrees
    EXPECT_NEAR(hips->transform().localPosition().y, 0.75f, 0.01f);
    EXPECT_NEAR(ArmPitch(arm->transform()), 15, 0.5);
    h.Step(30);
    EXPECT_NEAR(hips->transform().localPosition().y, 0.5f, 0.01f);
}

// The three requests share one warning, whether they play or fade, and the state already playing
// goes on undisturbed.
TEST_F(AnimatorFixture, UnknownStateLogsOneWarningAndPlaysNothingNew) {
    animator->Play("Forward");
    h.Step();
    LogCapture capture;
    animator->Play("Moonwalk");
    animator->Play("Moonwalk");
    animator->CrossFadeInFixedTime("Moonwalk", 0.2f);
    h.Step();
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(capture.Contains("Moonwalk"));
    EXPECT_EQ(animator->GetCurrentStateName(0), "Forward");
    EXPECT_NEAR(ArmPitch(arm->transform()), 90, 0.1);
}

TEST_F(AnimatorFixture, LayersAreFoundByNameAndMixedByWeight) {
    EXPECT_EQ(animator->GetLayerIndex("Base Layer"), 0);
    const int layer = animator->GetLayerIndex("ReactionLayer");
    EXPECT_EQ(layer, 1);
    EXPECT_EQ(animator->GetLayerIndex("Missing"), -1);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(layer), 0) << "its default weight";
    animator->Play("Forward");
    struct Case {
        float weight;
        float headPitch;
    };
    // "Forward" leaves the head at rest, so the layer's weight scales its -20 directly: 0.5 gives
    // -10. A weight of 3 has the same effect as 1.
    for (Case c : {Case{1, -20}, Case{0.5f, -10}, Case{0, 0}, Case{3, -20}}) {
        animator->SetLayerWeight(layer, c.weight);
        h.Step();
        const Vec3 f = head->transform().localRotation() * Vec3::forward();
        EXPECT_NEAR(std::atan2(-f.y, std::sqrt(f.x * f.x + f.z * f.z)) * Mathf::Rad2Deg, c.headPitch, 0.5)
            << "weight " << c.weight;
        EXPECT_NEAR(ArmPitch(arm->transform()), 90, 0.1) << "the layer leaves the arm to the base layer";
    }
    LogCapture capture;
    // There are only layers 0 and 1. Setting and then reading layer 5 logs one warning in total,
    // and the read gives 0.
    animator->SetLayerWeight(5, 1);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(5), 0);
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
}

TEST_F(AnimatorFixture, DisabledAnimatorStopsPosing) {
    animator->Play("Forward");
    h.Step();
    animator->SetEnabled(false);
    arm->transform().SetLocalRotation(Quat::Identity());
    h.Step(3);
    EXPECT_NEAR(ArmPitch(arm->transform()), 0, 0.1);
    // No new Play is needed: the animator kept its state while disabled and overwrites the
    // rotation set by hand.
    animator->SetEnabled(true);
    h.Step();
    EXPECT_NEAR(ArmPitch(arm->transform()), 90, 0.1);
}

TEST_F(AnimatorFixture, EventCallsItsOperationAtItsTimeEveryCycle) {
    auto* receiver = body->AddComponent<StepCounter>();
    animator->Play("Swing");  // a 2 s loop with "Step" at 0.5 s
    h.Step(27);               // 0.45 s
    EXPECT_EQ(receiver->steps, 0);
    h.Step(6);  // 0.55 s
    EXPECT_EQ(receiver->steps, 1);
    // 153 frames have run by now, and the second cycle's event falls at 2.5 s. The checks stand
    // three frames away from each event time, so rounding in the summed time cannot tip them.
    h.Step(120);  // 2.55 s
    EXPECT_EQ(receiver->steps, 2);
}

// A still pose has no cycle to repeat, so 3 s bring the event only once, unlike the looping clip.
TEST_F(AnimatorFixture, EventCarriesItsParametersOnce) {
    auto* receiver = body->AddComponent<StepCounter>();
    animator->Play("Shout");  // a still pose with "Shout" at 0.5 s
    h.StepSeconds(3);
    EXPECT_EQ(receiver->steps, 1);
    EXPECT_EQ(receiver->last.stringParameter, "loud");
    EXPECT_FLOAT_EQ(receiver->last.floatParameter, 2);
    EXPECT_EQ(receiver->last.intParameter, 3);
}

TEST_F(AnimatorFixture, EventWithoutReceiverWarnsOnce) {
    LogCapture capture;
    animator->Play("Swing");
    // The event falls due at 0.5, 2.5 and 4.5 s, yet the missing receiver is reported only the
    // first time.
    h.StepSeconds(5);
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(capture.Contains("'Step'"));
}

TEST_F(AnimatorFixture, DestroyedBoneIsSkipped) {
    // The default pose names the head, so the step after this must cope with a bone that is gone;
    // the lookup then gives null and the arm is still posed.
    h.world().Destroy(head);
    h.Step();
    EXPECT_EQ(animator->GetBoneNode(BoneId::Head), nullptr);
    animator->Play("Forward");
    h.Step();
    EXPECT_NEAR(ArmPitch(arm->transform()), 90, 0.1);
}

// Validation does not stop at the first problem: one bad state and one bad default give five
// separate errors.
TEST(AnimatorController, ValidateNamesEachProblem) {
    auto lib = TestPoses();
    AnimatorController c = *TestController();
    c.layers[0].states.push_back({"Down", "Nowhere", 1, {{-1, "", "", 0, 0}}});
    c.layers[1].defaultState = "Missing";
    LogCapture capture;
    EXPECT_FALSE(c.Validate(*lib, "content/anim/test.json"));
    // duplicate name, unknown motion, event without name, negative time, missing default
    EXPECT_EQ(capture.Count(LogLevel::Error), 5);
    EXPECT_TRUE(capture.Contains("content/anim/test.json"));
    EXPECT_TRUE(capture.Contains("Nowhere"));
    // Cleared so that the final count covers only the sound data checked below.
    capture.Clear();
    EXPECT_TRUE(TestController()->Validate(*lib, "ok"));
    EXPECT_TRUE(lib->Validate("ok"));
    EXPECT_EQ(capture.Count(LogLevel::Error), 0);
}

TEST(PoseLibrary, ValidateCatchesBrokenClips) {
    PoseLibrary lib = *TestPoses();
    // One clip breaks three rules at once, and each is reported: it starts at 0.2, then steps back
    // to 0.1 with a pose the library lacks.
    lib.clips.push_back({"Bad", true, {{0.2f, "Down"}, {0.1f, "Ghost"}}});
    LogCapture capture;
    EXPECT_FALSE(lib.Validate("poses.json"));
    EXPECT_EQ(capture.Count(LogLevel::Error), 3);  // first key not at 0, unknown pose, time goes back
}

}  // namespace
}  // namespace engine
