#include "engine/display/Sprite.h"

#include <initializer_list>

#include "engine/display/HeadlessRenderer.h"
#include "engine/display/Label.h"
#include "engine/display/ParticleRain.h"
#include "engine/display/SurfaceRenderer.h"
#include "engine/input/ScrollView.h"
#include "tests/engine/display/DisplayFixture.h"

namespace zx::test {
namespace {

class SpriteDrawing : public DisplayFixture {
protected:
    void SetUp() override {
        DisplayFixture::SetUp();
        writeSolidPng("white.png", 40, 40, {255, 255, 255, 255});
        // 40 x 20 pixels: red on the left, blue on the right.
        writePng("halves.png", 40, 20, [](int x, int) { return x < 20 ? kRed : kBlue; });
        // 20 x 40 pixels: red on top, blue below.
        writePng("stack.png", 20, 40, [](int, int y) { return y < 20 ? kRed : kBlue; });
    }

    Sprite* place(const std::string& file, Point at) {
        Sprite* s = Sprite::create(file);
        EXPECT_NE(s, nullptr);
        s->setPosition(at);
        scene()->addChild(s);
        return s;
    }

    // The same scene, one frame through each renderer.
    static void frameThrough(std::initializer_list<Renderer*> renderers) {
        for (Renderer* renderer : renderers) {
            Director::getInstance()->setRenderer(renderer);
            frame();
        }
        Director::getInstance()->setRenderer(nullptr);
    }
};

TEST_F(SpriteDrawing, TintedAndFadedSpritesModulateThePicture) {
    place("white.png", {50, 50})->setColor({255, 0, 0});
    place("white.png", {150, 50})->setOpacity(128);
    Sprite* both = place("white.png", {250, 50});
    both->setColor({0, 255, 0});
    both->setOpacity(64);
    auto r = drawScene();
    EXPECT_TRUE(near(r->pixelAtDesign({50, 50}), kRed));
    EXPECT_TRUE(near(r->pixelAtDesign({150, 50}), {128, 128, 128, 255}));
    EXPECT_TRUE(near(r->pixelAtDesign({250, 50}), {0, 64, 0, 255}));
    // 20 x 20 points centred on the position: nothing beyond 10 points away.
    EXPECT_TRUE(near(r->pixelAtDesign({50, 61}), kBlack));
    EXPECT_TRUE(near(r->pixelAtDesign({61, 50}), kBlack));
    EXPECT_TRUE(near(r->pixelAtDesign({50, 59}), kRed));
}

TEST_F(SpriteDrawing, ParentOpacityReachesChildrenOnlyWhenItCascades) {
    Sprite* parent = place("white.png", {100, 100});
    parent->setOpacity(0);
    Sprite* child = Sprite::create("white.png");
    child->setPosition(10, 10);
    child->setColor({255, 0, 0});
    parent->addChild(child);
    auto plain = drawScene();
    EXPECT_TRUE(near(plain->pixelAtDesign({100, 100}), kRed));
    parent->setCascadeOpacityEnabled(true);
    auto cascaded = drawScene();
    EXPECT_TRUE(near(cascaded->pixelAtDesign({100, 100}), kBlack));
}

TEST_F(SpriteDrawing, FlipsMirrorThePictureButNotTheBox) {
    Sprite* plain = place("halves.png", {60, 300});
    Sprite* flipped = place("halves.png", {160, 300});
    flipped->setFlipX(true);
    place("stack.png", {60, 150});
    Sprite* upsideDown = place("stack.png", {160, 150});
    upsideDown->setFlipY(true);
    EXPECT_EQ(flipped->boundingBox().size, plain->boundingBox().size);
    EXPECT_EQ(flipped->boundingBox().origin.x, plain->boundingBox().origin.x + 100);
    auto r = drawScene();
    EXPECT_TRUE(near(r->pixelAtDesign({55, 300}), kRed));
    EXPECT_TRUE(near(r->pixelAtDesign({65, 300}), kBlue));
    EXPECT_TRUE(near(r->pixelAtDesign({155, 300}), kBlue));
    EXPECT_TRUE(near(r->pixelAtDesign({165, 300}), kRed));
    EXPECT_TRUE(near(r->pixelAtDesign({60, 155}), kRed));
    EXPECT_TRUE(near(r->pixelAtDesign({60, 145}), kBlue));
    EXPECT_TRUE(near(r->pixelAtDesign({160, 155}), kBlue));
    EXPECT_TRUE(near(r->pixelAtDesign({160, 145}), kRed));
}

TEST_F(SpriteDrawing, RotationTurnsClockwiseAboutTheAnchor) {
    // Red left half, blue right half; a quarter turn clockwise puts red on top.
    place("halves.png", {160, 267})->setRotation(90);
    Sprite* corner = place("halves.png", {0, 0});
    corner->setAnchorPoint({0, 0});
    corner->setRotation(180);
    auto r = drawScene();
    EXPECT_TRUE(near(r->pixelAtDesign({160, 272}), kRed));
    EXPECT_TRUE(near(r->pixelAtDesign({160, 262}), kBlue));
    EXPECT_TRUE(near(r->pixelAtDesign({170, 267}), kBlack));
    // Half a turn about the bottom-left corner swings the picture off screen.
    EXPECT_TRUE(near(r->pixelAtDesign({5, 5}), kBlack));
}

TEST_F(SpriteDrawing, DesignAreaIsStretchedOntoAnyTargetByExactFit) {
    Sprite* s = place("white.png", {300, 500});
    s->setColor({0, 0, 255});
    // Half as wide as the window: one pixel per point across, two down.
    auto r = drawScene(320, 1068);
    EXPECT_EQ(r->designToPixel({300, 500}), Point(300, 68));
    EXPECT_TRUE(near(r->pixelAt(300, 68), kBlue));
    EXPECT_TRUE(near(r->pixelAt(300 + 9, 68), kBlue));
    EXPECT_TRUE(near(r->pixelAt(300 + 11, 68), kBlack));
    EXPECT_TRUE(near(r->pixelAt(300, 68 + 19), kBlue));
    EXPECT_TRUE(near(r->pixelAt(300, 68 + 21), kBlack));
}

TEST_F(SpriteDrawing, ClipRectanglesNestAndPopBack) {
    auto r = SurfaceRenderer::create(640, 1068);
    Texture2D* white = TextureCache::getInstance()->addImage("white.png");
    ASSERT_NE(white, nullptr);
    r->beginFrame();
    r->pushClip(Rect(0, 0, 100, 100));
    r->pushClip(Rect(50, 50, 100, 100));
    r->fillRect(Rect(0, 0, 320, 534), AffineTransform::identity(), kRed);
    r->popClip();
    r->fillRect(Rect(0, 0, 30, 30), AffineTransform::identity(), kBlue);
    r->popClip();
    r->popClip(); // unmatched: ignored
    r->fillRect(Rect(300, 500, 20, 34), AffineTransform::identity(), kBlue);
    r->endFrame();
    EXPECT_TRUE(near(r->pixelAtDesign({75, 75}), kRed));
    EXPECT_TRUE(near(r->pixelAtDesign({40, 75}), kBlack));
    EXPECT_TRUE(near(r->pixelAtDesign({120, 120}), kBlack));
    EXPECT_TRUE(near(r->pixelAtDesign({10, 10}), kBlue));
    EXPECT_TRUE(near(r->pixelAtDesign({310, 520}), kBlue));
}

TEST_F(SpriteDrawing, QuadsOfOneTextureAndBlendGoToSdlInOneCall) {
    writeSolidPng("other.png", 4, 4, kRed);
    for (int i = 0; i < 50; ++i)
        place("white.png", {static_cast<float>(i * 6), 100});
    auto same = drawScene();
    EXPECT_EQ(same->getQuadCount(), 50u);
    EXPECT_EQ(same->getDrawCallCount(), 1u);
    // Alternating textures cannot share a call.
    for (int i = 0; i < 4; ++i)
        place("other.png", {static_cast<float>(i * 6), 200});
    auto mixed = drawScene();
    EXPECT_EQ(mixed->getDrawCallCount(), 2u);
    scene()->getChildren().back()->setZOrder(-1);
    Sprite* additive = place("white.png", {10, 300});
    additive->setBlendMode(BlendMode::Additive);
    auto withAdditive = drawScene();
    EXPECT_EQ(withAdditive->getDrawCallCount(), 4u);
}

// A picture turned a little and drawn over most of the screen from a wide
// texture (as an atlas page is): every part of it shows where it belongs.
// SDL's software rasteriser works the texture coordinate out in 32 bits, so a
// triangle this big once drew pieces of other pictures of its page.
TEST_F(SpriteDrawing, APictureDrawnOverMostOfTheScreenShowsItsOwnPixels) {
    // Eight bands across 2048 pixels: red, green, blue, white, and again.
    const Color4B bands[] = {kRed, {0, 255, 0, 255}, kBlue, {255, 255, 255, 255}};
    writePng("wide.png", 2048, 8, [&](int x, int) { return bands[(x / 256) % 4]; });
    Sprite* s = place("wide.png", {160, 267});
    ASSERT_GT(s->getContentSize().width, 0);
    s->setScaleX(300 / s->getContentSize().width);
    s->setScaleY(500 / s->getContentSize().height);
    s->setRotation(0.01f); // off the upright path, onto the triangles
    auto r = drawScene();
    for (int band = 0; band < 8; ++band) {
        SCOPED_TRACE(band);
        const float x = 10 + 300.0f * (band + 0.5f) / 8;
        for (float y : {60.0f, 267.0f, 470.0f})
            EXPECT_TRUE(near(r->pixelAtDesign({x, y}), bands[band % 4], 8))
                << "at " << x << ", " << y;
    }
}

// Counts every quad it is handed, as a renderer that draws them does.
class QuadCounter final : public Renderer {
public:
    void beginFrame() override { resetCounts(); }
    void endFrame() override {}
    void drawQuad(Texture2D* texture, const Quad&, BlendMode blend) override {
        countQuad(texture, blend);
    }
    void pushClip(const Rect&) override { breakBatch(); }
    void popClip() override { breakBatch(); }
    Size getTargetPixelSize() const override { return {640, 1068}; }
};

TEST_F(SpriteDrawing, HeadlessRendererWalksTheSceneAndDrawsNothing) {
    place("white.png", {10, 10});
    place("white.png", {20, 10})->setVisible(false);
    place("white.png", {30, 10})->setOpacity(0);
    place("halves.png", {40, 10})->setBlendMode(BlendMode::Additive);
    place("white.png", {50, 10})->setColor({255, 0, 0});
    place("stack.png", {400, 10}); // off the screen: still asked for
    HeadlessRenderer headless;
    QuadCounter counter;
    frameThrough({&headless, &counter});
    // It builds no quad, but counts what a drawing renderer is handed.
    EXPECT_EQ(headless.getQuadCount(), 4u);
    EXPECT_EQ(headless.getQuadCount(), counter.getQuadCount());
    EXPECT_EQ(headless.getDrawCallCount(), counter.getDrawCallCount());
}

// The headless renderer works out no transforms or colours; what it counts
// for every kind of node must still be what a drawing renderer is handed.
TEST_F(SpriteDrawing, HeadlessCountsMatchADrawingRendererForLabelsParticlesAndClips) {
    place("white.png", {10, 10});
    // A clipping view between pictures of one page parts their batch.
    Node* content = Node::create();
    content->setContentSize({100, 100});
    Sprite* inside = Sprite::create("white.png");
    inside->setPosition(20, 20);
    content->addChild(inside);
    ScrollView* view = ScrollView::create({60, 60}, content);
    view->setPosition(100, 100);
    scene()->addChild(view);
    place("white.png", {200, 10});

    scene()->addChild(Label::create("Ruined City 120", "Thonburi", 18));
    Label* faded = Label::create("gone", "Thonburi", 18);
    faded->setOpacity(0);
    scene()->addChild(faded);
    Label* fadedByParent = Label::create("gone too", "Thonburi", 18);
    Node* parent = Node::create();
    parent->setCascadeOpacityEnabled(true);
    parent->setOpacity(0);
    parent->addChild(fadedByParent);
    scene()->addChild(parent);

    ParticleRain* rain = ParticleRain::create();
    ParticleRain* hiddenRain = ParticleRain::create();
    ASSERT_NE(rain, nullptr);
    ASSERT_NE(hiddenRain, nullptr);
    hiddenRain->setOpacity(0);
    scene()->addChild(rain);
    scene()->addChild(hiddenRain);
    frames(30);

    HeadlessRenderer headless;
    QuadCounter counter;
    frameThrough({&headless, &counter});
    // Three sprites, one label and the rain's particles.
    ASSERT_GT(rain->getParticleCount(), 0u);
    EXPECT_EQ(counter.getQuadCount(), 4u + rain->getParticleCount());
    EXPECT_EQ(headless.getQuadCount(), counter.getQuadCount());
    EXPECT_EQ(headless.getDrawCallCount(), counter.getDrawCallCount());
}

} // namespace
} // namespace zx::test
