/*
 * Picks the current engine's settings, or one static fallback when no engine exists.
 */
#include "platform/render/RenderContext.h"

namespace engine {

RenderContext& RenderContext::Current() {
    if (Engine* engine = Engine::TryCurrent()) return engine->GetSystem<RenderContext>();
    static RenderContext fallback;
    return fallback;
}

}  // namespace engine
