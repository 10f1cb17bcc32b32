#pragma once

#include <memory>

#include "engine/base/Types.h"

namespace zx {

class HeadlessRenderer;
class Renderer;

// Runs the engine without a window, on the virtual clock, as fast as the CPU
// allows: every frame is exactly the director's animation interval, so a run
// is the same every time. Tests and the autoplay bot drive it: launch, then
// frames or seconds of game time, with touches (in design units) and the
// back key injected between frames.
class HeadlessRunner final {
public:
    struct Options {
        // The virtual clock starts here; negative: at the real time now.
        double startTime = -1;
        // The pretend window, for the director's frame size.
        Size frameSize{640, 1068};
    };

    HeadlessRunner();
    explicit HeadlessRunner(Options options);
    ~HeadlessRunner();
    HeadlessRunner(const HeadlessRunner&) = delete;
    HeadlessRunner& operator=(const HeadlessRunner&) = delete;

    // Switches to the virtual clock and calls the application's launch hook;
    // false when there is no application or it did not launch.
    bool launch();
    bool isLaunched() const { return launched_; }

    // --- time ------------------------------------------------------------------------
    void stepFrame();
    void runFrames(unsigned frames);
    // Frames of the animation interval until this much game time has passed
    // (whole frames, rounded); returns the number of frames run.
    unsigned runSeconds(double seconds);
    double getGameTime() const { return gameTime_; }
    unsigned long long getFrameCount() const { return frames_; }

    // --- input (between frames) ------------------------------------------------------
    void touchDown(int id, Point location);
    void touchMove(int id, Point location);
    void touchUp(int id, Point location);
    void touchCancel(int id);
    // Down and up at one point (touch 0), with no frame between.
    void tap(Point location);
    void backKey();

    // --- lifecycle -------------------------------------------------------------------
    // The application's background / foreground hooks (each only on a change).
    void enterBackground();
    void enterForeground();
    bool isInBackground() const { return inBackground_; }
    // The background hook unless already in the background, then the run is
    // over (later frames do nothing).
    void finish();
    bool isFinished() const { return finished_; }

    // Frames are drawn through this renderer (default: one that draws
    // nothing); borrowed, null restores the default. A SurfaceRenderer here
    // gives screenshots.
    void setRenderer(Renderer* renderer);
    Renderer* getRenderer() const { return renderer_; }

private:
    Options options_;
    std::unique_ptr<HeadlessRenderer> headless_;
    Renderer* renderer_ = nullptr;
    bool launched_ = false;
    bool inBackground_ = false;
    bool finished_ = false;
    double gameTime_ = 0;
    unsigned long long frames_ = 0;
};

} // namespace zx
