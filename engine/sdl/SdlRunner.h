#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include <SDL.h>

#include "engine/base/Types.h"

namespace zx {

class SdlRenderer;

// Runs the engine in a desktop window: opens it, launches the application
// (Application::getInstance()->applicationDidFinishLaunching()), then steps
// the director at its animation interval with the measured dt (at most 0.1 s)
// until the window is closed.
//
// Input: the mouse is touch 0 while its left button is held; fingers are
// touches 1, 2, ...; window pixels map to design units by exact fit (each
// axis stretched on its own, origin bottom left). Escape, Backspace and AC
// Back are the back key. Minimising or losing focus calls the application's
// background hook (and cancels the touches that are down), restoring or
// regaining focus the foreground hook; closing calls the background hook
// before the loop ends. Stopping the animation in the background is the
// application's business.
class SdlRunner final {
public:
    struct Options {
        std::string title = "Zumbrelix";
        // Window pixels per design unit; 0 fits the screen height, at most 2.
        float scale = 0;
        // Ask for SDL's software renderer (also used when no accelerated one
        // can be made).
        bool softwareRenderer = false;
        bool vsync = true;
        // Ends after this much game time (0: when the window is closed).
        double seconds = 0;
        // Sees every event before the runner; true keeps it from the runner
        // (the program's own keys).
        std::function<bool(const SDL_Event&)> eventHook;
    };

    explicit SdlRunner(Options options);
    ~SdlRunner();
    SdlRunner(const SdlRunner&) = delete;
    SdlRunner& operator=(const SdlRunner&) = delete;

    // open, launch, loop until quit, close. 0 on a normal end, 1 when the
    // window or the application could not start.
    int run();

    // The pieces of run, for programs that drive the loop themselves.
    bool open();
    bool launch();
    // Handles waiting events and runs one frame; false once quit was asked.
    bool step();
    // The background hook (once) and the window closes.
    void close();
    void requestQuit() { quitRequested_ = true; }
    bool isQuitRequested() const { return quitRequested_; }

    // One SDL event, as the loop handles it (tests feed synthetic ones).
    void handleEvent(const SDL_Event& event);
    // The application's background / foreground hooks (each only on a
    // change), as minimising and restoring the window call them.
    void enterBackground();
    void enterForeground();
    bool isInBackground() const { return inBackground_; }
    double getGameTime() const { return gameTime_; }

    SDL_Window* getWindow() const { return window_; }
    SdlRenderer* getRenderer() const { return renderer_.get(); }
    bool isSoftwareRenderer() const { return software_; }

    // The window size for a design size at a scale; scale 0 picks the
    // largest scale up to 2 that fits the usable screen height.
    static Size chooseWindowSize(Size design, float scale, int usableScreenHeight);

private:
    bool createRenderer();
    void syncFrameSize();
    Point toDesign(float windowX, float windowY) const;
    int touchIdForFinger(SDL_FingerID finger);

    Options options_;
    bool sdlStarted_ = false;
    SDL_Window* window_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
    bool software_ = false;
    bool launched_ = false;
    bool closed_ = false;
    bool quitRequested_ = false;
    bool inBackground_ = false;
    bool mouseDown_ = false;
    std::map<SDL_FingerID, int> fingers_;
    int nextFingerId_ = 1;
    Uint64 lastCounter_ = 0;
    double gameTime_ = 0;
};

} // namespace zx
