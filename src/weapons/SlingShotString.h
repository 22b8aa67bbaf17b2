#pragma once
#include "platform/content/NodeRef.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class LineRenderer;
}

// The slingshot's band: a line from the left fork through the pouch to the right fork.
class SlingShotString : public engine::Behaviour {
public:
    engine::NodeRef LeftPoint, RightPoint, CenterPoint;  // CenterPoint: the loaded stone, or the rest point
    engine::Ref<engine::LineRenderer> slingshotString;   // on this object, taken before the first frame

    void Start() override;
    void Update() override;
};
