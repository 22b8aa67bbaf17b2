#pragma once
#include <functional>
#include <string>

namespace engine {

// Application-wide settings and notifications the game reads.
class Application {
public:
    using UrlOpener = std::function<bool(const std::string& url)>;

    static int targetFrameRate() { return targetFrameRate_; }
    static void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    // Opens a web address with the system's browser. The front end installs its opener (no
    // shell is involved); without one, as headless, the address is logged and nothing opens.
    // An opener that fails logs one warning.
    static void OpenURL(const std::string& url);
    static void SetUrlOpener(UrlOpener opener) { urlOpener_ = std::move(opener); }

private:
    friend class Engine;
    static inline int targetFrameRate_ = -1;
    static inline UrlOpener urlOpener_;
};

}  // namespace engine
