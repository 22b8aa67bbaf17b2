/*
 * Tells the component registry which ragdoll types content may use and which of their fields it
 * may set, pairing a name with a member pointer for each.
 */
#include "platform/ragdoll/RagdollContent.h"

#include "platform/anim/Animator.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/ragdoll/HumanoidBodySkin.h"
#include "platform/ragdoll/RagdollHandle.h"

namespace engine {

void RegisterRagdollContent(ComponentRegistry& registry) {
    // BeginModule answers false when there is nothing to register, and that makes a repeated call
    // harmless.
    if (!registry.BeginModule("platform/ragdoll")) return;
    // The settings record is registered ahead of RagdollHandle, whose settings field has this
    // type. A new member of RagdollSettings stays out of reach of content until it gets a line
    // here.
    registry.RegisterRecord<RagdollSettings>("RagdollSettings")
        .Field("muscleStrength", &RagdollSettings::muscleStrength)
        .Field("muscleSpeed", &RagdollSettings::muscleSpeed)
        .Field("jointFriction", &RagdollSettings::jointFriction)
        .Field("jointIterations", &RagdollSettings::jointIterations)
        .Field("lopsidedMass", &RagdollSettings::lopsidedMass)
        .Field("lopsidedIterations", &RagdollSettings::lopsidedIterations)
        .Field("jointErp", &RagdollSettings::jointErp)
        .Field("trimLimits", &RagdollSettings::trimLimits)
        .Field("boneDrag", &RagdollSettings::boneDrag)
        .Field("boneAngularDrag", &RagdollSettings::boneAngularDrag)
        .Field("selfCollision", &RagdollSettings::selfCollision)
        .Field("rollingFriction", &RagdollSettings::rollingFriction)
        .Field("restDrift", &RagdollSettings::restDrift)
        .Field("restSpeed", &RagdollSettings::restSpeed)
        .Field("restTime", &RagdollSettings::restTime);
    registry.RegisterComponent<RagdollHandle>("RagdollHandle")
        .Field("rig", &RagdollHandle::rig)
        .Field("skeletonRoot", &RagdollHandle::skeletonRoot)
        .Field("animator", &RagdollHandle::animator)
        .Field("settings", &RagdollHandle::settings);
    // The strings are the names content uses, so renaming one breaks content written with the old
    // name, while renaming the C++ member alone does not.
    registry.RegisterComponent<HumanoidBodySkin>("HumanoidBodySkin")
        .Field("rig", &HumanoidBodySkin::rig)
        .Field("skeletonRoot", &HumanoidBodySkin::skeletonRoot);
}

}  // namespace engine
