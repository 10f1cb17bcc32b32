/*
 * Runs an application through the windowless runner and checks what comes out: frames counted,
 * game time passed, taps and back keys received, lifecycle hooks called. The fixture switches to
 * virtual time and resets the director, then gives the app a launch hook that builds a scene with
 * one button and one back-key listener. Each test launches before it asks for frames or injects
 * input, and the results are read from counters in the fixture and the app.
 */
#include "engine/sdl/HeadlessRunner.h"

#include <gtest/gtest.h>

#include "engine/base/Clock.h"
#include "engine/display/Renderer.h"
#include "engine/input/Menu.h"
#include "engine/input/MenuItemSprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "tests/engine/sdl/TestApp.h"

namespace zx {
namespace {

// The runner owns the launch here, so no fixture scene: the app builds its own.
class HeadlessRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Clock::useVirtual(1'000.0);
        Director::getInstance()->reset();
        app.onLaunch = [this] {
            Scene* scene = Scene::create();
            Node* picture = Node::create();
            picture->setContentSize({100, 50});
            MenuItem* button =
                MenuItemSprite::create(picture, nullptr, nullptr, [this](Ref*) { ++taps; });
            // The 100 x 50 picture is centred here, so the button spans x 110 to 210 and y 75 to
            // 125; the touch test picks its points by that.
            button->setPosition(160, 100);
            Menu* menu = Menu::create(button);
            menu->setPosition(0, 0);
            scene->addChild(menu);
            struct Back : Layer {
                int* count = nullptr;
                void keyBackClicked() override { ++*count; }
            };
            Back* back = autoreleased(new Back());
            back->count = &backs;
            back->setKeypadEnabled(true);
            scene->addChild(back);
            Director::getInstance()->runWithScene(scene);
            return true;
        };
    }
    void TearDown() override {
        // The scene's callbacks point into this fixture, so the director is reset while the
        // fixture's members still exist.
        Director::getInstance()->reset();
        Clock::useReal();
    }

    test::CountingApp app;
    int taps = 0;
    int backs = 0;
};

TEST_F(HeadlessRunnerTest, LaunchesOnTheVirtualClockAndRunsWholeFramesOfGameTime) {
    HeadlessRunner::Options options;
    options.startTime = 5'000;
    HeadlessRunner runner(options);
    ASSERT_TRUE(runner.launch());
    EXPECT_EQ(app.launches, 1);
    EXPECT_TRUE(Clock::isVirtual());
    // 2.5 s at 60 frames a second is 150 frames. The clock ends at 5,002.5 because the run starts
    // from options.startTime, not from the 1,000 set in SetUp.
    EXPECT_EQ(runner.runSeconds(2.5), 150u);
    EXPECT_NEAR(Clock::now(), 5'002.5, 1e-6);
    EXPECT_NEAR(runner.getGameTime(), 2.5, 1e-9);
    EXPECT_EQ(runner.getFrameCount(), 150u);
}

TEST_F(HeadlessRunnerTest, InjectedTapsAndTheBackKeyReachTheScene) {
    HeadlessRunner runner;
    ASSERT_TRUE(runner.launch());
    runner.runFrames(2);
    runner.tap({160, 100});
    runner.tap({160, 200}); // beside the button
    // Goes down and comes up at different points, both inside the button, so it counts as the
    // second tap.
    runner.touchDown(3, {120, 90});
    runner.stepFrame();
    runner.touchMove(3, {200, 110});
    runner.touchUp(3, {200, 110});
    runner.backKey();
    EXPECT_EQ(taps, 2);
    EXPECT_EQ(backs, 1);
}

TEST_F(HeadlessRunnerTest, FinishGoesThroughTheBackgroundHookOnceAndStopsTheRun) {
    HeadlessRunner runner;
    ASSERT_TRUE(runner.launch());
    runner.enterBackground();
    runner.enterBackground();
    runner.enterForeground();
    EXPECT_EQ(app.backgrounds, 1);
    EXPECT_EQ(app.foregrounds, 1);
    runner.finish();
    // The app was back in the foreground, so finishing sends it to the background a second time;
    // finishing again adds nothing.
    EXPECT_EQ(app.backgrounds, 2);
    EXPECT_EQ(runner.runSeconds(1), 0u);
    runner.finish();
    EXPECT_EQ(app.backgrounds, 2);
}

TEST_F(HeadlessRunnerTest, LaunchFailsWhenTheApplicationDoesNot) {
    app.onLaunch = [] { return false; };
    HeadlessRunner runner;
    EXPECT_FALSE(runner.launch());
    EXPECT_FALSE(runner.isLaunched());
}

TEST_F(HeadlessRunnerTest, FramesAreDrawnThroughTheChosenRenderer) {
    class Counting final : public Renderer {
    public:
        void beginFrame() override { ++begun; }
        void endFrame() override { ++ended; }
        void drawQuad(Texture2D*, const Quad&, BlendMode) override {}
        void pushClip(const Rect&) override {}
        void popClip() override {}
        Size getTargetPixelSize() const override { return {320, 534}; }
        int begun = 0, ended = 0;
    } counting;
    HeadlessRunner runner;
    ASSERT_TRUE(runner.launch());
    runner.setRenderer(&counting);
    runner.runFrames(4);
    // The renderer is a local of this test, so it is taken out before it goes out of scope. The
    // fifth frame must leave both its counts at 4.
    runner.setRenderer(nullptr);
    runner.runFrames(1);
    EXPECT_EQ(counting.begun, 4);
    EXPECT_EQ(counting.ended, 4);
    EXPECT_NE(Director::getInstance()->getRenderer(), &counting);
}

} // namespace
} // namespace zx
