/*
 * Collects four timings per frame in parallel vectors and reduces them, when asked, to medians and
 * a draw share for one log line. Nothing is cached, so each query works through all the samples
 * again.
 */
#include "platform/desktop/FrameReport.h"

#include <algorithm>
#include <cstdio>
#include <numeric>

namespace engine {

void FrameReport::Add(double frameSeconds, double tickSeconds, double drawSeconds, double bakeSeconds) {
    bake_.push_back(bakeSeconds);
    frame_.push_back(frameSeconds);
    tick_.push_back(tickSeconds);
    draw_.push_back(drawSeconds);
}

// Takes its own copy because nth_element reorders it. For an even count the lower middle value is
// the largest in front of mid: {4, 1, 3, 2} gives upper 3, lower 2 and median 2.5. No samples give
// 0.
double FrameReport::Median(std::vector<double> values) {
    if (values.empty()) return 0;
    const size_t mid = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(mid), values.end());
    if (values.size() % 2) return values[mid];
    const double upper = values[mid];
    const double lower = *std::max_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(mid));
    return (lower + upper) / 2;
}

// A ratio of sums, so long frames weigh more than in the medians; a zero total gives 0 rather than
// a division by zero.
double FrameReport::DrawShare() const {
    const double total = std::accumulate(frame_.begin(), frame_.end(), 0.0);
    return total > 0 ? std::accumulate(draw_.begin(), draw_.end(), 0.0) / total : 0;
}

std::string FrameReport::Summary(int width, int height, bool vsync) const {
    char line[256];
    std::snprintf(line, sizeof line,
                  "Frame report: %d frames at %d x %d, vsync %s: median frame %.2f ms (%.1f fps), "
                  "median tick %.2f ms, median draw %.2f ms (skin bake %.3f ms), drawing %.0f%% of frame time",
                  frames(), width, height, vsync ? "on" : "off", MedianFrameMs(),
                  MedianFrameMs() > 0 ? 1000.0 / MedianFrameMs() : 0.0, MedianTickMs(), MedianDrawMs(), MedianBakeMs(),
                  DrawShare() * 100.0);
    return line;
}

}  // namespace engine
