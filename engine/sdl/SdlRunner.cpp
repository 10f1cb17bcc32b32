/*
 * Turns SDL's events and real time into director frames and touches for one desktop window. open
 * creates the window and its renderer, launch starts the application, step handles the waiting
 * events and then runs one frame, and close undoes it all; run chains them. Events pass through
 * handleEvent, which changes quit, background and touch state that step and close read later. The
 * mouse and finger bookkeeping is dropped on entering the background, so releases that arrive
 * afterwards match no touch.
 */
#include "engine/sdl/SdlRunner.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/display/SdlRenderer.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/Application.h"
#include "engine/scene/Director.h"

namespace zx {
namespace {

// Longest step the game is given, in seconds: after a stall it loses time instead of jumping
// ahead.
constexpr double kMaxFrameDt = 0.1;
// Finger ids count from 1, so the mouse never shares an id with a finger.
constexpr int kMouseTouchId = 0;

TouchDispatcher& touches() {
    return *Director::getInstance()->getTouchDispatcher();
}

} // namespace

SdlRunner::SdlRunner(Options options) : options_(std::move(options)) {}

SdlRunner::~SdlRunner() {
    close();
}

// A positive scale is used as given, even if the window outgrows the screen. Otherwise the scale
// starts at 2 and shrinks to fit: a 400x600 design with 900 usable pixels of height would need
// 1200, so the scale becomes 1.5 and the window 600x900. A usable height of 0 means unknown and
// leaves the scale at 2. Only the height is fitted, and each side is at least 1 pixel.
Size SdlRunner::chooseWindowSize(Size design, float scale, int usableScreenHeight) {
    if (scale <= 0) {
        scale = 2;
        if (usableScreenHeight > 0 && design.height * scale > usableScreenHeight)
            scale = usableScreenHeight / design.height;
    }
    return {std::max(1.0f, std::round(design.width * scale)),
            std::max(1.0f, std::round(design.height * scale))};
}

int SdlRunner::run() {
    // A failed open can leave SDL started; the destructor's close then shuts it down.
    if (!open())
        return 1;
    if (!launch()) {
        // launched_ is still false here, so close tears the window down without calling the
        // background hook.
        close();
        return 1;
    }
    while (step()) {
    }
    close();
    return 0;
}

bool SdlRunner::open() {
    if (window_)
        return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        ZX_LOGE("SdlRunner: cannot start SDL video: %s", SDL_GetError());
        return false;
    }
    // Tells close that SDL has to be shut down, even when the window or renderer fails below.
    sdlStarted_ = true;
    SDL_Rect usable{};
    const int usableHeight = SDL_GetDisplayUsableBounds(0, &usable) == 0 ? usable.h : 0;
    const Size size =
        chooseWindowSize(Director::getInstance()->getWinSize(), options_.scale, usableHeight);
    window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, static_cast<int>(size.width),
                               static_cast<int>(size.height), SDL_WINDOW_RESIZABLE);
    if (!window_) {
        ZX_LOGE("SdlRunner: cannot open a window: %s", SDL_GetError());
        return false;
    }
    if (!createRenderer()) {
        // A window kept here would make the next open return true without a renderer.
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        return false;
    }
    syncFrameSize();
    Director::getInstance()->setRenderer(renderer_.get());
    // Lets close work again for a window opened after an earlier close.
    closed_ = false;
    ZX_LOGI("SdlRunner: window %dx%d, %s renderer", static_cast<int>(size.width),
            static_cast<int>(size.height), software_ ? "software" : "accelerated");
    return true;
}

bool SdlRunner::createRenderer() {
    SDL_Renderer* sdl = nullptr;
    if (!options_.softwareRenderer) {
        Uint32 flags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
        if (options_.vsync)
            flags |= SDL_RENDERER_PRESENTVSYNC;
        sdl = SDL_CreateRenderer(window_, -1, flags);
        if (!sdl)
            ZX_LOGW("SdlRunner: no accelerated renderer (%s); using the software one",
                    SDL_GetError());
    }
    if (!sdl) {
        // Software all the way: without this SDL would put the window's
        // surface on an OpenGL texture behind the software renderer's back.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        sdl = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
        // Recorded here rather than copied from the options, because a failed accelerated renderer
        // also ends up on this path.
        software_ = true;
    }
    if (!sdl) {
        ZX_LOGE("SdlRunner: cannot make a renderer: %s", SDL_GetError());
        return false;
    }
    renderer_ = std::make_unique<SdlRenderer>(sdl, true, true);
    return true;
}

bool SdlRunner::launch() {
    if (launched_)
        return true;
    Application* app = Application::getInstance();
    if (!app) {
        ZX_LOGE("SdlRunner: no application to launch");
        return false;
    }
    if (!app->applicationDidFinishLaunching()) {
        ZX_LOGE("SdlRunner: the application did not launch");
        return false;
    }
    launched_ = true;
    // Frame time is measured from here, so the application's loading time does not count towards
    // the first frame.
    lastCounter_ = SDL_GetPerformanceCounter();
    return true;
}

// One turn of the loop. A quit found among the events ends it before a frame is run; a quit asked
// for during the frame, or the time limit, ends it after that frame.
bool SdlRunner::step() {
    Director* director = Director::getInstance();
    SDL_Event event;
    // The wait lasts at most 100 ms and takes one event; the loop below drains the rest. It is
    // skipped once a quit was asked, so that leaving is not delayed.
    if (!director->isAnimating() && !quitRequested_) {
        // In the background: wait for the window to come back instead of spinning.
        if (SDL_WaitEventTimeout(&event, 100))
            handleEvent(event);
    }
    while (SDL_PollEvent(&event))
        handleEvent(event);
    if (quitRequested_)
        return false;

    const Uint64 start = SDL_GetPerformanceCounter();
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    // A 16 ms gap is passed on as 0.016, a 3 s stall as 0.1. gameTime_ adds up these capped
    // values, so options_.seconds is measured in game time and can take longer on a real clock.
    const double dt = std::min(kMaxFrameDt, (start - lastCounter_) / freq);
    lastCounter_ = start;

    // The director draws (beginFrame, the scene, endFrame: a window presents).
    director->mainLoop(static_cast<float>(dt));
    gameTime_ += dt;
    if (options_.seconds > 0 && gameTime_ >= options_.seconds)
        quitRequested_ = true;

    // Keep to the animation interval when vsync does not (or runs faster).
    const double spent = (SDL_GetPerformanceCounter() - start) / freq;
    // With an interval of 1/60 s and 5 ms spent, about 11.7 ms remain and the delay is cut to 11
    // whole milliseconds. A remainder of 1 ms or less is not slept at all. When vsync has already
    // held the frame for the full interval, wait is zero or negative.
    const double wait = director->getAnimationInterval() - spent;
    if (wait > 0.001)
        SDL_Delay(static_cast<Uint32>(wait * 1000));
    return !quitRequested_;
}

// Runs once per open, so the destructor may call it again after run. The order matters: the hook
// runs while the window and renderer still exist, the director lets go of the renderer before it
// is freed, the renderer goes before its window, and SDL itself stops last.
void SdlRunner::close() {
    if (closed_)
        return;
    closed_ = true;
    // If the runner is in the background, enterBackground has already dealt with the hook, so it
    // is not called a second time.
    if (launched_ && !inBackground_) {
        // Closing the window is the last chance to save.
        if (Application* app = Application::getInstance())
            app->applicationDidEnterBackground();
    }
    touches().cancelAllTouches();
    launched_ = false;
    if (Director::getInstance()->getRenderer() == renderer_.get())
        Director::getInstance()->setRenderer(nullptr);
    renderer_.reset();
    if (window_)
        SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (sdlStarted_)
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
    sdlStarted_ = false;
}

void SdlRunner::syncFrameSize() {
    if (!window_)
        return;
    int w = 0, h = 0;
    // Mouse events come in window coordinates, so the frame is measured in them.
    SDL_GetWindowSize(window_, &w, &h);
    Director::getInstance()->setFrameSize(static_cast<float>(w), static_cast<float>(h));
}

Point SdlRunner::toDesign(float windowX, float windowY) const {
    return Director::getInstance()->convertToGL({windowX, windowY});
}

// Gives a finger a small id on its first use and the same one until it lifts. Ids are not reused
// while others are down: with fingers 1 and 2 down, lifting 1 and touching again gives 3. Once the
// last finger lifts, counting restarts at 1.
int SdlRunner::touchIdForFinger(SDL_FingerID finger) {
    auto it = fingers_.find(finger);
    if (it != fingers_.end())
        return it->second;
    const int id = nextFingerId_++;
    fingers_[finger] = id;
    return id;
}

void SdlRunner::enterBackground() {
    if (inBackground_)
        return;
    // Minimising can send both a minimised and a focus-lost event; the flag makes the second one
    // do nothing.
    inBackground_ = true;
    // Forgotten together with the cancelled touches, so that a button or finger released later
    // does not end a touch that is already gone.
    mouseDown_ = false;
    fingers_.clear();
    touches().cancelAllTouches();
    if (launched_)
        if (Application* app = Application::getInstance())
            app->applicationDidEnterBackground();
}

void SdlRunner::enterForeground() {
    if (!inBackground_)
        return;
    inBackground_ = false;
    // The time spent away is not a frame.
    lastCounter_ = SDL_GetPerformanceCounter();
    if (launched_)
        if (Application* app = Application::getInstance())
            app->applicationWillEnterForeground();
}

void SdlRunner::handleEvent(const SDL_Event& event) {
    // Comes before everything else, so a hook that returns true can hold back even SDL_QUIT or a
    // focus change.
    if (options_.eventHook && options_.eventHook(event))
        return;
    const Size frame = Director::getInstance()->getFrameSize();
    switch (event.type) {
    case SDL_QUIT:
        quitRequested_ = true;
        break;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            // With no window, as when events are fed in by hand, the size is taken from the event
            // itself.
            if (window_)
                syncFrameSize();
            else
                Director::getInstance()->setFrameSize(static_cast<float>(event.window.data1),
                                                      static_cast<float>(event.window.data2));
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
            enterBackground();
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            enterForeground();
            break;
        default:
            break;
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
        // Touches reach us as finger events; SDL's mouse copies of them are skipped.
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
            break;
        mouseDown_ = true;
        touches().beginTouch(kMouseTouchId, toDesign(static_cast<float>(event.button.x),
                                                     static_cast<float>(event.button.y)));
        break;
    case SDL_MOUSEMOTION:
        // Motion without a held left button is hovering, which has no touch to move.
        if (event.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_)
            break;
        touches().moveTouch(kMouseTouchId, toDesign(static_cast<float>(event.motion.x),
                                                    static_cast<float>(event.motion.y)));
        break;
    case SDL_MOUSEBUTTONUP:
        // A release counts only if its press began a touch here; the press may have been taken by
        // the hook or cancelled by going into the background.
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT ||
            !mouseDown_)
            break;
        mouseDown_ = false;
        touches().endTouch(kMouseTouchId, toDesign(static_cast<float>(event.button.x),
                                                   static_cast<float>(event.button.y)));
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // Finger positions are fractions of the window.
        const Point at = toDesign(event.tfinger.x * frame.width, event.tfinger.y * frame.height);
        if (event.type == SDL_FINGERDOWN) {
            touches().beginTouch(touchIdForFinger(event.tfinger.fingerId), at);
        } else {
            // Looked up without adding: a finger whose press was never seen, or was cancelled in
            // the background, is ignored instead of getting a new id.
            auto it = fingers_.find(event.tfinger.fingerId);
            if (it == fingers_.end())
                break;
            if (event.type == SDL_FINGERMOTION) {
                touches().moveTouch(it->second, at);
            } else {
                // The id is read from the map entry, so the touch ends before the entry is erased.
                touches().endTouch(it->second, at);
                fingers_.erase(it);
            }
        }
        if (fingers_.empty())
            nextFingerId_ = 1;
        break;
    }
    case SDL_KEYDOWN:
        // Holding a key sends repeated key-down events; only the first counts, so one long press
        // of Escape goes back once.
        if (event.key.repeat)
            break;
        switch (event.key.keysym.sym) {
        case SDLK_ESCAPE:
        case SDLK_BACKSPACE:
        case SDLK_AC_BACK:
            Director::getInstance()->getKeypadDispatcher()->dispatchKeyBack();
            break;
        case SDLK_MENU:
            Director::getInstance()->getKeypadDispatcher()->dispatchKeyMenu();
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
}

} // namespace zx
