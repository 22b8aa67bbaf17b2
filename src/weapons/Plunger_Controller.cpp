/*
 * Adds the placing and turning of a head object to the base stick's deploy, update and retract
 * calls.
 */
#include "weapons/Plunger_Controller.h"

void Plunger_Controller::Update() {
    if (plungerObject && ropeEnd) plungerObject->transform().SetPosition(ropeEnd->position());
}

void Plunger_Controller::DeployStick(engine::Vec3 end) {
    StretchyStick::DeployStick(end);
    FaceHead(end);
}

void Plunger_Controller::UpdateEndPoint(engine::Vec3 end) {
    StretchyStick::UpdateEndPoint(end);
    // Reads the base's stored end point, not the argument, so the head faces along what the stick
    // actually holds.
    FaceHead(_endPoint);
}

void Plunger_Controller::RetractStick(float delay) {
    if (plungerObject) plungerObject->transform().SetLocalPosition(plungerPosition);
    StretchyStick::RetractStick(delay);
}

void Plunger_Controller::FaceHead(engine::Vec3 end) {
    if (plungerObject) plungerObject->transform().SetRotation(AimFrom(end));
}
