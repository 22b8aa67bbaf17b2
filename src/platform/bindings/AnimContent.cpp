/*
 * Tells the content registry which named fields make up the animation data and components, and how
 * to read and write each. Plain fields map straight to members; properties go through functions
 * where setting has to do more, such as binding a skeleton or rebuilding a source list. The
 * Animator's controller and rig are also noted in BoundAssets, so that their getters can give back
 * the asset reference that was set and not just a bare pointer.
 */
#include "platform/bindings/AnimContent.h"

#include <string>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimationEvent.h"
#include "platform/anim/Animator.h"
#include "platform/anim/HumanoidRig.h"
#include "platform/anim/LookAtConstraint.h"
#include "platform/anim/Pose.h"
#include "platform/bindings/AnimatorControllerAsset.h"
#include "platform/bindings/BoundAssets.h"
#include "platform/bindings/FieldChecks.h"
#include "platform/bindings/LookAtSource.h"
#include "platform/content/ComponentRegistry.h"

namespace engine {

namespace {

// The quoted names are the keys content is written with, here and in the groups below. Changing
// one breaks content that uses it, while a member can be renamed freely as long as its pointer
// follows.
void RegisterRig(ComponentRegistry& registry) {
    registry.RegisterRecord<RigJointLimits>("RigJointLimits")
        .Field("axis", &RigJointLimits::axis)
        .Field("swingAxis", &RigJointLimits::swingAxis)
        .Field("lowTwist", &RigJointLimits::lowTwist)
        .Field("highTwist", &RigJointLimits::highTwist)
        .Field("swing1", &RigJointLimits::swing1)
        .Field("swing2", &RigJointLimits::swing2);
    registry.RegisterRecord<RigBone>("RigBone")
        .Field("id", &RigBone::id)
        .Field("name", &RigBone::name)
        .Field("parent", &RigBone::parent)
        .Field("localPosition", &RigBone::localPosition)
        .Field("localRotation", &RigBone::localRotation)
        .Field("shape", &RigBone::shape)
        .Field("center", &RigBone::center)
        .Field("size", &RigBone::size)
        .Field("radius", &RigBone::radius)
        .Field("height", &RigBone::height)
        .Field("direction", &RigBone::direction)
        .Field("mass", &RigBone::mass)
        .Field("limits", &RigBone::limits);
    registry.RegisterRecord<HumanoidRig>("HumanoidRig")
        .Field("name", &HumanoidRig::name)
        .Field("bones", &HumanoidRig::bones);
}

// A library holds both single poses and clips, and a clip is a list of keys that each pair a time
// with a pose. Controllers reach all of this through their own "poses" field.
void RegisterPoses(ComponentRegistry& registry) {
    registry.RegisterRecord<BoneRotation>("BoneRotation")
        .Field("bone", &BoneRotation::bone)
        .Field("euler", &BoneRotation::euler);
    registry.RegisterRecord<Pose>("Pose")
        .Field("name", &Pose::name)
        .Field("rotations", &Pose::rotations)
        .Field("hipsOffset", &Pose::hipsOffset);
    registry.RegisterRecord<ClipKey>("ClipKey").Field("time", &ClipKey::time).Field("pose", &ClipKey::pose);
    registry.RegisterRecord<AnimationClip>("AnimationClip")
        .Field("name", &AnimationClip::name)
        .Field("loop", &AnimationClip::loop)
        .Field("keys", &AnimationClip::keys);
    registry.RegisterRecord<PoseLibrary>("PoseLibrary")
        .Field("name", &PoseLibrary::name)
        .Field("poses", &PoseLibrary::poses)
        .Field("clips", &PoseLibrary::clips);
}

// Nested from the inside out: events belong to states, states to layers, and layers to the
// controller.
void RegisterController(ComponentRegistry& registry) {
    registry.RegisterRecord<AnimationEvent>("AnimationEvent")
        .Field("time", &AnimationEvent::time)
        .Field("functionName", &AnimationEvent::functionName)
        .Field("stringParameter", &AnimationEvent::stringParameter)
        .Field("floatParameter", &AnimationEvent::floatParameter)
        .Field("intParameter", &AnimationEvent::intParameter);
    registry.RegisterRecord<AnimatorState>("AnimatorState")
        .Field("name", &AnimatorState::name)
        .Field("motion", &AnimatorState::motion)
        .Field("speed", &AnimatorState::speed)
        .Field("events", &AnimatorState::events);
    registry.RegisterRecord<AnimatorLayer>("AnimatorLayer")
        .Field("name", &AnimatorLayer::name)
        .Field("defaultWeight", &AnimatorLayer::defaultWeight)
        .Field("defaultState", &AnimatorLayer::defaultState)
        .Field("states", &AnimatorLayer::states);
    // The registered type is the asset struct, not the AnimatorController it derives from, because
    // only the asset has the pose library reference. The name and layers are inherited members.
    registry.RegisterRecord<AnimatorControllerAsset>("AnimatorController")
        .Field("name", &AnimatorController::name)
        .Field("poses", &AnimatorControllerAsset::poses)
        .Field("layers", &AnimatorController::layers);
}

// An empty string means the value is acceptable. No controller at all passes, since SetController
// treats that as clearing; a controller without a library is refused because its states' motions
// would have nowhere to come from.
std::string CheckController(const AssetRef<AnimatorControllerAsset>& controller) {
    if (!controller || controller->poses) return "";
    return "the controller \"" + controller.name() + "\" names no pose library (its \"poses\" field)";
}

// Controller and library are handed over together, so the animator isn't left with a new
// controller and the previous one's poses. The reference is remembered in both cases, null
// included, so the note follows the latest assignment.
void SetController(Animator& animator, const AssetRef<AnimatorControllerAsset>& controller) {
    if (controller) animator.SetController(controller.shared(), controller->poses.shared());
    else animator.SetController(nullptr, nullptr);
    BoundAssets::Remember(animator, "controller", controller);
}

// Code may give the animator another controller without going through this property. The
// remembered reference is therefore returned only while it points at the controller in use;
// otherwise the property reads as empty.
AssetRef<AnimatorControllerAsset> GivenController(const Animator& animator) {
    AssetRef<AnimatorControllerAsset> given = BoundAssets::Given<AnimatorControllerAsset>(animator, "controller");
    return given && given.get() == animator.controller() ? given : AssetRef<AnimatorControllerAsset>();
}

// The skeleton is found by the rig's bone names below the animator's object, which the template
// has already built when its fields are set.
void SetRig(Animator& animator, const AssetRef<HumanoidRig>& rig) {
    if (rig) animator.BindSkeleton(animator.transform(), *rig);
    BoundAssets::Remember(animator, "rig", rig);
}

// Here the bound bone count stands in for the pointer comparison GivenController makes: a rig that
// bound no bones reads as no rig, even though it was remembered.
AssetRef<HumanoidRig> GivenRig(const Animator& animator) {
    return animator.boundBoneCount() > 0 ? BoundAssets::Given<HumanoidRig>(animator, "rig") : AssetRef<HumanoidRig>();
}

// Copies the sources out in index order, turning each transform into the node reference that
// content uses. SetSources does the reverse.
std::vector<LookAtSource> Sources(const LookAtConstraint& constraint) {
    std::vector<LookAtSource> out;
    for (int i = 0; i < constraint.sourceCount(); ++i) {
        const ConstraintSource s = constraint.GetSource(i);
        out.push_back({NodeRef(s.sourceTransform), s.weight});
    }
    return out;
}

// Replaces the whole list instead of merging: with two sources present and three given, three
// remain. Removal runs from the last index down, and adding in the given order lets Sources read
// the same order back.
void SetSources(LookAtConstraint& constraint, const std::vector<LookAtSource>& sources) {
    while (constraint.sourceCount() > 0) constraint.RemoveSource(constraint.sourceCount() - 1);
    for (const LookAtSource& s : sources) constraint.AddSource({s.sourceTransform.get(), s.weight});
}

void RegisterComponents(ComponentRegistry& registry) {
    registry.RegisterComponent<Animator>("Animator")
        .Field("speed", &Animator::speed)
        .Property("controller", &GivenController, &SetController, &CheckController)
        .Property("rig", &GivenRig, &SetRig);
    // Content knows this record as "ConstraintSource", but the type behind it is LookAtSource,
    // which holds a node reference where the runtime ConstraintSource holds a transform.
    registry.RegisterRecord<LookAtSource>("ConstraintSource")
        .Field("sourceTransform", &LookAtSource::sourceTransform)
        .Field("weight", &LookAtSource::weight);
    // The weight is range-checked and goes through its setter, while the two angle limits are
    // written directly with no check here.
    registry.RegisterComponent<LookAtConstraint>("LookAtConstraint")
        .Field("maxYaw", &LookAtConstraint::maxYaw)
        .Field("maxPitch", &LookAtConstraint::maxPitch)
        .Property("weight", &LookAtConstraint::weight, &LookAtConstraint::SetWeight, FieldChecks::Between(0.0f, 1.0f))
        .Property("constraintActive", &LookAtConstraint::constraintActive, &LookAtConstraint::SetConstraintActive)
        .Property("sources", &Sources, &SetSources);
}

}  // namespace

void RegisterAnimContent(ComponentRegistry& registry) {
    // When BeginModule returns false, none of the groups below is registered.
    if (!registry.BeginModule("platform/anim")) return;
    RegisterRig(registry);
    RegisterPoses(registry);
    RegisterController(registry);
    RegisterComponents(registry);
}

}  // namespace engine
