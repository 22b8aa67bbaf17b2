#pragma once
#include <string>

#include "game/LevelName.h"

// Authoring aid behind levelcheck: whether a listed level's template loads and can be finished
// by the rig: a path of at least two points ending in a Finish point, one Stop point per stage,
// and at least one character in every stage (listed, or spawned from records). The template is
// built once in the current world to read what the game would read.
class LevelTemplateCheck {
public:
    struct Verdict {
        bool ok = false;
        std::string line;  // "Level1: ok (...)" or "Level1: cannot be finished: ..."
    };

    static Verdict Check(LevelName level);
};
