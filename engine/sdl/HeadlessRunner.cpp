/*
 * Advances the director frame by frame with no window and feeds it touches, the back key and
 * background changes by direct calls. launch installs the virtual clock, frame size and renderer
 * before the application's hook runs; after that each stepFrame is one mainLoop call of exactly
 * one animation interval, and runFrames and runSeconds are loops over it. Input goes straight to
 * the director's dispatchers. finish sets the flag that turns later frames and background changes
 * into no-ops.
 */
#include "engine/sdl/HeadlessRunner.h"

#include <cmath>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/display/HeadlessRenderer.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/Application.h"
#include "engine/scene/Director.h"

namespace zx {
namespace {

TouchDispatcher& touches() {
    return *Director::getInstance()->getTouchDispatcher();
}

} // namespace

HeadlessRunner::HeadlessRunner() : HeadlessRunner(Options()) {}

// renderer_ is initialised from headless_, so headless_ must stay declared before it in the class.
HeadlessRunner::HeadlessRunner(Options options)
    : options_(options), headless_(std::make_unique<HeadlessRenderer>(options.frameSize)),
      renderer_(headless_.get()) {
    // Nothing reads what the default renderer would count: its frames are
    // the scene's walk alone.
    headless_->setCounting(false);
}

HeadlessRunner::~HeadlessRunner() {
    // The director holds a plain pointer, which would dangle once headless_ is destroyed. A
    // renderer that someone else has installed since is left in place.
    Director* director = Director::getInstance();
    if (director->getRenderer() == renderer_)
        director->setRenderer(nullptr);
}

bool HeadlessRunner::launch() {
    if (launched_)
        return true;
    const double start = options_.startTime >= 0 ? options_.startTime : Clock::now();
    // A clock that is already virtual is moved only for an explicit start time; with a negative
    // one it keeps its present time.
    if (!Clock::isVirtual())
        Clock::useVirtual(start);
    else if (options_.startTime >= 0)
        Clock::set(start);
    Director* director = Director::getInstance();
    director->setFrameSize(options_.frameSize.width, options_.frameSize.height);
    director->setRenderer(renderer_);
    Application* app = Application::getInstance();
    if (!app) {
        ZX_LOGE("HeadlessRunner: no application to launch");
        return false;
    }
    if (!app->applicationDidFinishLaunching()) {
        ZX_LOGE("HeadlessRunner: the application did not launch");
        return false;
    }
    launched_ = true;
    return true;
}

void HeadlessRunner::setRenderer(Renderer* renderer) {
    Director* director = Director::getInstance();
    // Compared before renderer_ changes, while it still names the old renderer. Before launch a
    // new renderer is only remembered, unless the old one is already in use.
    const bool current = director->getRenderer() == renderer_;
    renderer_ = renderer ? renderer : headless_.get();
    if (current || launched_)
        director->setRenderer(renderer_);
}

void HeadlessRunner::stepFrame() {
    if (finished_)
        return;
    Director* director = Director::getInstance();
    const double dt = director->getAnimationInterval();
    // The director draws (beginFrame, the scene, endFrame: a window presents).
    director->mainLoop(static_cast<float>(dt));
    gameTime_ += dt;
    ++frames_;
}

void HeadlessRunner::runFrames(unsigned frames) {
    for (unsigned i = 0; i < frames && !finished_; ++i)
        stepFrame();
}

unsigned HeadlessRunner::runSeconds(double seconds) {
    // Written as a negation so that NaN is turned away along with zero and negative times.
    if (!(seconds > 0))
        return 0;
    // Read once, so the count is fixed even if a frame changes the interval. At 1/60 s, 0.5 s
    // gives 30 frames, 0.02 s (1.2 frames) gives 1 and 0.005 s (0.3) gives none.
    const double interval = Director::getInstance()->getAnimationInterval();
    // Whole frames, so that rounding never adds or drops one.
    const auto count = static_cast<unsigned>(std::llround(seconds / interval));
    unsigned run = 0;
    for (; run < count && !finished_; ++run)
        stepFrame();
    return run;
}

void HeadlessRunner::touchDown(int id, Point location) {
    touches().beginTouch(id, location);
}

void HeadlessRunner::touchMove(int id, Point location) {
    touches().moveTouch(id, location);
}

void HeadlessRunner::touchUp(int id, Point location) {
    touches().endTouch(id, location);
}

void HeadlessRunner::touchCancel(int id) {
    touches().cancelTouch(id);
}

void HeadlessRunner::tap(Point location) {
    touchDown(0, location);
    touchUp(0, location);
}

void HeadlessRunner::backKey() {
    Director::getInstance()->getKeypadDispatcher()->dispatchKeyBack();
}

void HeadlessRunner::enterBackground() {
    if (inBackground_ || finished_)
        return;
    // Set before the hook, so a nested call from it returns at once.
    inBackground_ = true;
    touches().cancelAllTouches();
    if (launched_)
        if (Application* app = Application::getInstance())
            app->applicationDidEnterBackground();
}

void HeadlessRunner::enterForeground() {
    if (!inBackground_ || finished_)
        return;
    inBackground_ = false;
    if (launched_)
        if (Application* app = Application::getInstance())
            app->applicationWillEnterForeground();
}

void HeadlessRunner::finish() {
    if (finished_)
        return;
    // Must come before finished_ is set, since enterBackground does nothing on a finished run.
    enterBackground();
    finished_ = true;
}

} // namespace zx
