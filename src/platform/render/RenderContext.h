#pragma once
#include <memory>

#include "platform/core/Engine.h"
#include "platform/math/Color.h"
#include "platform/render/Material.h"

namespace engine {

// Per-engine drawing settings behind the static Screen and RenderSettings shorthands, so a
// fresh engine (a test, a new run) starts from the defaults.
class RenderContext : public EngineSystem {
public:
    RenderContext() = default;
    explicit RenderContext(Engine&) {}

    // The running engine's context; without an engine, one shared fallback.
    static RenderContext& Current();

    int screenWidth = 720;    // pixels
    int screenHeight = 1280;  // pixels
    std::shared_ptr<Material> skybox;
    Color ambientLight{0.4f, 0.4f, 0.45f, 1.0f};
};

}  // namespace engine
