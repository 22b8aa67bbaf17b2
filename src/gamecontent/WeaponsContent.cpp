/*
 * Connects the weapon components and their data rows to content: weapon selection, stretching
 * sticks, dragging, punching, aimed shots and the slingshot. RegisterWeaponsContent runs one local
 * helper per group behind a single module guard. Most members are bound directly with Field, but
 * the two layer masks are integers in code and lists of layer names in content, so they go through
 * Property with a getter, a setter and a check. NamesOf and MaskOf do that conversion for both
 * masks. AimLimits is likewise shared, adding the same six rotation keys to the three components
 * that have them.
 */
#include "gamecontent/WeaponsContent.h"

#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "weapons/AimController.h"
#include "weapons/BulletCollision.h"
#include "weapons/DragController_Mesh.h"
#include "weapons/FreezingHand.h"
#include "weapons/HitController.h"
#include "weapons/LaserBeam.h"
#include "weapons/Plunger_Controller.h"
#include "weapons/ProjectileEffect.h"
#include "weapons/RopeData.h"
#include "weapons/SlimeBall.h"
#include "weapons/SlimeController.h"
#include "weapons/SlingShot.h"
#include "weapons/SlingShotString.h"
#include "weapons/StretchyStick.h"
#include "weapons/TargetObject.h"
#include "weapons/WeaponsData.h"
#include "weapons/WeaponsManager.h"
#include "weapons/WhipController.h"

namespace {

using engine::LayerMask;

// Masks are written as the names of their layers, which is what a designer reads.
std::vector<std::string> NamesOf(int mask) {
    // Walks the layers from 0 upwards, so the names come out in layer order whatever order they
    // were authored in. A mask of 5 has bits 0 and 2 set and gives the names of layers 0 and 2; a
    // mask of 0 gives an empty list.
    std::vector<std::string> names;
    for (int layer = 0; layer < LayerMask::kLayerCount; ++layer)
        if (LayerMask::Contains(mask, layer)) names.push_back(LayerMask::LayerToName(layer));
    return names;
}

// Reverses NamesOf by joining one bit per name: the names of layers 0 and 2 give 1 | 4 = 5. Order
// and repeats make no difference, and an empty list gives 0. It does not test the names itself, so
// they need to have passed CheckMask, because an unknown name has no layer number to turn into a
// bit.
int MaskOf(const std::vector<std::string>& names) {
    int mask = 0;
    for (const std::string& name : names) mask |= LayerMask::Bit(LayerMask::NameToLayer(name));
    return mask;
}

// These small adapters give Property the getter and setter shapes it takes, one pair per masked
// component. Another component with a mask needs its own pair but can share CheckMask.
std::vector<std::string> MaskNames(const DragController_Mesh& drag) { return NamesOf(drag.RaycastMask); }
void SetMask(DragController_Mesh& drag, const std::vector<std::string>& names) { drag.RaycastMask = MaskOf(names); }
std::vector<std::string> AllowedNames(const FreezingHand& hand) { return NamesOf(hand.allowedLayers); }
void SetAllowed(FreezingHand& hand, const std::vector<std::string>& names) { hand.allowedLayers = MaskOf(names); }

// Stops at the first name that has no layer and returns a message quoting it. With two unknown
// names in a list, the second is not mentioned until the first has been corrected.
std::string CheckMask(const std::vector<std::string>& names) {
    for (const std::string& name : names)
        if (LayerMask::NameToLayer(name) < 0) return "no layer is named \"" + name + "\"";
    return "";
}

void RegisterSelection(engine::ComponentRegistry& r) {
    // One row ties a weapon type to the objects that go with it, and WeaponsManager holds the rows
    // in weaponsData.
    r.RegisterRecord<WeaponsData>("WeaponsData")
        .Field("weaponType", &WeaponsData::weaponType)
        .Field("objectsToEnable", &WeaponsData::objectsToEnable);
    r.RegisterComponent<WeaponsManager>("WeaponsManager").Field("weaponsData", &WeaponsManager::weaponsData);
}

void RegisterSticks(engine::ComponentRegistry& r) {
    // A row gathers what differs between ropes, including the hit and loop sounds, so a new rope
    // can be described in the stick's ropeData without another component type.
    r.RegisterRecord<RopeData>("RopeData")
        .Field("ropeType", &RopeData::ropeType)
        .Field("ropeWeapon", &RopeData::ropeWeapon)
        .Field("ropeStick", &RopeData::ropeStick)
        .Field("stickStretchPoint", &RopeData::stickStretchPoint)
        .Field("stickWidth", &RopeData::stickWidth)
        .Field("idleObjects", &RopeData::idleObjects)
        .Field("weaponHitSound", &RopeData::weaponHitSound)
        .Field("weaponLoopSound", &RopeData::weaponLoopSound);
    r.RegisterComponent<StretchyStick>("StretchyStick").Field("ropeData", &StretchyStick::ropeData);
    // Inherit brings in the keys registered for StretchyStick, so ropeData can be set on a plunger
    // too and is not listed again. Just the plunger's own members follow.
    r.RegisterComponent<Plunger_Controller>("Plunger_Controller")
        .Inherit<StretchyStick>()
        .Field("plungerObject", &Plunger_Controller::plungerObject)
        .Field("ropeEnd", &Plunger_Controller::ropeEnd)
        .Field("plungerPosition", &Plunger_Controller::plungerPosition);
}

void RegisterDrag(engine::ComponentRegistry& r) {
    // RaycastMask is the one key in this chain that is not a plain field: content gives layer
    // names, and CheckMask is attached to refuse names that match no layer. The mixed capitals
    // follow the members and are part of the keys.
    r.RegisterComponent<DragController_Mesh>("DragController_Mesh")
        .Field("bonesToIgnore", &DragController_Mesh::bonesToIgnore)
        .Property("RaycastMask", &MaskNames, &SetMask, &CheckMask)
        .Field("DragPower", &DragController_Mesh::DragPower)
        .Field("SetKinematic", &DragController_Mesh::SetKinematic)
        .Field("DragRotatePower", &DragController_Mesh::DragRotatePower)
        .Field("FadeMusclesTo", &DragController_Mesh::FadeMusclesTo)
        .Field("PlayAnimations", &DragController_Mesh::PlayAnimations)
        .Field("animString", &DragController_Mesh::animString)
        .Field("SetFall", &DragController_Mesh::SetFall)
        .Field("addForceOnDrop", &DragController_Mesh::addForceOnDrop)
        .Field("stretchyStick", &DragController_Mesh::stretchyStick);
    // The whip takes over all the drag keys, RaycastMask and its check included, so a key added to
    // DragController_Mesh above reaches the whip as well.
    r.RegisterComponent<WhipController>("WhipController")
        .Inherit<DragController_Mesh>()
        .Field("whipAnimator", &WhipController::whipAnimator);
}

// Works for any component type with these six public members, taking T from the builder it is
// given. The builder is a non-const reference, so callers must keep it in a named variable; the
// temporary returned by RegisterComponent would not bind.
template <class T>
void AimLimits(engine::TypeBuilder<T>& b) {
    b.Field("minXRotation", &T::minXRotation)
        .Field("maxXRotation", &T::maxXRotation)
        .Field("minYRotation", &T::minYRotation)
        .Field("maxYRotation", &T::maxYRotation)
        .Field("minZRotation", &T::minZRotation)
        .Field("maxZRotation", &T::maxZRotation);
}

void RegisterPunch(engine::ComponentRegistry& r) {
    r.RegisterComponent<HitController>("HitController")
        .Field("animationSpeed", &HitController::animationSpeed)
        .Field("startEase", &HitController::startEase)
        .Field("endEase", &HitController::endEase)
        .Field("ObjToScale", &HitController::ObjToScale)
        .Field("boxCollider", &HitController::boxCollider)
        .Field("particlePos", &HitController::particlePos)
        .Field("particleDust", &HitController::particleDust);
    // Held in a variable so that AimLimits can go on adding keys to the same type after the
    // component's own.
    auto target = r.RegisterComponent<TargetObject>("TargetObject");
    target.Field("objectToHit", &TargetObject::objectToHit).Field("crosshair", &TargetObject::crosshair);
    AimLimits(target);
}

void RegisterSlingShot(engine::ComponentRegistry& r) {
    // The string is a component of its own, and SlingShot refers to one through its
    // slingshotString key.
    r.RegisterComponent<SlingShotString>("SlingShotString")
        .Field("LeftPoint", &SlingShotString::LeftPoint)
        .Field("RightPoint", &SlingShotString::RightPoint)
        .Field("CenterPoint", &SlingShotString::CenterPoint);
    // NotX, NotY and NotZ are three independent switches, so any mix of axes can be set from
    // content.
    r.RegisterComponent<SlingShot>("SlingShot")
        .Field("Projectile", &SlingShot::Projectile)
        .Field("DrawFrom", &SlingShot::DrawFrom)
        .Field("DrawTo", &SlingShot::DrawTo)
        .Field("slingshotString", &SlingShot::slingshotString)
        .Field("NrDrawIncrements", &SlingShot::NrDrawIncrements)
        .Field("horizontalSpeed", &SlingShot::horizontalSpeed)
        .Field("NotX", &SlingShot::NotX)
        .Field("NotY", &SlingShot::NotY)
        .Field("NotZ", &SlingShot::NotZ);
}

// Registers the aiming components, the projectiles with their effects, and the freezing hand.
// AimController and SlimeController get the same rotation limits, yet neither inherits from the
// other here, so their crosshair keys are listed twice.
void RegisterAimed(engine::ComponentRegistry& r) {
    auto aim = r.RegisterComponent<AimController>("AimController");
    aim.Field("crosshair", &AimController::crosshair).Field("weaponTransform", &AimController::weaponTransform);
    AimLimits(aim);
    // Both this component and SlimeBall have bulletSpeed and slimeProjectile keys. They are
    // separate members, and changing one in a template leaves the other alone.
    auto slime = r.RegisterComponent<SlimeController>("SlimeController");
    slime.Field("crosshair", &SlimeController::crosshair)
        .Field("objectToHit", &SlimeController::objectToHit)
        .Field("shootPoint", &SlimeController::shootPoint)
        .Field("slimeProjectile", &SlimeController::slimeProjectile)
        .Field("bulletSpeed", &SlimeController::bulletSpeed);
    AimLimits(slime);
    r.RegisterComponent<BulletCollision>("BulletCollision")
        .Field("collider", &BulletCollision::collider)
        .Field("force", &BulletCollision::force);
    r.RegisterComponent<ProjectileEffect>("ProjectileEffect")
        .Field("projectileParticle", &ProjectileEffect::projectileParticle)
        .Field("muzzleParticle", &ProjectileEffect::muzzleParticle)
        .Field("impactParticle", &ProjectileEffect::impactParticle)
        .Field("collideOffset", &ProjectileEffect::collideOffset);
    r.RegisterComponent<SlimeBall>("SlimeBall")
        .Field("rb", &SlimeBall::rb)
        .Field("bulletSpeed", &SlimeBall::bulletSpeed)
        .Field("hitParticle", &SlimeBall::hitParticle)
        .Field("slimeProjectile", &SlimeBall::slimeProjectile);
    // The beam has no keys of its own; FreezingHand below has a laser key beside its particle and
    // layer settings.
    r.RegisterComponent<LaserBeam>("LaserBeam");
    // The allowedLayers mask uses the same name conversion and check as RaycastMask, so both are
    // written the same way in a template.
    r.RegisterComponent<FreezingHand>("FreezingHand")
        .Field("freezingParticle", &FreezingHand::freezingParticle)
        .Field("laser", &FreezingHand::laser)
        .Property("allowedLayers", &AllowedNames, &SetAllowed, &CheckMask)
        .Field("propInteractionCooldown", &FreezingHand::propInteractionCooldown);
}

}  // namespace

void RegisterWeaponsContent(engine::ComponentRegistry& registry) {
    // The key says rope, but it guards all six groups below. Reusing it for another registrar
    // would make whichever ran second return without registering anything.
    if (!registry.BeginModule("weapons.rope")) return;
    RegisterSelection(registry);
    RegisterSticks(registry);
    RegisterDrag(registry);
    RegisterPunch(registry);
    RegisterAimed(registry);
    RegisterSlingShot(registry);
}
