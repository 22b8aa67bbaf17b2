#pragma once
#include <cstdint>

#include "platform/core/EnumNames.h"

namespace engine {

// How RagdollDismemberment takes a bone off.
enum class DismemberMode : int32_t {
    // The joint to the parent is cut: the bone and every bone that hangs on it become a loose,
    // limp piece that physics alone moves, and the body shows it where it lands.
    Disconnect = 0,
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::DismemberMode, {engine::DismemberMode::Disconnect, "Disconnect"});
