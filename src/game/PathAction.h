#pragma once
#include <cstdint>

#include "game/Stage.h"
#include "platform/core/Component.h"
#include "platform/core/EnumNames.h"

// What the rail mover does on reaching a path point; a point without a PathAction is a plain
// waypoint.
enum class PathActions : int32_t {
    Jump = 0,    // jump to the next point
    Stop = 1,    // wait there until the stage is clear
    Finish = 2,  // the level is complete
};

ENGINE_ENUM_NAMES(PathActions, {PathActions::Jump, "Jump"}, {PathActions::Stop, "Stop"},
                  {PathActions::Finish, "Finish"});

// A path point's action. A stop of an authored level carries its stage, copied there by the
// level's "SetStages" command.
class PathAction : public engine::Behaviour {
public:
    PathActions action = PathActions::Jump;
    Stage stage;
};
