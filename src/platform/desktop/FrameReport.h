#pragma once
#include <string>
#include <vector>

namespace engine {

// Frame times of a run: each frame's wall time (start to next start) and the parts spent in
// the engine's Tick and in drawing (GL calls until the GL has finished the frame), with the
// part of drawing that baked skinned meshes on the CPU.
class FrameReport {
public:
    void Add(double frameSeconds, double tickSeconds, double drawSeconds, double bakeSeconds = 0);
    int frames() const { return static_cast<int>(frame_.size()); }

    double MedianFrameMs() const { return Median(frame_) * 1000.0; }
    double MedianTickMs() const { return Median(tick_) * 1000.0; }
    double MedianDrawMs() const { return Median(draw_) * 1000.0; }
    double MedianBakeMs() const { return Median(bake_) * 1000.0; }
    double DrawShare() const;                                      // total drawing time over total frame time, 0..1
    std::string Summary(int width, int height, bool vsync) const;  // one line for logs and notes

    static double Median(std::vector<double> values);

private:
    std::vector<double> frame_, tick_, draw_, bake_;
};

}  // namespace engine
