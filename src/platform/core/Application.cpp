/*
 * Hands a web address to the installed opener, or logs it when none is installed, so callers need
 * no check.
 */
#include "platform/core/Application.h"

#include "platform/core/Log.h"

namespace engine {

void Application::OpenURL(const std::string& url) {
    if (!urlOpener_) {
        Log::Info("Application: no browser here; the address to open is " + url);
        return;
    }
    if (!urlOpener_(url)) Log::Warning("Application: the browser did not open " + url);
}

}  // namespace engine
