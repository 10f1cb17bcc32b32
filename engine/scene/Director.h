#pragma once

#include <memory>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace zx {

class ActionManager;
class KeypadDispatcher;
class Renderer;
class Scene;
class Scheduler;
class TouchDispatcher;

// How the design area maps to the window. Exact fit stretches each axis on its
// own (no letterbox, no cropping), which is what the game asks for.
enum class ResolutionPolicy { ExactFit };

// The scene manager: the running scene, the frame step, pause and resume, the
// design resolution and the engine's scheduler and action manager. One frame
// (mainLoop):
//  1. unless paused: the scheduler runs the action manager, the per-frame
//     updates, then the timers (the first frame after a resume has dt 0);
//  2. a scene asked for by replaceScene becomes the running one (the old one
//     exits, is cleaned up and released);
//  3. the running scene is drawn (when a renderer is set);
//  4. the deferred-release pool drains.
// The virtual wall clock, when in use, advances by each frame's dt, paused or
// not. While the animation is stopped (app in the background) frames do
// nothing.
class Director final {
public:
    static Director* getInstance();

    // The first scene runs at once (enter hooks called).
    void runWithScene(Scene* scene);
    // Switches at the end of the next frame's update.
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return runningScene_.get(); }
    Scene* getNextScene() const { return nextScene_.get(); }

    void pause();
    void resume();
    bool isPaused() const { return paused_; }

    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }

    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return animationInterval_; }

    void setDisplayStats(bool on) { displayStats_ = on; }
    bool isDisplayStats() const { return displayStats_; }

    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    // The design size (320 x 534 for the game).
    Size getWinSize() const { return designSize_; }
    Size getVisibleSize() const { return designSize_; }
    Point getVisibleOrigin() const { return {}; }
    // The window's drawable size in pixels.
    void setFrameSize(float width, float height);
    Size getFrameSize() const { return frameSize_; }
    // Window pixels (origin top left) to design units (origin bottom left).
    Point convertToGL(const Point& windowPoint) const;
    // Pixels of art per design unit (2.0: pictures are drawn at twice the size).
    void setContentScaleFactor(float factor) { contentScaleFactor_ = factor; }
    float getContentScaleFactor() const { return contentScaleFactor_; }

    Scheduler* getScheduler() const { return scheduler_.get(); }
    ActionManager* getActionManager() const { return actionManager_.get(); }
    // Input reaches the game through these, between frames, paused or not.
    TouchDispatcher* getTouchDispatcher() const { return touchDispatcher_.get(); }
    KeypadDispatcher* getKeypadDispatcher() const { return keypadDispatcher_.get(); }

    // Null draws nothing (headless runs).
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    Renderer* getRenderer() const { return renderer_; }
    // Draws the running scene through the renderer now (also used to capture a
    // picture of the screen).
    void drawScene();

    // One frame of dt seconds.
    void mainLoop(float dt);
    // Headless stepping: frames of the animation interval until `seconds` of
    // game time have passed. Returns the number of frames run.
    unsigned stepSeconds(double seconds);
    unsigned long long getTotalFrames() const { return totalFrames_; }

    // Drops the running scene, every timer and action, drains the pool and
    // restores the defaults; tests call it between cases.
    void reset();

private:
    Director();

    RefPtr<Scene> runningScene_;
    RefPtr<Scene> nextScene_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actionManager_;
    std::unique_ptr<TouchDispatcher> touchDispatcher_;
    std::unique_ptr<KeypadDispatcher> keypadDispatcher_;
    Renderer* renderer_ = nullptr;
    bool paused_ = false;
    bool resumed_ = false;
    bool animating_ = true;
    bool displayStats_ = false;
    double animationInterval_ = 1.0 / 60;
    Size designSize_{320, 534};
    Size frameSize_{640, 1068};
    float contentScaleFactor_ = 1;
    unsigned long long totalFrames_ = 0;
};

} // namespace zx
