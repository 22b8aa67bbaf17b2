#pragma once
#include <string>

namespace engine {

// A call an animator state makes when its time passes `time` (seconds into the state; every
// cycle of a looping clip). `functionName` names an operation of a component on the
// animator's object; the parameters travel with it.
struct AnimationEvent {
    float time = 0;
    std::string functionName;
    std::string stringParameter;
    float floatParameter = 0;
    int intParameter = 0;
};

}  // namespace engine
