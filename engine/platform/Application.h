#pragma once

#include <string>

namespace zx {

// The application base: the game derives its one application object from it,
// and the program that runs the engine calls the three hooks: once after
// launch, and each time the app leaves or returns to the foreground.
// getInstance() finds the one live application.
class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // In this order in the virtual table, as the game expects.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    // Null when no application object exists.
    static Application* getInstance();

    // The user's language as a two-letter lower-case code ("ko", "en"), from
    // LANGUAGE, LC_ALL, LC_MESSAGES, then LANG; "en" when none names one.
    std::string getCurrentLanguageCode() const;
};

} // namespace zx
