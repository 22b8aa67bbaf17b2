/*
 * Builds the default humanoid controller in code, from a table that pairs state names with motion
 * names. Controller turns the table into a base layer, one state per row, and adds a second layer
 * holding a single reaction state. Motions are plain names here; AnimatorMotions looks them up in
 * a pose library later, so a misspelt one shows up only as a logged error and a rest pose.
 */
#include "platform/anim/HumanoidDefaults.h"

namespace engine::HumanoidDefaults {

// Row order becomes state order in the base layer, and AnimatorMotions::Get takes a state by
// index, so inserting or moving a row shifts the index of those after it. Several states may share
// a motion, as Goal and Jumping both play Cheer. A motion may name a looping clip, such as Walk,
// or a single still pose, such as Sneak.
std::vector<std::pair<std::string, std::string>> StateMotions() {
    // State name → motion. Names the game plays by value name first, then the fixed states.
    return {
        {"Bicycle", "Bicycle"}, {"Box", "Guard"}, {"Driving", "Driving"}, {"Slip", "SlipBack"},
        {"Gangam", "Bounce"}, {"Goal", "Cheer"}, {"Guitar", "Guitar"}, {"CallingWalk", "Walk"},
        {"Laugh", "Laugh"}, {"Piano", "Piano"}, {"Run", "Run"}, {"GroundSit", "GroundSit"},
        {"IdleSit", "CrossLegSit"}, {"YellingSit", "YellingSit"}, {"Calling", "Calling"}, {"Taunt", "Taunt"},
        {"Jumping", "Cheer"}, {"CartWheel", "Star"}, {"Dismiss", "HeadShake"}, {"Challenge", "FightBounce"},
        {"Golf", "GolfAddress"}, {"Helping", "Talk"}, {"SillyDance", "Dance"}, {"HipHop", "DancePump"},
        {"Cool", "Cool"}, {"Praying", "KneelPray"}, {"Talking", "Talk"}, {"Searching", "LookAround"},
        {"SittingClap", "SitClap"}, {"SitUps", "SitUps"}, {"Sing", "Sing"}, {"Acknowledge", "Nod"},
        {"AngryStanding", "HandsOnHips"}, {"Annoyed", "ArmsCrossed"}, {"ArmStretch", "Stretch"},
        {"Disagree", "HeadShake"}, {"Disappointed", "Disappointed"}, {"Displeased", "HandsOnHips"},
        {"Insult", "Point"}, {"JumpingJacks", "JumpingJacks"}, {"LookAway", "LookAway"}, {"Nod", "Nod"},
        {"PushUps", "PushUps"}, {"Relieved", "Relieved"}, {"Sarcastic", "Clap"}, {"ShakeFist", "ShakeFist"},
        {"Squat1", "Squat"}, {"Squat2", "Squats"}, {"StandIdle", "Idle"}, {"Strong", "Flex"},
        {"Victory", "ArmsUp"}, {"Waving", "Wave"}, {"Whatever", "Shrug"}, {"Yawn", "Stretch"},
        {"Laying", "LieBack"}, {"Ill", "LieSide"}, {"LayingOnBed", "LieRelaxed"}, {"SoldierPose", "Attention"},
        {"LookBack1", "LookBackRight"}, {"LookBack2", "LookBackLeft"}, {"LookBack3", "LookBackLean"},
        {"ChairSitting", "ChairSit"}, {"StandInDoor", "LeanDoor"}, {"HoldingLeash", "HoldLeash"},
        {"Leashed1", "AllFours"}, {"Leashed2", "AllFoursLookUp"}, {"ToiletWaiting", "SitHeadInHands"},
        {"Cheating1", "Whisper"}, {"Cheating2", "Peek"}, {"HavePlan1", "ThinkChin"}, {"HavePlan2", "PointUp"},
        {"Imposter1", "Sneak"}, {"Imposter2", "Peek"}, {"Imposter3", "Whisper"}, {"ToiletPose", "SitLeanForward"},
        {"IdiotSit", "SitSprawl"}, {"Meeting1", "ChairTalk"}, {"Meeting2", "ChairArmsCrossed"},
        {"SitWorried", "SitHeadInHands"}, {"CowboyPose", "Cowboy"}, {"GravePose", "LieArmsCrossed"},
        {"BalloonPose", "Balloon"}, {"Titanic1", "Titanic"}, {"Titanic2", "TitanicLean"}, {"LookDown", "LookDown"},
        {"Pulling", "Pulling"}, {"Praying2", "StandPray"}, {"Kneeling", "Kneel"}, {"FightIdle", "FightBounce"},
        {"Deal1", "Handshake"}, {"Deal2", "ShowCard"}, {"PunchReady", "PunchReady"}, {"CoffinDance", "CoffinDance"},
        {"CircusDance", "Dance"}, {"ToiletDesperate", "Squirm"}, {"BaseBall", "BatReady"},
        {"BasketBall", "BallHold"}, {"BusWaiting1", "CheckWatch"}, {"BusWaiting2", "ChairArmsCrossed"},
        {"CannonSalute", "Salute"}, {"CarFlexing", "Cool"}, {"CatWalk", "Walk"}, {"DanceInBed", "LieDance"},
        {"LeaderDance", "DancePump"}, {"SadWalk", "SadWalk"}, {"Swim", "Swim"}, {"ReadyToBall", "ReadyCrouch"},
        {"SoccerKick", "Kick"}, {"Defeated", "Defeated"}, {"Propose", "Propose"}, {"SwordReady", "SwordGuard"},
        {"CantSeeMe", "CantSeeMe"}, {"CutTree", "Chopping"}, {"WeightLift", "WeightLift"}, {"FeelCold", "Shiver"},
        {"Laugh1", "Laugh"}, {"Selfie", "Selfie"}, {"Electrocute", "Electrocute"}, {"ShowCard", "ShowCard"},
        {"Swim1", "Swim"}, {"Pointing", "Point"}, {"CrossJumps", "JumpingJacks"}, {"Sneak", "Sneak"},
        {"Fly", "Fly"}, {"BreakDance", "BreakFreeze"}, {"Fighting", "Boxing"}, {"GroundDance", "GroundDance"},
        {"SwordFight", "Chopping"}, {"BikeStunt", "Bicycle"}, {"Reaction", "Reaction"},
        {"Fall", "Fall"}, {"hit", "Hit"}, {"idle", "Idle"},
    };
}

// The base layer has to be pushed first: AnimatorMotions resolves layer 0 as full body and the
// layers after it as partial.
AnimatorController Controller() {
    AnimatorController c;
    c.name = "HumanoidController";
    // The name idle must match a row of the table exactly; that row is the last one and plays the
    // Idle clip.
    AnimatorLayer base{"Base Layer", 1.0f, "idle", {}};
    for (auto& [state, motion] : StateMotions()) base.states.push_back({state, motion, 1.0f, {}});
    c.layers.push_back(std::move(base));
    // Starts at 0.0 where the base layer has 1.0.
    AnimatorLayer reaction{std::string(kReactionLayer), 0.0f, std::string(kReactionState), {}};
    // The base layer also has a state that plays the Reaction motion. There it is resolved as full
    // body, while here it keeps just the bones the pose lists.
    reaction.states.push_back({std::string(kReactionState), "Reaction", 1.0f, {}});
    c.layers.push_back(std::move(reaction));
    return c;
}

}  // namespace engine::HumanoidDefaults
