#pragma once
#include "platform/core/Component.h"

// A level asked for by name on the command line (a designer's or a tool's run) is played at
// once: this closes the run's first screen, the chapter panel, on the first frame, which starts
// the level, then removes itself.
class LevelRequest : public engine::Behaviour {
public:
    void Update() override;
};
