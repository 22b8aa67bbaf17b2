/*
 * Builds the default humanoid pose library from short expressions that combine bone rotations.
 * Small helpers produce lists of bones for arms, legs and torso, the | operator layers them, and
 * Library stores each result as a named pose or strings pose names into a looping clip. Poses runs
 * the groups in turn on one Library and returns its contents. Clips refer to poses by name alone,
 * so renaming a pose means renaming it in Clips and in the controller's state table too.
 */
#include "platform/anim/HumanoidDefaults.h"

// Angles are local Euler degrees against the rest pose (arms out to the sides, facing +z).
// In this frame: +x on a spine bone bends it forward, on a thigh -x lifts it forward, on a
// shin +x bends the knee; on the left arm +z lowers it, -z raises it, +y swings it forward,
// and on a forearm +y bends the elbow forward. Right-side values are the mirror (y and z
// negated), which Both() writes.

namespace engine::HumanoidDefaults {

namespace {

using B = BoneId;
using Bones = std::vector<BoneRotation>;

// Later lists win over earlier ones bone by bone, so a pose reads as "base | changes".
Bones operator|(Bones base, const Bones& changes) {
    // A change replaces the bone's whole rotation and is never added to it: {0, 0, 80} changed by
    // {0, -90, 0} gives {0, -90, 0}. Bones the base lacks are appended. The operator groups from
    // the left, so in a | b | c the values in c win.
    for (const BoneRotation& c : changes) {
        bool replaced = false;
        for (BoneRotation& b : base) {
            if (b.bone == c.bone) {
                b.euler = c.euler;
                replaced = true;
            }
        }
        if (!replaced) base.push_back(c);
    }
    return base;
}

// Reflects a rotation across the body's middle plane: {0, 40, 70} on the left arm becomes {0, -40,
// -70} on the right. The x part keeps its sign, so both sides bend forward or back together.
Vec3 Mirror(Vec3 e) { return {e.x, -e.y, -e.z}; }

// Writes the forearm even when only the upper arm is given. Layered over relaxed arms, LArm({0, 0,
// 20}) therefore straightens the elbow instead of keeping its 10 degree bend.
Bones LArm(Vec3 upper, Vec3 lower = {}) { return {{B::LeftUpperArm, upper}, {B::LeftLowerArm, lower}}; }
// Takes right-side values as they are, without mirroring, so callers negate y and z themselves.
Bones RArm(Vec3 upper, Vec3 lower = {}) { return {{B::RightUpperArm, upper}, {B::RightLowerArm, lower}}; }
// A leg that stands or crouches keeps its foot level with the hips, so the sole stays on the
// ground; a leg lifted or folded further than that leaves the foot as the shin carries it.
Bones Leg(BoneId thigh, BoneId shin, BoneId foot, Vec3 upper, Vec3 lower) {
    // The foot cancels the summed x of thigh and shin. A squat of -110 and 135 leaves 25, so the
    // foot gets -25; a kick of 45 and 70 leaves 115, so no foot is written. A sum of exactly 60
    // either way still counts, and a sum of 0 needs no entry. When no foot is written, a foot
    // already in the list to the left of | keeps its old angle.
    Bones bones{{thigh, upper}, {shin, lower}};
    const float bend = upper.x + lower.x;
    if (bend != 0 && bend >= -60 && bend <= 60) bones.push_back({foot, {-bend, 0, 0}});
    return bones;
}
// A straight leg with no x angle yields only thigh and shin, both of which still overwrite earlier
// values.
Bones LLeg(Vec3 upper, Vec3 lower = {}) { return Leg(B::LeftUpperLeg, B::LeftLowerLeg, B::LeftFoot, upper, lower); }
Bones RLeg(Vec3 upper, Vec3 lower = {}) { return Leg(B::RightUpperLeg, B::RightLowerLeg, B::RightFoot, upper, lower); }
// Toes pointed back along the ground, for kneeling.
const Bones kPointedFeet = {{B::LeftFoot, {60, 0, 0}}, {B::RightFoot, {60, 0, 0}}};
// Both arms (or legs): the left as given, the right mirrored.
Bones Arms(Vec3 upper, Vec3 lower = {}) { return LArm(upper, lower) | RArm(Mirror(upper), Mirror(lower)); }
// Because x is shared by both sides, this suits symmetric stances; strides use LLeg and RLeg with
// different angles.
Bones Legs(Vec3 upper, Vec3 lower = {}) { return LLeg(upper, lower) | RLeg(Mirror(upper), Mirror(lower)); }
// The head is written even when left out, which resets it to zero. A HeadTurn must therefore come
// after a Torso in a chain, or it is lost.
Bones Torso(Vec3 spine, Vec3 chest, Vec3 head = {}) {
    return {{B::Spine, spine}, {B::Chest, chest}, {B::Head, head}};
}
Bones HeadTurn(Vec3 head) { return {{B::Head, head}}; }
Bones HipsTurn(Vec3 hips) { return {{B::Hips, hips}}; }

// Collects poses and clips under construction. Neither method checks for a name already in use or
// for a clip key that names no pose.
struct Library {
    PoseLibrary lib;
    // The hips argument is a position offset stored beside the rotations, unlike HipsTurn, which
    // rotates the hip bone. Poses that bend the knees usually lower it as well, so that the feet
    // stay near the ground.
    void Pose(const char* name, Bones bones, Vec3 hips = {}) { lib.poses.push_back({name, std::move(bones), hips}); }
    // Keys spaced evenly over `period` seconds; the first pose comes back at the end.
    void Loop(const char* name, std::vector<const char*> poses, float period) {
        // The list must not be empty, since its size divides the period and its first element is
        // read.
        AnimationClip clip{name, true, {}};
        // Four poses over 1.6 seconds give a step of 0.4 and keys at 0, 0.4, 0.8, 1.2 and 1.6.
        const float step = period / static_cast<float>(poses.size());
        for (size_t i = 0; i < poses.size(); ++i) clip.keys.push_back({step * static_cast<float>(i), poses[i]});
        // The last key's time is the clip's length when it is sampled. Without this closing key
        // the loop would end at the last pose and jump to the first instead of blending back.
        clip.keys.push_back({period, poses.front()});
        lib.clips.push_back(std::move(clip));
    }
};

// ---- shared pieces ----

const Bones kRelaxedArms = Arms({0, 0, 80}, {0, 10, 0});
// These constants are built from top to bottom at program start, so each must stay below the ones
// it uses. Code that runs during another source file's static initialisation must not call Poses,
// as they may not exist yet.
const Bones kStand = kRelaxedArms;
// Each hip offset belongs with the leg shape of the same family; change one and the other has to
// follow, or the body floats or sinks.
const Vec3 kChairHips{0, -0.45f, 0};
// The thigh goes forward by 90 and the shin bends back by 90, so the shin hangs straight down and
// the foot needs no correction.
const Bones kChairLegs = Legs({-90, 0, 0}, {90, 0, 0});
const Vec3 kGroundHips{0, -0.8f, 0};
// Straight legs forward sum to -90, which is past the limit in Leg, so the feet point up with the
// shins. The -8 spreads the left leg outward, and mirroring spreads the right.
const Bones kGroundLegs = Legs({-90, 0, -8});
const Bones kCrossLegs = Legs({-130, 0, -10}, {145, 0, 0});  // knees drawn up
const Vec3 kKneesUpHips{0, -0.73f, 0};
const Vec3 kKneelHips{0, -0.47f, 0};
// The shin's 90 is too far for Leg to write a foot, so the pointed feet are added explicitly.
const Bones kKneelLegs = Legs({}, {90, 0, 0}) | kPointedFeet;
const Vec3 kLieHips{0, -0.83f, 0};
// Tips the hips back by 90, and every bone below them in the skeleton follows. The other angles in
// a lying pose are still relative to the body, not to the ground.
const Bones kLieBack = HipsTurn({-90, 0, 0});
const Bones kHandsOnHips = Arms({0, 0, 50}, {0, 0, 100});
const Bones kArmsCrossed = Arms({0, 40, 70}, {0, 110, 0});
const Bones kGuard = Arms({0, 20, 65}, {0, 130, 0}) | Torso({5, 0, 0}, {8, 0, 0}, {5, 0, 0});
// The legs differ, so each side is written out, with z already negated for the right. The feet
// come out at -10 on the left and -25 on the right.
const Bones kFightStance = LLeg({-15, 0, -8}, {25, 0, 0}) | RLeg({10, 0, 8}, {15, 0, 0});
const Bones kHandsForward = Arms({0, 90, 30});
// The open and shut claps differ only in how far the arms swing in, so standing and seated claps
// can share them.
const Bones kClapOpen = Arms({0, 55, 65}, {0, 60, 0});
const Bones kClapShut = Arms({0, 75, 65}, {0, 75, 0});
const Bones kArmsUp = Arms({0, 0, -65}) | HeadTurn({-15, 0, 0});
const Bones kFistUp = RArm({0, 0, 60}, {0, 0, 70});

// Adds the upright poses. Some are motions in their own right, such as Salute, while others, such
// as WaveA, exist as keys for Clips.
void StandingPoses(Library& l) {
    l.Pose("Stand", kStand);
    // Stays within a few degrees of Stand, since Idle drifts between the two and a larger change
    // would look like a gesture.
    l.Pose("StandBreathe", Arms({0, 0, 78}, {0, 12, 0}) | Torso({-1, 0, 0}, {-3, 0, 0}, {-1, 0, 0}));
    l.Pose("Attention", Arms({0, 0, 88}) | Legs({0, 0, 2}) | HeadTurn({-5, 0, 0}));
    l.Pose("ArmsUp", kArmsUp);
    // Knees at -20 and 35 leave the foot at -15, and the hips drop by 0.06. Cheer alternates this
    // with ArmsUp, which has no drop, and that makes the bounce.
    l.Pose("ArmsUpBounce", kArmsUp | Legs({-20, 0, 0}, {35, 0, 0}), {0, -0.06f, 0});
    l.Pose("Flex", Arms({0, 0, 0}, {0, 0, -100}) | Torso({0, 0, 0}, {-5, 0, 0}, {-10, 0, 0}));
    l.Pose("WaveA", kRelaxedArms | RArm({0, 0, 45}, {0, 0, 70}));
    // Only the forearm differs from WaveA, 105 against 70, so the elbow stays still while the hand
    // waves.
    l.Pose("WaveB", kRelaxedArms | RArm({0, 0, 45}, {0, 0, 105}));
    l.Pose("Point", kRelaxedArms | RArm({0, -90, 0}) | HeadTurn({0, 5, 0}));
    l.Pose("PointUp", kRelaxedArms | RArm({0, 0, 20}, {0, 0, 90}) | HeadTurn({-10, 0, 0}));
    l.Pose("Calling", kRelaxedArms | RArm({0, 0, -20}, {0, 0, 160}) | HeadTurn({0, 0, -10}));
    l.Pose("HandsOnHips", kHandsOnHips);
    l.Pose("Taunt", kHandsOnHips | Torso({5, 0, 0}, {12, 0, 0}, {-15, 0, 0}));
    l.Pose("Disappointed", kHandsOnHips | Torso({0, 0, 0}, {8, 0, 0}, {30, 0, 0}));
    l.Pose("ArmsCrossed", kArmsCrossed | HeadTurn({0, 15, 0}));
    l.Pose("Cool", kArmsCrossed | LLeg({0, 0, -6}) | Torso({0, 0, 4}, {-4, 0, 0}, {-10, -20, 0}));
    l.Pose("Shrug", Arms({0, 0, 60}, {0, 80, -30}) | Torso({0, 0, 0}, {-3, 0, 0}, {0, 0, 12}));
    l.Pose("Guard", kGuard | kFightStance, {0, -0.04f, 0});
    l.Pose("GuardLow", kGuard | Legs({-25, 0, -8}, {40, 0, 0}), {0, -0.09f, 0});
    // The right arm and torso come after the guard and replace those parts, while the left arm
    // keeps guarding. The head's 5 degree tilt from the guard is reset to zero, because this Torso
    // gives no head.
    l.Pose("Jab", kGuard | kFightStance | RArm({0, -90, -5}, {0, -10, 0}) | Torso({0, -15, 0}, {5, -10, 0}),
           {0, -0.04f, 0});
    l.Pose("PunchReady", kGuard | kFightStance | RArm({30, -30, -70}, {0, -140, 0}) | Torso({0, 20, 0}, {5, 10, 0}),
           {0, -0.04f, 0});
    l.Pose("ExplainA", kRelaxedArms | RArm({-40, 0, -75}, {0, -80, 0}));
    l.Pose("ExplainB", Arms({-35, 0, 75}, {0, 75, 0}) | HeadTurn({0, -10, 0}));
    l.Pose("Handshake", kRelaxedArms | RArm({-50, 0, -80}, {0, -20, 0}) | Torso({0, 0, 0}, {8, 0, 0}));
    l.Pose("ShowCard", kRelaxedArms | RArm({0, -90, 20}) | HeadTurn({-5, 0, 0}));
    l.Pose("Whisper", kRelaxedArms | RArm({0, -40, -60}, {0, -140, 0}) | Torso({0, 0, -10}, {5, 0, -8}, {0, 20, 0}));
    l.Pose("Peek", kRelaxedArms | Torso({0, 0, -15}, {0, 0, -10}, {0, 35, 0}), {-0.05f, 0, 0});
    l.Pose("ThinkChin", LArm({0, 45, 70}, {0, 110, 0}) | RArm({0, -20, -70}, {0, -150, 0}) | HeadTurn({-10, 0, 8}));
    l.Pose("Relieved", kRelaxedArms | RArm({0, -50, -70}, {0, -120, 0}) | Torso({0, 0, 0}, {-5, 0, 0}, {-12, 0, 0}));
    l.Pose("LookBackRight", kRelaxedArms | Torso({0, 20, 0}, {0, 25, 0}, {0, 45, 0}));
    l.Pose("LookBackLeft", kRelaxedArms | Torso({0, -20, 0}, {0, -25, 0}, {0, -45, 0}));
    l.Pose("LookBackLean", kHandsOnHips | Torso({-10, 25, 0}, {-5, 25, 0}, {-10, 40, 0}));
    l.Pose("LookDown", kRelaxedArms | Torso({0, 0, 0}, {10, 0, 0}, {35, 0, 0}));
    l.Pose("LookAway", kArmsCrossed | HeadTurn({0, -70, 0}));
    l.Pose("LookLeft", kRelaxedArms | Torso({15, 0, 0}, {0, -15, 0}, {10, -40, 0}));
    l.Pose("LookRight", kRelaxedArms | Torso({15, 0, 0}, {0, 15, 0}, {10, 40, 0}));
    l.Pose("NodDown", kStand | HeadTurn({22, 0, 0}));
    l.Pose("ShakeLeft", kArmsCrossed | HeadTurn({0, -28, 0}));
    l.Pose("ShakeRight", kArmsCrossed | HeadTurn({0, 28, 0}));
    l.Pose("FistA", kRelaxedArms | kFistUp | Torso({5, 0, 0}, {5, 0, 0}, {-8, 0, 0}));
    l.Pose("FistB", kRelaxedArms | RArm({0, 0, 72}, {0, 0, 55}) | Torso({5, 0, 0}, {8, 0, 0}, {-8, 0, 0}));
    l.Pose("Stretch", Arms({0, 0, -82}, {0, 0, -5}) | Torso({0, 0, 0}, {-10, 0, 0}, {-25, 0, 0}));
    l.Pose("Titanic", Arms({0, -20, 0}) | Torso({0, 0, 0}, {-10, 0, 0}, {-15, 0, 0}));
    l.Pose("TitanicLean", Arms({0, -25, -10}) | Torso({-10, 0, 0}, {-12, 0, 0}, {-25, 0, 0}) | RLeg({25, 0, 0}));
    l.Pose("Fly", Arms({0, -10, 0}) | Torso({30, 0, 0}, {15, 0, 0}, {-35, 0, 0}) | LLeg({40, 0, 0}, {10, 0, 0}));
    l.Pose("Balloon", kRelaxedArms | RArm({0, 0, 85}) | HeadTurn({-25, 0, 0}));
    l.Pose("Selfie", kHandsOnHips | RArm({0, -60, 30}, {0, -30, 0}) | HeadTurn({-5, 10, -10}));
    l.Pose("Salute", Arms({0, 0, 88}) | RArm({0, -30, -10}, {0, 0, 140}) | Legs({0, 0, 2}));
    l.Pose("CheckWatch", kRelaxedArms | LArm({-40, 0, 75}, {0, 95, 0}) | HeadTurn({30, -15, 0}));
    l.Pose("LeanDoor", kArmsCrossed | LArm({0, 0, -50}, {0, 0, -30}) | LLeg({0, 0, 0}) | RLeg({-10, 0, -10}, {15, 0, 0}));
    l.Pose("HoldLeash", kRelaxedArms | RArm({0, -90, -40}) | Torso({-5, 0, 0}, {-5, 0, 0}));
    // The front leg's -30 and 30 cancel, so it gets no foot entry; the back leg sums to 25 and its
    // foot gets -25.
    l.Pose("Pulling", kHandsForward | Torso({-15, 0, 0}, {-15, 0, 0}, {10, 0, 0}) | LLeg({-30, 0, 0}, {30, 0, 0}) |
                          RLeg({15, 0, 0}, {10, 0, 0}),
           {0, -0.08f, 0});
    l.Pose("StandPray", Arms({0, 45, 70}, {0, 120, 0}) | HeadTurn({25, 0, 0}));
    // The raised leg's -60 is just inside the limit, so its foot is turned by 60.
    l.Pose("SlipBack", Arms({0, -20, -30}) | Torso({-20, 0, 0}, {-15, 0, 0}, {-20, 0, 0}) | LLeg({-60, 0, 0}),
           {0, -0.07f, 0});
    l.Pose("Cowboy", Arms({0, 0, 55}, {0, 20, 90}) | Legs({0, 0, -12}), {0, -0.02f, 0});
    l.Pose("Star", Arms({0, 0, -50}) | Legs({0, 0, -25}), {0, -0.04f, 0});
    // The supporting left leg is not listed; the right one is drawn back with its knee bent, and
    // its foot follows the shin.
    l.Pose("Kick", Arms({0, 0, 30}) | RLeg({45, 0, 0}, {70, 0, 0}) | Torso({-5, 0, 0}, {-8, 0, 0}));
    l.Pose("BallHold", Arms({0, 60, 70}, {0, 90, 0}) | Legs({-15, 0, -6}, {25, 0, 0}), {0, -0.04f, 0});
    l.Pose("ReadyCrouch", kHandsForward | Legs({-45, 0, -10}, {70, 0, 0}) | Torso({15, 0, 0}, {15, 0, 0}, {-20, 0, 0}),
           {0, -0.16f, 0});
    l.Pose("BatReady", LArm({0, 110, 10}, {0, 0, -60}) | RArm({0, -20, -40}, {0, 0, 100}) | Torso({0, -20, 0}, {5, -15, 0}) |
                           Legs({-10, 0, -12}, {15, 0, 0}),
           {0, -0.03f, 0});
    // Uses the same leg angles as BatReady, the other key of Chopping, so the stance holds while
    // arms and torso swing.
    l.Pose("Chop", Arms({-60, 0, 60}, {0, 20, 0}) | Torso({25, 10, 0}, {15, 0, 0}) | Legs({-10, 0, -12}, {15, 0, 0}),
           {0, -0.05f, 0});
    l.Pose("GolfAddress", Arms({-40, 0, 75}, {0, 10, 0}) | Torso({20, 0, 0}, {15, 0, 0}, {15, 0, 0}) |
                              Legs({-10, 0, -6}, {20, 0, 0}),
           {0, -0.04f, 0});
    l.Pose("SwordGuard", Arms({0, 70, 55}, {0, 60, 0}) | kFightStance, {0, -0.04f, 0});
    l.Pose("GuitarA", LArm({0, 50, 20}, {0, 40, 0}) | RArm({0, -40, -70}, {0, -100, 0}) | HeadTurn({15, 10, 0}));
    l.Pose("GuitarB", LArm({0, 50, 20}, {0, 40, 0}) | RArm({0, -40, -70}, {0, -80, 0}) | HeadTurn({15, 10, 0}));
    l.Pose("Sing", LArm({0, 0, 20}) | RArm({0, -40, -60}, {0, -130, 0}) | HeadTurn({-15, 0, 0}));
    l.Pose("CantSeeA", kRelaxedArms | RArm({0, -60, -50}, {0, -20, 110}) | HeadTurn({-5, 0, 0}));
    l.Pose("CantSeeB", kRelaxedArms | RArm({0, -60, -50}, {0, 20, 110}) | HeadTurn({-5, 0, 0}));
    l.Pose("LiftLow", Arms({0, 0, 45}, {0, 0, -135}) | Legs({-10, 0, -10}, {15, 0, 0}), {0, -0.03f, 0});
    l.Pose("LiftHigh", Arms({0, 0, -80}) | Legs({0, 0, -10}) | HeadTurn({-15, 0, 0}));
    l.Pose("Hug", Arms({0, 60, 60}, {0, 115, 0}) | Torso({5, 0, 0}, {10, 0, 0}, {10, 0, 0}));
    // Differs from Hug by 2 or 3 degrees at the arms and a slight tilt of chest and head; the
    // short period of Shiver turns that into trembling.
    l.Pose("HugShiver", Arms({0, 62, 58}, {0, 118, 0}) | Torso({5, 0, 0}, {10, 0, 3}, {10, 0, -4}));
    l.Pose("Desperate", Arms({-30, 0, 80}, {0, 30, -30}) | Legs({-25, 0, 10}, {40, 0, 0}) | Torso({15, 0, 0}, {10, 0, 0}),
           {0, -0.08f, 0});
    // The knees bend further than in Desperate, but -30 and 45 sum to 15 just as -25 and 40 do, so
    // the foot angle is unchanged.
    l.Pose("DesperateB", Arms({-30, 0, 80}, {0, 30, -30}) | Legs({-30, 0, 12}, {45, 0, 0}) |
                             Torso({15, 0, -5}, {10, 0, 0}, {0, 0, 8}),
           {0, -0.1f, 0});
    l.Pose("ShockA", Arms({0, 0, 20}) | Torso({0, 0, 0}, {-10, 0, 0}, {-20, 0, 0}) | Legs({0, 0, -8}));
    l.Pose("ShockB", Arms({0, 10, 35}, {0, 0, -15}) | Torso({0, 0, 3}, {-12, 0, 0}, {-15, 10, 0}) | Legs({0, 0, -12}));
    l.Pose("Squat", Arms({0, 90, 0}) | Legs({-110, 0, -15}, {135, 0, 0}) | Torso({15, 0, 0}, {15, 0, 0}, {-20, 0, 0}),
           {0, -0.61f, 0});
    // The left foot is levelled with -30. The right leg sums to 65, just over the limit, so its
    // foot trails with the shin.
    l.Pose("Sneak", Arms({-20, 0, 70}, {0, 90, 0}) | LLeg({-50, 0, 0}, {80, 0, 0}) | RLeg({5, 0, 0}, {60, 0, 0}) |
                        Torso({25, 0, 0}, {15, 0, 0}, {-25, 0, 0}),
           {0, -0.22f, 0});
}

// Adds strides and dance steps, mostly as A and B pairs that Clips alternates between.
void LocomotionPoses(Library& l) {
    // The arms swing in opposite directions, so x differs in sign between the sides. Arms() would
    // give both the same x and swing them together.
    const Bones runArms = LArm({35, 0, 80}, {0, 70, 0}) | RArm({-35, 0, -80}, {0, -70, 0});
    l.Pose("RunA", runArms | LLeg({-50, 0, 0}, {45, 0, 0}) | RLeg({25, 0, 0}, {70, 0, 0}) | Torso({10, 0, 0}, {5, 0, 0}),
           {0, -0.04f, 0});
    // Repeats RunA with the sides exchanged. Editing one stride without the other makes the
    // character limp.
    l.Pose("RunB", LArm({-35, 0, 80}, {0, 70, 0}) | RArm({35, 0, -80}, {0, -70, 0}) | RLeg({-50, 0, 0}, {45, 0, 0}) |
                       LLeg({25, 0, 0}, {70, 0, 0}) | Torso({10, 0, 0}, {5, 0, 0}),
           {0, -0.04f, 0});
    l.Pose("WalkA", LArm({15, 0, 80}, {0, 20, 0}) | RArm({-15, 0, -80}, {0, -20, 0}) | LLeg({-25, 0, 0}, {10, 0, 0}) |
                        RLeg({15, 0, 0}, {20, 0, 0}),
           {0, -0.02f, 0});
    l.Pose("WalkB", LArm({-15, 0, 80}, {0, 20, 0}) | RArm({15, 0, -80}, {0, -20, 0}) | RLeg({-25, 0, 0}, {10, 0, 0}) |
                        LLeg({15, 0, 0}, {20, 0, 0}),
           {0, -0.02f, 0});
    const Bones sad = Torso({5, 0, 0}, {10, 0, 0}, {30, 0, 0});
    l.Pose("SadWalkA", LLeg({-15, 0, 0}, {8, 0, 0}) | RLeg({10, 0, 0}, {15, 0, 0}) | Arms({0, 0, 85}) | sad, {0, -0.02f, 0});
    l.Pose("SadWalkB", RLeg({-15, 0, 0}, {8, 0, 0}) | LLeg({10, 0, 0}, {15, 0, 0}) | Arms({0, 0, 85}) | sad, {0, -0.02f, 0});
    l.Pose("JackOpen", Arms({0, 0, -60}) | Legs({0, 0, -18}), {0, -0.02f, 0});
    l.Pose("JackShut", Arms({0, 0, 85}) | Legs({-8, 0, 0}, {15, 0, 0}), {0, -0.04f, 0});
    l.Pose("BounceDown", Arms({0, 90, 40}, {0, 0, -40}) | Legs({-30, 0, -5}, {55, 0, 0}), {0, -0.1f, 0});
    l.Pose("BounceUp", Arms({0, 90, 10}, {0, 0, -60}) | Legs({-5, 0, -5}, {10, 0, 0}));
    // The sideways tilts cancel along the spine: hips 8, spine -10, chest -6 and head 8 sum to 0,
    // so the head stays level while the body sways.
    l.Pose("DanceLeft", LArm({0, 0, -60}, {0, 0, -20}) | RArm({0, 0, -50}, {0, -60, 0}) | HipsTurn({0, 0, 8}) |
                            Torso({0, 0, -10}, {0, 0, -6}, {0, 0, 8}) | LLeg({0, 0, 8}) | RLeg({-20, 0, 8}, {35, 0, 0}));
    // The exact mirror of DanceLeft: sides exchanged, y and z negated, x kept.
    l.Pose("DanceRight", RArm({0, 0, 60}, {0, 0, 20}) | LArm({0, 0, 50}, {0, 60, 0}) | HipsTurn({0, 0, -8}) |
                             Torso({0, 0, 10}, {0, 0, 6}, {0, 0, -8}) | RLeg({0, 0, -8}) | LLeg({-20, 0, -8}, {35, 0, 0}));
    l.Pose("PumpUp", Arms({0, 0, -30}, {0, 0, -80}) | Legs({-10, 0, -10}, {20, 0, 0}) | HeadTurn({-10, 0, 0}),
           {0, -0.03f, 0});
    l.Pose("PumpDown", Arms({0, 60, 40}, {0, 80, 0}) | Legs({-35, 0, -10}, {60, 0, 0}) | HeadTurn({10, 0, 0}),
           {0, -0.12f, 0});
    l.Pose("CoffinA", LArm({0, 0, -10}, {0, 0, -100}) | RArm({0, 0, 75}) | Legs({-20, 0, -6}, {35, 0, 0}) |
                          HeadTurn({0, -20, 0}),
           {0, -0.06f, 0});
    // The arms match CoffinA, so between the keys just the knees, the hip height and the head's
    // turn change.
    l.Pose("CoffinB", LArm({0, 0, -10}, {0, 0, -100}) | RArm({0, 0, 75}) | Legs({-5, 0, -6}, {10, 0, 0}) |
                          HeadTurn({0, 20, 0}));
    // Holds the arms as Squat does, so they stay forward through the whole Squats loop.
    l.Pose("SquatUp", Arms({0, 90, 0}));
}

// Adds poses that rest on a chair, a bicycle, the ground or the knees. Most take a shared leg
// shape and its matching hip offset, then vary the upper body.
void SeatedAndGroundPoses(Library& l) {
    l.Pose("ChairSit", kChairLegs | Arms({-30, 0, 80}, {0, 60, 0}), kChairHips);
    l.Pose("ChairArmsCrossed", kChairLegs | kArmsCrossed | Torso({-5, 0, 0}, {0, 0, 0}), kChairHips);
    // Starts from the arms of ChairSit and then replaces the right one with a gesture.
    l.Pose("ChairTalk", kChairLegs | Arms({-30, 0, 80}, {0, 60, 0}) | RArm({-40, 0, -75}, {0, -80, 0}), kChairHips);
    l.Pose("Driving", kChairLegs | kHandsForward | Arms({0, 90, 30}, {0, 0, -15}), kChairHips);
    l.Pose("Piano", kChairLegs | Arms({0, 90, 40}, {0, 0, -35}) | Torso({10, 0, 0}, {5, 0, 0}, {15, 0, 0}), kChairHips);
    l.Pose("SitHeadInHands", kChairLegs | Arms({0, 30, 70}, {0, 130, 0}) | Torso({15, 0, 0}, {20, 0, 0}, {30, 0, 0}),
           kChairHips);
    l.Pose("SitLeanForward", kChairLegs | Arms({-50, 0, 80}, {0, 70, 0}) | Torso({20, 0, 0}, {15, 0, 0}, {-15, 0, 0}),
           kChairHips);
    // The leg sums are -45 and 55, both within the limit, so the feet get 45 and -55 and stay
    // level like soles on pedals. BikeB exchanges the legs for the other half turn.
    l.Pose("BikeA", LLeg({-105, 0, 0}, {60, 0, 0}) | RLeg({-60, 0, 0}, {115, 0, 0}) | Arms({0, 90, 35}) |
                        Torso({15, 0, 0}, {5, 0, 0}, {-15, 0, 0}),
           {0, -0.35f, 0});
    l.Pose("BikeB", RLeg({-105, 0, 0}, {60, 0, 0}) | LLeg({-60, 0, 0}, {115, 0, 0}) | Arms({0, 90, 35}) |
                        Torso({15, 0, 0}, {5, 0, 0}, {-15, 0, 0}),
           {0, -0.35f, 0});
    l.Pose("GroundSit", kGroundLegs | Arms({0, -30, 70}) | Torso({-10, 0, 0}, {-5, 0, 0}), kGroundHips);
    l.Pose("CrossLegSit", kCrossLegs | Arms({-30, 0, 75}, {0, 40, 0}), kKneesUpHips);
    l.Pose("YellingSit", kCrossLegs | Arms({-30, 0, 75}, {0, 40, 0}) | kFistUp | HeadTurn({-20, 0, 0}), kKneesUpHips);
    l.Pose("SitSprawl", Legs({-80, 0, -30}) | Arms({0, 0, 20}, {0, 0, -30}) | Torso({-15, 0, 0}, {-10, 0, 0}, {-10, 0, 15}),
           kGroundHips);
    l.Pose("SitClapOpen", kCrossLegs | kClapOpen, kKneesUpHips);
    l.Pose("SitClapShut", kCrossLegs | kClapShut, kKneesUpHips);
    l.Pose("GroundDanceA", kCrossLegs | LArm({0, 0, -60}) | RArm({0, 0, -40}) | Torso({0, 0, 12}, {0, 0, 8}), kKneesUpHips);
    l.Pose("GroundDanceB", kCrossLegs | RArm({0, 0, 60}) | LArm({0, 0, 40}) | Torso({0, 0, -12}, {0, 0, -8}), kKneesUpHips);
    l.Pose("Kneel", kKneelLegs | kRelaxedArms, kKneelHips);
    l.Pose("KneelPray", kKneelLegs | Arms({0, 45, 70}, {0, 120, 0}) | Torso({5, 0, 0}, {5, 0, 0}, {25, 0, 0}), kKneelHips);
    l.Pose("Defeated", kKneelLegs | Arms({0, 0, 85}) | Torso({20, 0, 0}, {20, 0, 0}, {35, 0, 0}), kKneelHips);
    // The left foot is planted under a vertical shin, so only the right foot is pointed back;
    // kPointedFeet would turn both.
    l.Pose("Propose", LLeg({-90, 0, 0}, {90, 0, 0}) | RLeg({}, {90, 0, 0}) | Bones{{B::RightFoot, {60, 0, 0}}} | kRelaxedArms | RArm({0, -90, 25}) |
                          HeadTurn({-15, 0, 0}),
           kKneelHips);
    // The thigh's -65 undoes the hips' 65 and stands upright, and the shin's 90 then lies along
    // the ground. Legs also writes a foot of -25, so kPointedFeet must come after it to win.
    l.Pose("AllFours", HipsTurn({65, 0, 0}) | Legs({-65, 0, 0}, {90, 0, 0}) | kPointedFeet | Arms({0, 90, 0}) | HeadTurn({-40, 0, 0}),
           kKneelHips);
    l.Pose("AllFoursLookUp", HipsTurn({65, 0, 0}) | Legs({-65, 0, 0}, {90, 0, 0}) | kPointedFeet | Arms({0, 90, 0}) |
                                 Torso({0, 0, 0}, {-10, 0, 0}, {-60, 0, 0}),
           kKneelHips);
}

// Adds poses where the whole body is tipped by the hips: negative x lies on the back, positive x
// faces down, and z rolls onto a side.
void LyingPoses(Library& l) {
    l.Pose("LieBack", kLieBack | kRelaxedArms, kLieHips);
    l.Pose("LieArmsCrossed", kLieBack | Arms({0, 40, 70}, {0, 100, 0}), kLieHips);
    l.Pose("LieRelaxed", kLieBack | Arms({0, 0, -120}, {0, 140, 0}) | LLeg({-40, 0, 0}, {80, 0, 0}), kLieHips);
    l.Pose("LieSide", HipsTurn({0, 0, 90}) | Legs({-60, 0, 0}, {80, 0, 0}) | Arms({0, 60, 60}, {0, 90, 0}) |
                          Torso({20, 0, 0}, {10, 0, 0}, {20, 0, 0}),
           {0, -0.69f, 0});
    l.Pose("LieDanceA", kLieBack | Arms({0, 0, -60}, {0, 0, -30}) | LLeg({-40, 0, 0}, {80, 0, 0}), kLieHips);
    l.Pose("LieDanceB", kLieBack | Arms({0, 0, -100}, {0, 0, 10}) | RLeg({-40, 0, 0}, {80, 0, 0}), kLieHips);
    l.Pose("SitUpDown", kLieBack | Arms({0, 0, -130}, {0, 140, 0}) | Legs({-50, 0, 0}, {100, 0, 0}), kLieHips);
    // Matches SitUpDown except for the torso, whose 40, 30 and 10 curl the upper body up while
    // hips and legs stay put.
    l.Pose("SitUpUp", kLieBack | Arms({0, 0, -130}, {0, 140, 0}) | Legs({-50, 0, 0}, {100, 0, 0}) |
                          Torso({40, 0, 0}, {30, 0, 0}, {10, 0, 0}),
           kLieHips);
    l.Pose("PlankHigh", HipsTurn({70, 0, 0}) | Arms({0, 90, 0}) | HeadTurn({-30, 0, 0}), {0, -0.46f, 0});
    // The hips sink from -0.46 to -0.6 as the elbows bend, which makes the push-up when alternated
    // with PlankHigh.
    l.Pose("PlankLow", HipsTurn({80, 0, 0}) | Arms({0, 60, 30}, {0, 0, -60}) | HeadTurn({-30, 0, 0}), {0, -0.6f, 0});
    // One arm reaches up while the other lies along the body, and SwimB swaps them. The head's -40
    // lifts the face against the hips' 85.
    l.Pose("SwimA", HipsTurn({85, 0, 0}) | LArm({0, 0, -90}) | RArm({0, 0, -80}) | LLeg({-10, 0, 0}) | RLeg({10, 0, 0}) |
                        HeadTurn({-40, 0, 0}),
           {0, -0.2f, 0});
    l.Pose("SwimB", HipsTurn({85, 0, 0}) | LArm({0, 0, 80}) | RArm({0, 0, 90}) | RLeg({-10, 0, 0}) | LLeg({10, 0, 0}) |
                        HeadTurn({-40, 0, 0}),
           {0, -0.2f, 0});
    l.Pose("BreakFreeze", HipsTurn({0, 0, 70}) | LArm({0, 0, 70}, {0, 0, -20}) | RArm({0, 0, -80}) |
                              Legs({-60, 0, -20}, {40, 0, 0}),
           {0, -0.4f, 0});
}

// Adds the falling pair, the hit and the reaction. The falling poses have no hip offset of their
// own.
void ReactionPoses(Library& l) {
    l.Pose("FallA", Arms({0, -10, -40}, {0, 0, -20}) | Torso({-15, 0, 0}, {-10, 0, 0}, {-20, 0, 0}) |
                        LLeg({-30, 0, -10}, {40, 0, 0}) | RLeg({10, 0, 10}, {20, 0, 0}));
    l.Pose("FallB", Arms({0, 10, -70}, {0, 0, 15}) | Torso({-20, 0, 0}, {-12, 0, 0}, {-25, 0, 0}) |
                        RLeg({-30, 0, 10}, {40, 0, 0}) | LLeg({10, 0, -10}, {20, 0, 0}));
    l.Pose("Hit", Arms({0, -40, -30}, {0, 0, -20}) | Torso({-10, 0, 0}, {-25, 0, 0}, {-20, 0, 0}) |
                      Legs({-10, 0, -8}, {20, 0, 0}),
           {0, -0.03f, 0});
    // Upper body only, so on its layer it plays over whatever the legs are doing.
    l.Pose("Reaction", Arms({0, 60, 40}, {0, 0, -120}) | Torso({-5, 0, 0}, {-10, 0, 0}, {-15, 30, 0}));
}

// Builds the looping clips. A clip takes precedence over a pose of the same name, so names are
// kept apart where both are wanted: Squat is the still pose and Squats the exercise.
void Clips(Library& l) {
    l.Loop("Idle", {"Stand", "StandBreathe"}, 3.0f);
    l.Loop("Wave", {"WaveA", "WaveB"}, 0.8f);
    l.Loop("Talk", {"ExplainA", "ExplainB"}, 2.4f);
    l.Loop("Nod", {"Stand", "NodDown"}, 0.7f);
    l.Loop("HeadShake", {"ShakeLeft", "ShakeRight"}, 0.6f);
    l.Loop("LookAround", {"LookLeft", "LookRight"}, 3.0f);
    l.Loop("ShakeFist", {"FistA", "FistB"}, 0.3f);
    l.Loop("Clap", {"StandClapOpen", "StandClapShut"}, 0.5f);
    l.Loop("Cheer", {"ArmsUp", "ArmsUpBounce"}, 0.6f);
    l.Loop("Bounce", {"BounceUp", "BounceDown"}, 0.5f);
    // Guard appears twice so that the fists return to it after the jab and again after the dip.
    l.Loop("Boxing", {"Guard", "Jab", "Guard", "GuardLow"}, 1.6f);
    l.Loop("FightBounce", {"Guard", "GuardLow"}, 0.6f);
    l.Loop("Run", {"RunA", "RunB"}, 0.7f);
    l.Loop("Walk", {"WalkA", "WalkB"}, 1.1f);
    l.Loop("SadWalk", {"SadWalkA", "SadWalkB"}, 1.6f);
    l.Loop("JumpingJacks", {"JackShut", "JackOpen"}, 0.8f);
    l.Loop("Squats", {"SquatUp", "Squat"}, 2.0f);
    l.Loop("Dance", {"DanceLeft", "DanceRight"}, 0.9f);
    l.Loop("DancePump", {"PumpUp", "PumpDown"}, 0.5f);
    l.Loop("CoffinDance", {"CoffinA", "CoffinB"}, 0.6f);
    l.Loop("Bicycle", {"BikeA", "BikeB"}, 0.8f);
    l.Loop("SitClap", {"SitClapOpen", "SitClapShut"}, 0.5f);
    l.Loop("GroundDance", {"GroundDanceA", "GroundDanceB"}, 0.8f);
    l.Loop("LieDance", {"LieDanceA", "LieDanceB"}, 0.8f);
    l.Loop("SitUps", {"SitUpDown", "SitUpUp"}, 1.6f);
    l.Loop("PushUps", {"PlankHigh", "PlankLow"}, 1.4f);
    l.Loop("Swim", {"SwimA", "SwimB"}, 1.4f);
    l.Loop("Guitar", {"GuitarA", "GuitarB"}, 0.3f);
    l.Loop("Laugh", {"LaughBack", "LaughForward"}, 0.6f);
    // The keys are 0.06 seconds apart, so the two poses flicker instead of reading as separate
    // movements.
    l.Loop("Electrocute", {"ShockA", "ShockB"}, 0.12f);
    l.Loop("Shiver", {"Hug", "HugShiver"}, 0.16f);
    l.Loop("CantSeeMe", {"CantSeeA", "CantSeeB"}, 0.5f);
    l.Loop("Chopping", {"BatReady", "Chop"}, 1.0f);
    l.Loop("WeightLift", {"LiftLow", "LiftHigh"}, 2.4f);
    l.Loop("Squirm", {"Desperate", "DesperateB"}, 0.4f);
    l.Loop("Fall", {"FallA", "FallB"}, 0.5f);
}

}  // namespace

// The groups may run in any order, because clip keys are names that are looked up only when
// AnimatorMotions resolves a state.
PoseLibrary Poses() {
    Library l;
    l.lib.name = "HumanoidPoses";
    StandingPoses(l);
    l.Pose("StandClapOpen", kClapOpen);
    l.Pose("StandClapShut", kClapShut);
    // Shares its arms with LaughForward; the rocking comes from the spine going from -8 to 10, the
    // chest from -15 to 10 and the head from -20 to 5.
    l.Pose("LaughBack", Arms({0, 40, 70}, {0, 100, 0}) | Torso({-8, 0, 0}, {-15, 0, 0}, {-20, 0, 0}));
    l.Pose("LaughForward", Arms({0, 40, 70}, {0, 100, 0}) | Torso({10, 0, 0}, {10, 0, 0}, {5, 0, 0}));
    LocomotionPoses(l);
    SeatedAndGroundPoses(l);
    LyingPoses(l);
    ReactionPoses(l);
    Clips(l);
    return l.lib;
}

}  // namespace engine::HumanoidDefaults
