#pragma once

namespace engine {

// What the last frame drew, for the frame report and tests.
struct DrawStats {
    bool haveCamera = false;
    int meshes = 0;         // mesh renderers drawn
    int skinnedMeshes = 0;  // skinned renderers baked and drawn
    int lines = 0;
    int particles = 0;
    int uiGraphics = 0;      // images and texts
    int glyphBoxes = 0;      // characters drawn as boxes (no font, or no glyph for them)
    double bakeSeconds = 0;  // CPU time baking skinned meshes
};

}  // namespace engine
