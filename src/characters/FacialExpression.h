#pragma once
#include <cstdint>

#include "platform/core/EnumNames.h"

// A face a character can pull. Content names them, so values are never renumbered.
enum class FacialExpression : int32_t {
    None = 0,
    Angry = 1,
    Sad = 2,
    Cry = 3,
    Laugh = 4,
    Shock = 5,
    Afraid = 6,
};

ENGINE_ENUM_NAMES(FacialExpression, {FacialExpression::None, "None"}, {FacialExpression::Angry, "Angry"},
                  {FacialExpression::Sad, "Sad"}, {FacialExpression::Cry, "Cry"}, {FacialExpression::Laugh, "Laugh"},
                  {FacialExpression::Shock, "Shock"}, {FacialExpression::Afraid, "Afraid"});
