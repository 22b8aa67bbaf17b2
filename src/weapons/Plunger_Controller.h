#pragma once
#include "platform/content/NodeRef.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec3.h"
#include "weapons/StretchyStick.h"

// A stretchy stick with a plunger head on its far end: the head rides the stick's end every
// frame, faces back along the stick, and goes home when the stick is put away.
class Plunger_Controller : public StretchyStick {
public:
    engine::Ref<engine::GameObject> plungerObject;  // the head
    engine::NodeRef ropeEnd;                        // the stick's far end, which the head follows
    engine::Vec3 plungerPosition;                   // the head's local rest position, authored

    void Update() override;
    void DeployStick(engine::Vec3 end) override;
    // Turns the head even while the stick is in (toward the last end point).
    void UpdateEndPoint(engine::Vec3 end) override;
    void RetractStick(float delay) override;

private:
    void FaceHead(engine::Vec3 end);
};
