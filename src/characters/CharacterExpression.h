#pragma once
#include <cstdint>

#include "characters/FacialExpression.h"

// Which blend shape of a face mesh shows one expression.
struct CharacterExpression {
    FacialExpression expression = FacialExpression::None;
    int32_t index = 0;  // blend-shape index on the face mesh
};
