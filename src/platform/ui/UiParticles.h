#pragma once
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/math/Vec2.h"
#include "platform/ui/Graphic.h"

namespace engine {

class RectNode;

// A burst of small glyphs that flies from a screen point to a target rect, the way won or spent
// coins fly to or from a counter. Each particle springs out from the origin, then is drawn in to
// the target's centre (read every frame, so a moving target is followed). The front end draws
// each particle as `glyph` of the icon font in the graphic's colour; the burst takes no pointer
// hits. Advances with game time; a burst played again starts over from the new origin.
class UiParticles : public Graphic {
public:
    static constexpr float kBurstShare = 0.3f;  // of the flight spent springing out

    UiParticles();

    int count() const { return count_; }
    void SetCount(int count);  // 1..64, else one error and no change
    float duration() const { return duration_; }
    void SetDuration(float seconds);          // above 0, else one error and no change
    float spread() const { return spread_; }  // canvas units the burst springs out
    void SetSpread(float units) { spread_ = units; }
    int size() const { return size_; }  // glyph size in canvas units
    void SetSize(int units) { size_ = units > 0 ? units : size_; }
    const std::string& glyph() const { return glyph_; }  // UTF-8, one icon-font character
    void SetGlyph(std::string glyph) { glyph_ = std::move(glyph); }

    RectNode* target() const { return target_.get(); }  // where the particles are drawn to
    void SetTarget(RectNode* target) { target_ = target; }
    Vec2 origin() const { return origin_; }  // screen pixels
    void SetOrigin(Vec2 screenPoint) { origin_ = screenPoint; }

    void Play();
    bool isPlaying() const { return age_ >= 0 && age_ < duration_; }
    // Where the particles are now, screen pixels; empty when not playing.
    std::vector<Vec2> Positions() const;
    float PixelSize() const;  // the glyph size in screen pixels

    void Update() override;

private:
    Vec2 TargetPoint() const;

    int count_ = 10;
    float duration_ = 1.5f;
    float spread_ = 90;
    int size_ = 36;
    std::string glyph_ = "\xee\x89\xa3";  // U+E263, a coin
    Ref<RectNode> target_;
    Vec2 origin_;
    float age_ = -1;
    std::vector<Vec2> directions_;
};

}  // namespace engine
