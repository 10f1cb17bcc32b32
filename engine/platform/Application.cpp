/*
 * Tracks the one live application object through its constructor and destructor, and passes
 * language lookup on to the locale code.
 */
#include "engine/platform/Application.h"

#include "engine/base/Locale.h"
#include "engine/base/Log.h"

namespace zx {
namespace {

Application* gApplication = nullptr;

} // namespace

Application::Application() {
    if (gApplication)
        ZX_LOGW("Application: a second application object replaces the first");
    gApplication = this;
}

Application::~Application() {
    // A replaced object that dies later must not clear its successor's pointer.
    if (gApplication == this)
        gApplication = nullptr;
}

Application* Application::getInstance() {
    return gApplication;
}

std::string Application::getCurrentLanguageCode() const {
    return languageFromEnvironment();
}

} // namespace zx
