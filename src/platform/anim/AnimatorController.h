#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationEvent.h"

namespace engine {

class PoseLibrary;

// A state plays one motion: a clip or a pose of the pose library, by name.
struct AnimatorState {
    std::string name;
    std::string motion;
    float speed = 1.0f;
    std::vector<AnimationEvent> events;
};

// A layer holds its own current state. Layer 0 poses every bone; an upper layer turns only the
// bones its motions turn, mixed over the layers below by its weight (0 to 1).
struct AnimatorLayer {
    std::string name;
    float defaultWeight = 1.0f;
    std::string defaultState;  // entered when the animator starts; "" stays empty
    std::vector<AnimatorState> states;

    int FindState(std::string_view stateName) const;  // -1 when absent
};

// The states and layers an Animator runs, as content writes them.
struct AnimatorController {
    std::string name;
    std::vector<AnimatorLayer> layers;

    int GetLayerIndex(std::string_view layerName) const;  // -1 when absent

    // Unique layer and state names, default states that exist, motions the library has, event
    // names and times. Logs one error per problem naming `source`; true when usable.
    bool Validate(const PoseLibrary& library, std::string_view source) const;
};

}  // namespace engine
