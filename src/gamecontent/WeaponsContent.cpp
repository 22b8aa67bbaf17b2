#include "gamecontent/WeaponsContent.h"

#include <string>
#include <vector>

#include "platform/content/ComponentRegistry.h"
#include "platform/physics/LayerMask.h"
#include "weapons/DragController_Mesh.h"
#include "weapons/Plunger_Controller.h"
#include "weapons/RopeData.h"
#include "weapons/StretchyStick.h"
#include "weapons/WeaponsData.h"
#include "weapons/WeaponsManager.h"

namespace {

using engine::LayerMask;

// Masks are written as the names of their layers, which is what a designer reads.
std::vector<std::string> MaskNames(const DragController_Mesh& drag) {
    std::vector<std::string> names;
    for (int layer = 0; layer < LayerMask::kLayerCount; ++layer)
        if (LayerMask::Contains(drag.RaycastMask, layer)) names.push_back(LayerMask::LayerToName(layer));
    return names;
}

void SetMask(DragController_Mesh& drag, const std::vector<std::string>& names) {
    int mask = 0;
    for (const std::string& name : names) mask |= LayerMask::Bit(LayerMask::NameToLayer(name));
    drag.RaycastMask = mask;
}

std::string CheckMask(const std::vector<std::string>& names) {
    for (const std::string& name : names)
        if (LayerMask::NameToLayer(name) < 0) return "no layer is named \"" + name + "\"";
    return "";
}

void RegisterSelection(engine::ComponentRegistry& r) {
    r.RegisterRecord<WeaponsData>("WeaponsData")
        .Field("weaponType", &WeaponsData::weaponType)
        .Field("objectsToEnable", &WeaponsData::objectsToEnable);
    r.RegisterComponent<WeaponsManager>("WeaponsManager").Field("weaponsData", &WeaponsManager::weaponsData);
}

void RegisterSticks(engine::ComponentRegistry& r) {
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
    r.RegisterComponent<Plunger_Controller>("Plunger_Controller")
        .Inherit<StretchyStick>()
        .Field("plungerObject", &Plunger_Controller::plungerObject)
        .Field("ropeEnd", &Plunger_Controller::ropeEnd)
        .Field("plungerPosition", &Plunger_Controller::plungerPosition);
}

void RegisterDrag(engine::ComponentRegistry& r) {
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
}

}  // namespace

void RegisterWeaponsContent(engine::ComponentRegistry& registry) {
    if (!registry.BeginModule("weapons.rope")) return;
    RegisterSelection(registry);
    RegisterSticks(registry);
    RegisterDrag(registry);
}
