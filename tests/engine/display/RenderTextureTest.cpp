/*
 * Checks that off-screen drawing puts the scene, or a single node, at the expected pixels, and
 * that saving follows the extension of the file name. The setup places a red and a blue sprite in
 * the fixture's scene; the tests draw that scene by several routes and mostly hand the resulting
 * surface to one shared check. Node positions are in design units with y upwards, while the
 * full-size surfaces hold two pixels per unit with row 0 at the top. A surface that is loaded or
 * returned here belongs to the test, which frees it.
 */
#include "engine/display/RenderTexture.h"

#include "engine/display/SdlRenderer.h"
#include "engine/display/Sprite.h"
#include "tests/engine/display/DisplayFixture.h"

namespace zx::test {
namespace {

// Converting to RGBA32 puts the bytes in the order r, g, b, a whatever format the surface came in.
// Rows are stepped by pitch, which may be larger than four bytes times the width.
Color4B pixelOf(SDL_Surface* s, int x, int y) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    const auto* p = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
    const Color4B c{p[0], p[1], p[2], p[3]};
    SDL_FreeSurface(rgba);
    return c;
}

class RenderTextures : public DisplayFixture {
protected:
    void SetUp() override {
        DisplayFixture::SetUp();
        writeSolidPng("red.png", 40, 40, {255, 0, 0, 255});
        writeSolidPng("blue.png", 40, 40, {0, 0, 255, 255});
        Sprite* red = Sprite::create("red.png");
        red->setPosition(160, 267);
        scene()->addChild(red);
        Sprite* blue = Sprite::create("blue.png");
        blue->setPosition(40, 40);
        scene()->addChild(blue);
    }

    // Pixels at the red sprite, the blue sprite and an empty corner.
    void expectScene(SDL_Surface* s, int tol, bool transparentCorner) {
        // A failed ASSERT leaves only this helper, so the calling test goes on to its
        // SDL_FreeSurface, which accepts null.
        ASSERT_NE(s, nullptr);
        ASSERT_EQ(s->w, 640);
        ASSERT_EQ(s->h, 1068);
        EXPECT_TRUE(near(pixelOf(s, 320, 534), {255, 0, 0, 255}, tol));
        // The blue sprite stands at (40, 40) in design units: column 2 * 40 = 80, and row 1068 -
        // 80 = 988 because rows count from the top.
        EXPECT_TRUE(near(pixelOf(s, 80, 1068 - 80), {0, 0, 255, 255}, tol));
        if (transparentCorner) {
            EXPECT_EQ(pixelOf(s, 600, 20).a, 0);
        } else {
            EXPECT_TRUE(near(pixelOf(s, 600, 20), {0, 0, 0, 255}, tol));
        }
    }
};

TEST_F(RenderTextures, HeadlessSceneIsSavedAsJpegAndPngByExtension) {
    RenderTexture* rt = RenderTexture::create(320, 534);
    ASSERT_NE(rt, nullptr);
    EXPECT_EQ(rt->getPixelsWide(), 640);
    EXPECT_EQ(rt->getPixelsHigh(), 1068);
    rt->renderScene();
    ASSERT_TRUE(rt->saveToFile("shot.jpg"));
    ASSERT_TRUE(rt->saveToFile("shot.png"));
    const std::string writable = FileUtils::getInstance()->getWritablePath();
    EXPECT_EQ(RenderTexture::pathForSaving("shot.jpg"), writable + "shot.jpg");

    SDL_Surface* jpeg = IMG_Load((writable + "shot.jpg").c_str());
    // JPEG is lossy, hence the tolerance of 40, and it stores no alpha, so the empty corner has to
    // come back as opaque black. The PNG below must match exactly and keep the corner transparent.
    expectScene(jpeg, 40, false);
    std::uint8_t head[3] = {};
    std::ifstream(writable + "shot.jpg", std::ios::binary).read(reinterpret_cast<char*>(head), 3);
    EXPECT_EQ(head[0], 0xFF); // a JPEG, not a PNG under another name
    EXPECT_EQ(head[1], 0xD8);
    SDL_FreeSurface(jpeg);

    SDL_Surface* png = IMG_Load((writable + "shot.png").c_str());
    expectScene(png, 0, true);
    SDL_FreeSurface(png);
}

TEST_F(RenderTextures, AScreenshotIsTheRunningSceneAtTheDesignSize) {
    ASSERT_TRUE(RenderTexture::saveScreenshot("screen.png"));
    SDL_Surface* png =
        IMG_Load((FileUtils::getInstance()->getWritablePath() + "screen.png").c_str());
    expectScene(png, 0, true);
    SDL_FreeSurface(png);
}

TEST_F(RenderTextures, ANodeIsDrawnWhereItStandsOnScreen) {
    Node* parent = Node::create();
    parent->setPosition(100, 100);
    scene()->addChild(parent);
    Sprite* child = Sprite::create("blue.png");
    child->setAnchorPoint({0, 0});
    parent->addChild(child);
    RenderTexture* rt = RenderTexture::create(320, 534);
    rt->renderNode(child);
    SDL_Surface* s = rt->newSurface();
    // The child's own position is left unset, so only its parent's (100, 100) can bring it here.
    // With its anchor at the bottom left it extends up and right from there and covers (110, 110),
    // which is pixel (220, 848).
    EXPECT_TRUE(near(pixelOf(s, 2 * 110, 1068 - 2 * 110), {0, 0, 255, 255}, 0));
    // Only that node: the scene's red sprite is not in the picture.
    EXPECT_EQ(pixelOf(s, 320, 534).a, 0);
    SDL_FreeSurface(s);
    Texture2D* t = rt->newTexture("capture");
    ASSERT_NE(t, nullptr);
    // The texture reports its size in design units, not as the 640 by 1068 pixels behind it.
    EXPECT_EQ(t->getContentSize(), Size(320, 534));
}

TEST_F(RenderTextures, SavingFailsCleanlyWhereNothingCanBeWritten) {
    RenderTexture* rt = RenderTexture::create(32, 32);
    rt->renderScene();
    EXPECT_FALSE(rt->saveToFile(""));
    EXPECT_FALSE(rt->saveToFile("/nonexistent-folder/shot.png"));
    EXPECT_TRUE(loggedContaining("cannot write \"/nonexistent-folder/shot.png\""));
    EXPECT_EQ(RenderTexture::create(0, 10), nullptr);
}

TEST_F(RenderTextures, InTheWindowTheSceneIsDrawnIntoATargetTexture) {
    // The dummy driver's window draws through the software renderer and
    // loads no GL libraries (whose unloaded allocations the leak checker
    // would report).
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << "the dummy video driver: " << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("rt", 0, 0, 200, 300, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    SDL_Renderer* sdl =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    ASSERT_NE(sdl, nullptr) << SDL_GetError();
    {
        // The inner scope ends the wrapper and the test's hold on the render texture before
        // SDL_DestroyRenderer takes away the SDL renderer they draw with.
        SdlRenderer renderer(sdl);
        Director::getInstance()->setRenderer(&renderer);
        frame();
        RefPtr<RenderTexture> rt = RenderTexture::create(320, 534);
        ASSERT_NE(rt, nullptr);
        rt->renderScene();
        SDL_Surface* s = rt->newSurface();
        expectScene(s, 0, true);
        SDL_FreeSurface(s);
        EXPECT_TRUE(rt->saveToFile("window.png"));
        // The window still draws at its own size afterwards.
        frame();
        EXPECT_EQ(renderer.getTargetPixelSize(), Size(200, 300));
        // The Director was given the address of a local object, so it must let go before the scope
        // ends.
        Director::getInstance()->setRenderer(nullptr);
    }
    SDL_DestroyRenderer(sdl);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // The override outranks even the environment variable, so it is reset to keep later tests in
    // this process from inheriting the dummy driver.
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
}

} // namespace
} // namespace zx::test
