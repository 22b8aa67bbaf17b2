#pragma once
#include <cstdint>
#include <string_view>

#include "platform/anim/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/EnumNames.h"
#include "platform/core/Ref.h"
#include "platform/tween/Tween.h"

namespace engine {
class SceneNode;
}

// The pose a character plays. Each name is also the name of its animator state, so values are
// played and stored by name and must never be renamed or reordered.
enum class Anims : int32_t {
    Bicycle = 0,
    Box = 1,
    Driving = 2,
    Slip = 3,
    Gangam = 4,
    Goal = 5,
    Guitar = 6,
    CallingWalk = 7,
    Laugh = 8,
    Piano = 9,
    Run = 10,
    GroundSit = 11,
    IdleSit = 12,
    YellingSit = 13,
    Calling = 14,
    Taunt = 15,
    Jumping = 16,
    CartWheel = 17,
    Dismiss = 18,
    Challenge = 19,
    Golf = 20,
    Helping = 21,
    SillyDance = 22,
    HipHop = 23,
    Cool = 24,
    Praying = 25,
    Talking = 26,
    Searching = 27,
    SittingClap = 28,
    SitUps = 29,
    Sing = 30,
    Acknowledge = 31,
    AngryStanding = 32,
    Annoyed = 33,
    ArmStretch = 34,
    Disagree = 35,
    Disappointed = 36,
    Displeased = 37,
    Insult = 38,
    JumpingJacks = 39,
    LookAway = 40,
    Nod = 41,
    PushUps = 42,
    Relieved = 43,
    Sarcastic = 44,
    ShakeFist = 45,
    Squat1 = 46,
    Squat2 = 47,
    StandIdle = 48,
    Strong = 49,
    Victory = 50,
    Waving = 51,
    Whatever = 52,
    Yawn = 53,
    Laying = 54,
    Ill = 55,
    LayingOnBed = 56,
    SoldierPose = 57,
    LookBack1 = 58,
    LookBack2 = 59,
    LookBack3 = 60,
    ChairSitting = 61,
    StandInDoor = 62,
    HoldingLeash = 63,
    Leashed1 = 64,
    Leashed2 = 65,
    ToiletWaiting = 66,
    Cheating1 = 67,
    Cheating2 = 68,
    HavePlan1 = 69,
    HavePlan2 = 70,
    Imposter1 = 71,
    Imposter2 = 72,
    Imposter3 = 73,
    ToiletPose = 74,
    IdiotSit = 75,
    Meeting1 = 76,
    Meeting2 = 77,
    SitWorried = 78,
    CowboyPose = 79,
    GravePose = 80,
    BalloonPose = 81,
    Titanic1 = 82,
    Titanic2 = 83,
    LookDown = 84,
    Pulling = 85,
    Praying2 = 86,
    Kneeling = 87,
    FightIdle = 88,
    Deal1 = 89,
    Deal2 = 90,
    PunchReady = 91,
    CoffinDance = 92,
    CircusDance = 93,
    ToiletDesperate = 94,
    BaseBall = 95,
    BasketBall = 96,
    BusWaiting1 = 97,
    BusWaiting2 = 98,
    CannonSalute = 99,
    CarFlexing = 100,
    CatWalk = 101,
    DanceInBed = 102,
    LeaderDance = 103,
    SadWalk = 104,
    Swim = 105,
    ReadyToBall = 106,
    SoccerKick = 107,
    Defeated = 108,
    Propose = 109,
    SwordReady = 110,
    CantSeeMe = 111,
    CutTree = 112,
    WeightLift = 113,
    FeelCold = 114,
    Laugh1 = 115,
    Selfie = 116,
    Electrocute = 117,
    ShowCard = 118,
    Swim1 = 119,
    Pointing = 120,
    CrossJumps = 121,
    Sneak = 122,
    Fly = 123,
    BreakDance = 124,
    Fighting = 125,
    GroundDance = 126,
    SwordFight = 127,
    BikeStunt = 128,
    Reaction = 129,
};

ENGINE_ENUM_NAMES(
    Anims, {Anims::Bicycle, "Bicycle"}, {Anims::Box, "Box"}, {Anims::Driving, "Driving"}, {Anims::Slip, "Slip"},
    {Anims::Gangam, "Gangam"}, {Anims::Goal, "Goal"}, {Anims::Guitar, "Guitar"}, {Anims::CallingWalk, "CallingWalk"},
    {Anims::Laugh, "Laugh"}, {Anims::Piano, "Piano"}, {Anims::Run, "Run"}, {Anims::GroundSit, "GroundSit"},
    {Anims::IdleSit, "IdleSit"}, {Anims::YellingSit, "YellingSit"}, {Anims::Calling, "Calling"},
    {Anims::Taunt, "Taunt"}, {Anims::Jumping, "Jumping"}, {Anims::CartWheel, "CartWheel"}, {Anims::Dismiss, "Dismiss"},
    {Anims::Challenge, "Challenge"}, {Anims::Golf, "Golf"}, {Anims::Helping, "Helping"},
    {Anims::SillyDance, "SillyDance"}, {Anims::HipHop, "HipHop"}, {Anims::Cool, "Cool"}, {Anims::Praying, "Praying"},
    {Anims::Talking, "Talking"}, {Anims::Searching, "Searching"}, {Anims::SittingClap, "SittingClap"},
    {Anims::SitUps, "SitUps"}, {Anims::Sing, "Sing"}, {Anims::Acknowledge, "Acknowledge"},
    {Anims::AngryStanding, "AngryStanding"}, {Anims::Annoyed, "Annoyed"}, {Anims::ArmStretch, "ArmStretch"},
    {Anims::Disagree, "Disagree"}, {Anims::Disappointed, "Disappointed"}, {Anims::Displeased, "Displeased"},
    {Anims::Insult, "Insult"}, {Anims::JumpingJacks, "JumpingJacks"}, {Anims::LookAway, "LookAway"},
    {Anims::Nod, "Nod"}, {Anims::PushUps, "PushUps"}, {Anims::Relieved, "Relieved"}, {Anims::Sarcastic, "Sarcastic"},
    {Anims::ShakeFist, "ShakeFist"}, {Anims::Squat1, "Squat1"}, {Anims::Squat2, "Squat2"},
    {Anims::StandIdle, "StandIdle"}, {Anims::Strong, "Strong"}, {Anims::Victory, "Victory"}, {Anims::Waving, "Waving"},
    {Anims::Whatever, "Whatever"}, {Anims::Yawn, "Yawn"}, {Anims::Laying, "Laying"}, {Anims::Ill, "Ill"},
    {Anims::LayingOnBed, "LayingOnBed"}, {Anims::SoldierPose, "SoldierPose"}, {Anims::LookBack1, "LookBack1"},
    {Anims::LookBack2, "LookBack2"}, {Anims::LookBack3, "LookBack3"}, {Anims::ChairSitting, "ChairSitting"},
    {Anims::StandInDoor, "StandInDoor"}, {Anims::HoldingLeash, "HoldingLeash"}, {Anims::Leashed1, "Leashed1"},
    {Anims::Leashed2, "Leashed2"}, {Anims::ToiletWaiting, "ToiletWaiting"}, {Anims::Cheating1, "Cheating1"},
    {Anims::Cheating2, "Cheating2"}, {Anims::HavePlan1, "HavePlan1"}, {Anims::HavePlan2, "HavePlan2"},
    {Anims::Imposter1, "Imposter1"}, {Anims::Imposter2, "Imposter2"}, {Anims::Imposter3, "Imposter3"},
    {Anims::ToiletPose, "ToiletPose"}, {Anims::IdiotSit, "IdiotSit"}, {Anims::Meeting1, "Meeting1"},
    {Anims::Meeting2, "Meeting2"}, {Anims::SitWorried, "SitWorried"}, {Anims::CowboyPose, "CowboyPose"},
    {Anims::GravePose, "GravePose"}, {Anims::BalloonPose, "BalloonPose"}, {Anims::Titanic1, "Titanic1"},
    {Anims::Titanic2, "Titanic2"}, {Anims::LookDown, "LookDown"}, {Anims::Pulling, "Pulling"},
    {Anims::Praying2, "Praying2"}, {Anims::Kneeling, "Kneeling"}, {Anims::FightIdle, "FightIdle"},
    {Anims::Deal1, "Deal1"}, {Anims::Deal2, "Deal2"}, {Anims::PunchReady, "PunchReady"},
    {Anims::CoffinDance, "CoffinDance"}, {Anims::CircusDance, "CircusDance"},
    {Anims::ToiletDesperate, "ToiletDesperate"}, {Anims::BaseBall, "BaseBall"}, {Anims::BasketBall, "BasketBall"},
    {Anims::BusWaiting1, "BusWaiting1"}, {Anims::BusWaiting2, "BusWaiting2"}, {Anims::CannonSalute, "CannonSalute"},
    {Anims::CarFlexing, "CarFlexing"}, {Anims::CatWalk, "CatWalk"}, {Anims::DanceInBed, "DanceInBed"},
    {Anims::LeaderDance, "LeaderDance"}, {Anims::SadWalk, "SadWalk"}, {Anims::Swim, "Swim"},
    {Anims::ReadyToBall, "ReadyToBall"}, {Anims::SoccerKick, "SoccerKick"}, {Anims::Defeated, "Defeated"},
    {Anims::Propose, "Propose"}, {Anims::SwordReady, "SwordReady"}, {Anims::CantSeeMe, "CantSeeMe"},
    {Anims::CutTree, "CutTree"}, {Anims::WeightLift, "WeightLift"}, {Anims::FeelCold, "FeelCold"},
    {Anims::Laugh1, "Laugh1"}, {Anims::Selfie, "Selfie"}, {Anims::Electrocute, "Electrocute"},
    {Anims::ShowCard, "ShowCard"}, {Anims::Swim1, "Swim1"}, {Anims::Pointing, "Pointing"},
    {Anims::CrossJumps, "CrossJumps"}, {Anims::Sneak, "Sneak"}, {Anims::Fly, "Fly"}, {Anims::BreakDance, "BreakDance"},
    {Anims::Fighting, "Fighting"}, {Anims::GroundDance, "GroundDance"}, {Anims::SwordFight, "SwordFight"},
    {Anims::BikeStunt, "BikeStunt"}, {Anims::Reaction, "Reaction"});

// The pose animation of a character, on its root, and the short flinch every living character
// shows whenever anyone is hit (HitEvents.LookAt): the animator layer "ReactionLayer" jumps to
// full weight and fades out again.
class CharacterAnims : public engine::Behaviour {
public:
    static constexpr std::string_view kReactionLayerName = "ReactionLayer";
    static constexpr float kReactionSeconds = 1.5f;  // from the first hit of a burst to the fade
    static constexpr float kFadeSeconds = 0.2f;

    engine::Ref<engine::Animator> animator;  // the character's animator; set in the template
    Anims anim = Anims::Bicycle;             // the pose
    int32_t reactionLayer = -1;              // index of "ReactionLayer", looked up at Start

    // Plays the animator state named after the pose, with the animator's default layer and time.
    void PlayAnim(Anims anim);
    void SetAnim(Anims anim);  // anim = the pose, then PlayAnim

    // HitEvents.LookAt, whoever it names: unless this character is Dead, the reaction layer's
    // weight goes to 1 at once and ResetAnim follows kReactionSeconds later. Arguments unused;
    // a fade already running is not stopped, so it wins over this reaction.
    void ReactAnim(engine::SceneNode* target, float duration);
    // Fades the layer from 1 to 0 and drops every ResetAnim still scheduled.
    void ResetAnim();
    // Replaces a running fade with one from start to target over kFadeSeconds.
    void LerpLayerWeight(float start, float target);

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    void SetReactionWeight(float weight);

    engine::Tween _reactionTweener;  // the running layer-weight fade
};
