#pragma once
#include "common/RopeType.h"

// The rope of the stick that grabbed last: the stick writes it, a hit enabler set up without a
// rope of its own reads it. Kept down here so characters need not know the weapons.
class RopeSelection {
public:
    RopeSelection() = delete;

    static inline RopeType current = RopeType::None;
};
