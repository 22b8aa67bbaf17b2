#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/RectFrame.h"

namespace engine {

// A layer of UI drawn over the 3D view (screen-space overlay, the only mode). A root canvas
// covers the running engine's Screen (platform/render); a canvas nested under another is laid out like any node and
// draws with its parent's order unless it overrides sorting. Higher sortingOrder draws, and takes pointer hits, on top.
// Pointer hits need a GraphicRaycaster on the canvas that owns the graphic.
class Canvas : public Behaviour {
public:
    // Effective order: a root's own, a nested canvas's own when it overrides sorting, else its
    // parent canvas's.
    int sortingOrder() const;
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    bool overrideSorting() const { return overrideSorting_; }
    void SetOverrideSorting(bool value) { overrideSorting_ = value; }

    // Screen pixels per canvas unit: a CanvasScaler on a root canvas decides it; without one it is
    // the canvas's own value (1 unless set); nested canvases use their root's.
    float scaleFactor() const;
    void SetScaleFactor(float factor);  // must be positive; else one error and no change

    bool isRootCanvas() const { return parentCanvas() == nullptr; }
    Canvas* parentCanvas() const;  // the nearest canvas above this one's object
    const Canvas* rootCanvas() const;
    RectFrame RootFrame() const;  // the screen in this canvas's units (meaningful for a root)

    // Enabled canvases of a world, in the order they were enabled.
    static std::vector<Canvas*> EnabledIn(const World& world);

    void OnEnable() override;
    void OnDisable() override;

private:
    int sortingOrder_ = 0;
    bool overrideSorting_ = false;
    float scaleFactor_ = 1;
    static inline std::vector<Canvas*> enabled_;
};

}  // namespace engine
