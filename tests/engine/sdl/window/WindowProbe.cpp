// A small window program for the window test under Xvfb: it opens the SDL
// runner's window with a scene of coloured quads and writes each touch it
// receives (in design units), the back key and the lifecycle hooks to stdout,
// one line each, so the test can drive it with xdotool and read what arrived.
//
// Usage: zx_window_probe [TITLE [SECONDS]]   (SECONDS bounds the run: 60)

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/display/Renderer.h"
#include "engine/input/Touch.h"
#include "engine/platform/Application.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/sdl/SdlRunner.h"

namespace zx {
namespace {

SdlRunner* gRunner = nullptr;

void sayTouch(const char* phase, const Touch* t) {
    std::printf("touch %s %d %.1f %.1f\n", phase, t->getID(), t->getLocation().x,
                t->getLocation().y);
    std::fflush(stdout);
}

// A plain rectangle of one colour.
class Quad final : public Node {
public:
    static Quad* create(Rect r, Color4B c) { return autoreleased(new Quad(r, c)); }
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override {
        renderer.fillRect(Rect(0, 0, getContentSize().width, getContentSize().height), nodeToWorld,
                          colour_);
    }

private:
    Quad(Rect r, Color4B c) : colour_(c) {
        setPosition(r.origin);
        setContentSize(r.size);
    }
    Color4B colour_;
};

class ProbeLayer final : public Layer {
public:
    static ProbeLayer* create() { return autoreleased(new ProbeLayer()); }
    bool ccTouchBegan(Touch* t) override {
        sayTouch("began", t);
        return true;
    }
    void ccTouchMoved(Touch* t) override { sayTouch("moved", t); }
    void ccTouchEnded(Touch* t) override { sayTouch("ended", t); }
    void ccTouchCancelled(Touch* t) override { sayTouch("cancelled", t); }
    void keyBackClicked() override {
        std::printf("back\n");
        std::fflush(stdout);
        if (gRunner)
            gRunner->requestQuit();
    }
    void update(float) override {
        if (++frames_ == 3) {
            const Size f = Director::getInstance()->getFrameSize();
            std::printf("ready %dx%d\n", static_cast<int>(f.width), static_cast<int>(f.height));
            std::fflush(stdout);
        }
    }

private:
    ProbeLayer() {
        setTouchMode(TouchesMode::OneByOne);
        setTouchEnabled(true);
        setKeypadEnabled(true);
        scheduleUpdate();
    }
    int frames_ = 0;
};

class ProbeApp final : public Application {
public:
    bool applicationDidFinishLaunching() override {
        Scene* scene = Scene::create();
        // Dark blue everywhere, a red square around (100, 384), a green band at the bottom.
        scene->addChild(Quad::create({0, 0, 320, 534}, {20, 40, 160, 255}));
        scene->addChild(Quad::create({70, 354, 60, 60}, {230, 30, 30, 255}));
        scene->addChild(Quad::create({0, 0, 320, 40}, {30, 200, 60, 255}));
        scene->addChild(ProbeLayer::create());
        Director::getInstance()->runWithScene(scene);
        std::printf("launched\n");
        std::fflush(stdout);
        return true;
    }
    void applicationDidEnterBackground() override {
        std::printf("background\n");
        std::fflush(stdout);
    }
    void applicationWillEnterForeground() override {
        std::printf("foreground\n");
        std::fflush(stdout);
    }
};

} // namespace
} // namespace zx

int main(int argc, char** argv) {
    zx::ProbeApp app;
    zx::SdlRunner::Options options;
    options.title = argc > 1 ? argv[1] : "zx-window-probe";
    options.seconds = argc > 2 ? std::atof(argv[2]) : 60;
    options.scale = 2;
    zx::SdlRunner runner(options);
    zx::gRunner = &runner;
    const int code = runner.run();
    zx::gRunner = nullptr;
    std::printf("exit %d\n", code);
    std::fflush(stdout);
    return code;
}
