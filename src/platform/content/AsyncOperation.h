#pragma once

namespace engine {

// A scene load in progress: `isDone` turns true at the end of the frame that switched scenes.
class AsyncOperation {
public:
    bool isDone() const { return done_; }
    float progress() const { return progress_; }  // 0 when asked, 0.9 once read, 1 when switched

    void SetProgress(float value) { progress_ = value; }
    void Finish() {
        progress_ = 1;
        done_ = true;
    }

private:
    bool done_ = false;
    float progress_ = 0;
};

}  // namespace engine
