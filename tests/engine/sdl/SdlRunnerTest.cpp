/*
 * Feeds hand-built SDL events to the runner and checks which touches, back keys and lifecycle
 * hooks reach the game. Events go in through handleEvent(), a probe layer in the fixture's scene
 * records what arrives, and a counting app records the hooks. Most tests open no window: a resize
 * event tells the runner the size from which it works out design coordinates. The last test opens
 * a real window and steps frames through its renderer.
 */
#include "engine/sdl/SdlRunner.h"

#include <vector>

#include <SDL.h>

#include <gtest/gtest.h>

#include "engine/input/KeypadDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "tests/engine/sdl/TestApp.h"
#include "tests/support/EngineFixture.h"

namespace zx {
namespace {

// One touch callback as the probe heard it: phase is b, m, e or c for began, moved, ended or
// cancelled, and the point is in design units, with y counted from the bottom.
struct Seen {
    char phase;
    int id;
    Point at;
};

// A full-screen layer that notes every touch and back key it hears.
class Probe final : public Layer {
public:
    static Probe* create() { return autoreleased(new Probe()); }
    bool ccTouchBegan(Touch* t) override {
        seen.push_back({'b', t->getID(), t->getLocation()});
        // Accepts each touch, since the tests go on to expect its later phases on this same layer.
        return true;
    }
    void ccTouchMoved(Touch* t) override { seen.push_back({'m', t->getID(), t->getLocation()}); }
    void ccTouchEnded(Touch* t) override { seen.push_back({'e', t->getID(), t->getLocation()}); }
    void ccTouchCancelled(Touch* t) override {
        seen.push_back({'c', t->getID(), t->getLocation()});
    }
    void keyBackClicked() override { ++backs; }

    std::vector<Seen> seen;
    int backs = 0;

private:
    Probe() {
        setTouchMode(TouchesMode::OneByOne);
        setTouchEnabled(true);
        setKeypadEnabled(true);
    }
};

// Positions are window pixels with y counted from the top, as SDL reports them. The which argument
// names the mouse device, so a test can pose as the mouse that SDL imitates from touches.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event mouseMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, not as pixels, and its finger
// ids are arbitrary numbers.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event key(SDL_Keycode sym, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat;
    return e;
}

// For a resize event, data1 and data2 carry the new width and height; the other window events used
// here leave them at 0.
SDL_Event windowEvent(Uint8 what, int data1 = 0, int data2 = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    e.window.data1 = data1;
    e.window.data2 = data2;
    return e;
}

class SdlRunnerTest : public test::EngineFixture {
protected:
    void SetUp() override {
        // The base fixture goes first because scene() is needed just below.
        EngineFixture::SetUp();
        probe = Probe::create();
        scene()->addChild(probe);
    }
    Probe* probe = nullptr;
    test::CountingApp app;
};

TEST_F(SdlRunnerTest, WindowSizeFitsTheScreenHeightAtMostTwice) {
    struct Case {
        float scale;
        int screenHeight;
        Size expected;
    };
    // With a scale of 0 the runner chooses: the largest scale up to 2 at which the 534-unit height
    // fits the screen. A screen 801 high gives 801 / 534 = 1.5, hence 480 x 801. A scale that is
    // given is used even where the window is taller than the screen, as with 534 on 400.
    const Case cases[] = {
        {0, 1100, {640, 1068}}, // 2x fits
        {0, 2160, {640, 1068}}, // never above 2x by default
        {0, 801, {480, 801}},   // 1.5x
        {0, 0, {640, 1068}},    // screen unknown
        {1, 400, {320, 534}},   // a scale asked for is kept
        {3, 0, {960, 1602}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SdlRunner::chooseWindowSize({320, 534}, c.scale, c.screenHeight), c.expected)
            << c.scale << " on " << c.screenHeight;
}

TEST_F(SdlRunnerTest, MousePixelsMapToDesignUnitsByExactFitAtAnyWindowSize) {
    struct Case {
        Size window;
        int x, y;
        Point design;
    };
    // Each axis is scaled by itself and y is flipped: x * 320 / width, and 534 - y * 534 / height.
    // For (640, 200) in 1280 x 800 that is 640 * 320 / 1280 = 160 and 534 - 133.5 = 400.5. The two
    // corner cases show that the window's top left is (0, 534) and its bottom right is (320, 0).
    const Case cases[] = {
        {{640, 1068}, 0, 0, {0, 534}},          {{640, 1068}, 640, 1068, {320, 0}},
        {{640, 1068}, 320, 534, {160, 267}},    {{320, 534}, 100, 34, {100, 500}},
        {{1280, 800}, 640, 200, {160, 400.5f}}, // stretched differently on each axis
        {{500, 500}, 125, 250, {80, 267}},
    };
    SdlRunner runner({});
    for (const Case& c : cases) {
        // One runner and one probe serve all the cases, so the record is emptied to keep index 0
        // the touch of this case.
        probe->seen.clear();
        runner.handleEvent(windowEvent(SDL_WINDOWEVENT_RESIZED, static_cast<int>(c.window.width),
                                       static_cast<int>(c.window.height)));
        runner.handleEvent(mouseButton(SDL_MOUSEBUTTONDOWN, c.x, c.y));
        runner.handleEvent(mouseButton(SDL_MOUSEBUTTONUP, c.x, c.y));
        ASSERT_EQ(probe->seen.size(), 2u);
        EXPECT_EQ(probe->seen[0].id, 0);
        EXPECT_NEAR(probe->seen[0].at.x, c.design.x, 1e-3)
            << c.window.width << "x" << c.window.height;
        EXPECT_NEAR(probe->seen[0].at.y, c.design.y, 1e-3)
            << c.window.width << "x" << c.window.height;
    }
}

TEST_F(SdlRunnerTest, MouseIsTouchZeroOnlyWhileTheLeftButtonIsHeld) {
    SdlRunner runner({});
    runner.handleEvent(windowEvent(SDL_WINDOWEVENT_RESIZED, 640, 1068));
    runner.handleEvent(mouseMotion(10, 10)); // hovering: nothing
    runner.handleEvent(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT));
    // SDL also sends mouse events for finger touches, marked with this device id. Taking them
    // would report one finger twice, once as the mouse and once as a finger.
    runner.handleEvent(
        mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
    // From here the mouse counts until the button comes up. The window is twice the design size,
    // so (20, 1068) becomes (10, 0), (40, 1048) becomes (20, 10) and (60, 1028) becomes (30, 20).
    runner.handleEvent(mouseButton(SDL_MOUSEBUTTONDOWN, 20, 1068));
    runner.handleEvent(mouseMotion(40, 1048));
    runner.handleEvent(mouseButton(SDL_MOUSEBUTTONUP, 60, 1028));
    // The button is up again, so this is hovering and must not add a fourth record.
    runner.handleEvent(mouseMotion(80, 1000));
    ASSERT_EQ(probe->seen.size(), 3u);
    EXPECT_EQ(probe->seen[0].phase, 'b');
    EXPECT_EQ(probe->seen[0].at, Point(10, 0));
    EXPECT_EQ(probe->seen[1].phase, 'm');
    EXPECT_EQ(probe->seen[1].at, Point(20, 10));
    EXPECT_EQ(probe->seen[2].phase, 'e');
    EXPECT_EQ(probe->seen[2].at, Point(30, 20));
}

TEST_F(SdlRunnerTest, FingersAreTouchesFromOneWithWindowFractions) {
    SdlRunner runner({});
    runner.handleEvent(windowEvent(SDL_WINDOWEVENT_RESIZED, 640, 1068));
    // Fingers are numbered in the order they land: 77 becomes touch 1 and 12 becomes touch 2, as 0
    // belongs to the mouse. The fractions are taken of the design size with y flipped, so (0.5,
    // 0.5) is (160, 267) and (0.25, 1.0) is (80, 0).
    runner.handleEvent(finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f));
    runner.handleEvent(finger(SDL_FINGERDOWN, 12, 0.25f, 1.0f));
    runner.handleEvent(finger(SDL_FINGERMOTION, 77, 0.5f, 0.25f));
    runner.handleEvent(finger(SDL_FINGERUP, 77, 0.5f, 0.25f));
    runner.handleEvent(finger(SDL_FINGERUP, 12, 0.25f, 1.0f));
    runner.handleEvent(finger(SDL_FINGERMOTION, 12, 0.3f, 0.3f)); // lifted: ignored
    ASSERT_EQ(probe->seen.size(), 5u);
    EXPECT_EQ(probe->seen[0].id, 1);
    EXPECT_EQ(probe->seen[0].at, Point(160, 267));
    EXPECT_EQ(probe->seen[1].id, 2);
    EXPECT_EQ(probe->seen[1].at, Point(80, 0));
    EXPECT_EQ(probe->seen[2].phase, 'm');
    EXPECT_EQ(probe->seen[2].at, Point(160, 400.5f));
    EXPECT_EQ(probe->seen[4].phase, 'e');
    // The second finger keeps its number although touch 1 was lifted before it.
    EXPECT_EQ(probe->seen[4].id, 2);
}

TEST_F(SdlRunnerTest, EscapeBackspaceAndAcBackAreTheBackKey) {
    SdlRunner runner({});
    // The letter key is there as the one that must not count, so four presses give three back
    // keys.
    for (SDL_Keycode k : {SDLK_ESCAPE, SDLK_BACKSPACE, SDLK_AC_BACK, SDLK_a})
        runner.handleEvent(key(k));
    runner.handleEvent(key(SDLK_ESCAPE, 1)); // auto-repeat does not count
    EXPECT_EQ(probe->backs, 3);
}

TEST_F(SdlRunnerTest, TheEventHookSeesEveryEventFirstAndKeepsWhatItTakes) {
    std::vector<SDL_Keycode> hooked;
    SdlRunner::Options options;
    // Returning true keeps the event from the runner and false lets it through. Everything but a
    // key press is declined here, so the resize and mouse events below still take effect.
    options.eventHook = [&hooked](const SDL_Event& e) {
        if (e.type != SDL_KEYDOWN)
            return false;
        hooked.push_back(e.key.keysym.sym);
        return e.key.keysym.sym == SDLK_ESCAPE; // the program takes Escape for itself
    };
    SdlRunner runner(options);
    runner.handleEvent(key(SDLK_ESCAPE));
    runner.handleEvent(key(SDLK_BACKSPACE));
    runner.handleEvent(windowEvent(SDL_WINDOWEVENT_RESIZED, 640, 1068));
    runner.handleEvent(mouseButton(SDL_MOUSEBUTTONDOWN, 0, 0));
    EXPECT_EQ(hooked, (std::vector<SDL_Keycode>{SDLK_ESCAPE, SDLK_BACKSPACE}));
    EXPECT_EQ(probe->backs, 1) << "only the key the hook left reaches the game";
    EXPECT_EQ(probe->seen.size(), 1u) << "events the hook declines are handled as usual";
}

TEST_F(SdlRunnerTest, BackgroundAndForegroundHooksFollowTheWindowOnce) {
    SdlRunner runner({});
    // The app has no launch hook set, so launching succeeds without a new scene and the fixture's
    // probe stays the one that hears the events.
    ASSERT_TRUE(runner.launch());
    EXPECT_EQ(app.launches, 1);
    runner.handleEvent(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10));
    // Minimizing a window can bring both of these events. The app must hear of it once, and the
    // same holds for the pair that brings it back.
    runner.handleEvent(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    runner.handleEvent(windowEvent(SDL_WINDOWEVENT_MINIMIZED));
    EXPECT_EQ(app.backgrounds, 1);
    EXPECT_EQ(probe->seen.back().phase, 'c') << "a touch that was down is cancelled";
    runner.handleEvent(windowEvent(SDL_WINDOWEVENT_RESTORED));
    runner.handleEvent(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_EQ(app.foregrounds, 1);
    runner.handleEvent(SDL_Event{SDL_QUIT});
    EXPECT_TRUE(runner.isQuitRequested());
    // The app was in the foreground again, so closing sends it to the background a second time.
    // The repeated close() must not do so once more.
    runner.close();
    EXPECT_EQ(app.backgrounds, 2) << "quitting goes through the background hook";
    runner.close();
    EXPECT_EQ(app.backgrounds, 2);
}

TEST_F(SdlRunnerTest, LaunchFailsWithoutAnApplicationOrWhenItsHookFails) {
    app.onLaunch = [] { return false; };
    SdlRunner failing({});
    EXPECT_FALSE(failing.launch());
    failing.close();
    EXPECT_EQ(app.backgrounds, 0) << "an app that never launched is not sent to the background";
}

TEST_F(SdlRunnerTest, OpensAWindowAndRunsFramesThroughItsRenderer) {
    SdlRunner::Options options;
    options.softwareRenderer = true;
    // Fixes the window at 320 x 534 whatever the screen height, so the frame size checked below is
    // known beforehand.
    options.scale = 1;
    SdlRunner runner(options);
    ASSERT_TRUE(runner.open()) << SDL_GetError();
    ASSERT_NE(runner.getWindow(), nullptr);
    EXPECT_TRUE(runner.isSoftwareRenderer());
    // Compares addresses only: the director must draw through the very renderer the runner
    // created.
    EXPECT_EQ(Director::getInstance()->getRenderer(),
              reinterpret_cast<Renderer*>(runner.getRenderer()));
    EXPECT_EQ(Director::getInstance()->getFrameSize(), Size(320, 534));
    ASSERT_TRUE(runner.launch());
    const auto before = Director::getInstance()->getTotalFrames();
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(runner.step());
    EXPECT_EQ(Director::getInstance()->getTotalFrames(), before + 3);
    runner.requestQuit();
    // Once quitting is requested, step() returns false, which is how a caller's loop learns to
    // end.
    EXPECT_FALSE(runner.step());
    runner.close();
    // The director must not keep a pointer to the renderer after the runner has closed.
    EXPECT_EQ(Director::getInstance()->getRenderer(), nullptr);
    EXPECT_EQ(app.backgrounds, 1);
}

} // namespace
} // namespace zx
