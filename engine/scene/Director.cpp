/*
 * Runs the game one frame at a time and holds the scene being shown. Platform code or stepSeconds
 * calls mainLoop, which moves the clock, steps the scheduler, swaps in a waiting scene, draws and
 * drains the release pool. Other methods mostly set state that the next frame reads, so a pause or
 * a scene change asked for in the middle of an update takes effect at a fixed point of the loop.
 */
#include "engine/scene/Director.h"

#include <cmath>

#include "engine/actions/ActionManager.h"
#include "engine/actions/Scheduler.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/display/Renderer.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Scene.h"

namespace zx {

Director* Director::getInstance() {
    // Never destroyed: nodes that outlive main still unregister from it.
    static Director* director = new Director();
    return director;
}

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()), actionManager_(std::make_unique<ActionManager>()),
      touchDispatcher_(std::make_unique<TouchDispatcher>()),
      keypadDispatcher_(std::make_unique<KeypadDispatcher>()) {
    // Actions advance inside the scheduler's frame, before the updates and
    // timers, so whatever game code they call schedules for the next frame.
    scheduler_->setFirstPass([actions = actionManager_.get()](float dt) { actions->update(dt); });
}

void Director::runWithScene(Scene* scene) {
    if (!scene)
        return;
    if (runningScene_) {
        replaceScene(scene);
        return;
    }
    // Set before onEnter, so a replaceScene made by the enter hooks finds a running scene and is
    // queued instead of entering at once.
    runningScene_ = scene;
    scene->onEnter();
}

void Director::replaceScene(Scene* scene) {
    if (!scene)
        return;
    if (!runningScene_) {
        runWithScene(scene);
        return;
    }
    // One slot, not a queue: a second request before the swap takes the place of the first, whose
    // scene is then never entered.
    nextScene_ = scene;
}

void Director::pause() {
    paused_ = true;
}

void Director::resume() {
    // Without this check a stray resume would cost a running game one frame of time.
    if (!paused_)
        return;
    paused_ = false;
    resumed_ = true; // no time accumulates across a pause
}

void Director::setAnimationInterval(double seconds) {
    // stepSeconds divides by the interval; NaN fails the first test, infinity the second.
    if (seconds > 0 && std::isfinite(seconds))
        animationInterval_ = seconds;
    else
        ZX_LOGW("Director: ignoring animation interval %f", seconds);
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy) {
    if (width <= 0 || height <= 0) {
        ZX_LOGW("Director: ignoring design size %f x %f", width, height);
        return;
    }
    designSize_ = {width, height};
}

void Director::setFrameSize(float width, float height) {
    if (width > 0 && height > 0)
        frameSize_ = {width, height};
}

// With the defaults (320 x 534 design, 640 x 1068 frame), window point (160, 267) gives x = 80 and
// y = 534 - 133.5 = 400.5.
Point Director::convertToGL(const Point& windowPoint) const {
    const float x = windowPoint.x * designSize_.width / frameSize_.width;
    const float y = designSize_.height - windowPoint.y * designSize_.height / frameSize_.height;
    return {x, y};
}

void Director::drawScene() {
    if (!renderer_)
        return;
    renderer_->setDesignSize(designSize_);
    renderer_->beginFrame();
    if (runningScene_)
        runningScene_->visit(*renderer_, AffineTransform::identity());
    renderer_->endFrame();
}

void Director::mainLoop(float dt) {
    Clock::advance(dt);
    if (!animating_) {
        // Nothing runs in the background, but what was released still goes.
        AutoreleasePool::instance().drain();
        return;
    }
    ++totalFrames_;
    if (!paused_) {
        const float step = resumed_ ? 0.0f : dt;
        // Cleared before the update, so that a pause and resume made inside it still gives the
        // next frame a zero step.
        resumed_ = false;
        scheduler_->update(step); // the action manager first, then updates and timers
    }
    if (nextScene_) {
        // Holds the old scene through its exit and cleanup; by then getRunningScene already gives
        // the new one.
        RefPtr<Scene> old = std::move(runningScene_);
        runningScene_ = std::move(nextScene_);
        if (old) {
            old->onExit();
            old->cleanup();
        }
        runningScene_->onEnter();
    }
    drawScene();
    AutoreleasePool::instance().drain();
}

unsigned Director::stepSeconds(double seconds) {
    unsigned frames = 0;
    const double frame = animationInterval_;
    // Count whole frames so that rounding never adds or drops one.
    const auto count = static_cast<unsigned>(std::llround(seconds / frame));
    for (; frames < count; ++frames)
        mainLoop(static_cast<float>(frame));
    return frames;
}

// The renderer stays set.
void Director::reset() {
    if (RefPtr<Scene> old = std::move(runningScene_)) {
        old->onExit();
        old->cleanup();
    }
    nextScene_ = nullptr;
    touchDispatcher_->cancelAllTouches();
    touchDispatcher_->removeAllDelegates();
    touchDispatcher_->setDispatchEvents(true);
    keypadDispatcher_->removeAllDelegates();
    actionManager_->removeAllActions();
    scheduler_->unscheduleAll();
    AutoreleasePool::instance().drain();
    paused_ = false;
    resumed_ = false;
    animating_ = true;
    displayStats_ = false;
    animationInterval_ = 1.0 / 60;
    designSize_ = {320, 534};
    frameSize_ = {640, 1068};
    contentScaleFactor_ = 1;
    totalFrames_ = 0;
}

} // namespace zx
