#pragma once
#include <string_view>

#include "audio/ClipType.h"

namespace engine {
class Component;
}

// What the props share: the collider several of them need on their own object, and their sounds.
class PropSupport {
public:
    PropSupport() = delete;

    // One error line when the prop's object has no collider (the template is incomplete).
    static void RequireCollider(const engine::Component& prop, std::string_view kind);
    // The clip once at volume 1 through the scene's sound manager. A scene without one (tools,
    // bare test scenes) leaves the props silent rather than logging at every knock.
    static void PlaySound(ClipType clip);
};
