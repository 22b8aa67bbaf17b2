#pragma once
#include "platform/content/NodeRef.h"

namespace engine {

// One source of a LookAtConstraint as content writes it (record "ConstraintSource"): the object
// to look at, by path in the template, and its weight.
struct LookAtSource {
    NodeRef sourceTransform;
    float weight = 1.0f;
};

}  // namespace engine
