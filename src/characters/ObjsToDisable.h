#pragma once
#include "platform/core/Component.h"

// A marker that content puts on objects meant to be switched off together; it does nothing.
class ObjsToDisable : public engine::Behaviour {};
