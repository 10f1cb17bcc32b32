/*
 * Checks how textures are loaded, stored, shared, painted and released. Pictures are written to
 * disk, fetched through the texture cache and compared by size, format or single pixels. The
 * release tests hold some objects by RefPtr, drain the autorelease pool and then see what the
 * caches keep, up to a whole scene being replaced. The last tests cover pictures painted on
 * demand: a painter waits on its picture until pixels are needed, and a repaint must reach a
 * picture that has already been drawn.
 */
#include <cstring>
#include <memory>

#include "engine/base/AutoreleasePool.h"
#include "engine/display/Animate.h"
#include "engine/display/Animation.h"
#include "engine/display/AnimationCache.h"
#include "engine/display/HeadlessRenderer.h"
#include "engine/display/Sprite.h"
#include "engine/display/SpriteFrameCache.h"
#include "engine/display/SurfaceRenderer.h"
#include "engine/display/Texture2D.h"
#include "engine/display/TextureCache.h"
#include "engine/scene/Layer.h"
#include "tests/engine/display/DisplayFixture.h"

namespace zx::test {
namespace {

using PixelFormat = Texture2D::PixelFormat;

// What a 16-bit texture shows for a channel: its top four bits, times 17.
std::uint8_t shownBy4Bits(std::uint8_t v) {
    // Four bits give 0 to 15, and 15 * 17 is 255, so the steps span the full range: 239 becomes 14
    // * 17 = 238, and 240 becomes 255.
    return static_cast<std::uint8_t>((v >> 4) * 17);
}

class Textures : public DisplayFixture {
protected:
    void SetUp() override {
        DisplayFixture::SetUp();
        // Every channel value 0..255 appears somewhere in the picture.
        writePng("ramp.png", 64, 4, [](int x, int y) {
            // With x up to 63 and y up to 3, x * 4 + y takes each value from 0 to 255 once. Alpha
            // gets it as well, which makes this a picture with transparency, as the 16-bit test
            // needs.
            const auto v = static_cast<std::uint8_t>(x * 4 + y);
            return Color4B{v, static_cast<std::uint8_t>(255 - v), static_cast<std::uint8_t>(v / 2),
                           v};
        });
    }
    TextureCache& cache() { return *TextureCache::getInstance(); }
};

TEST_F(Textures, SizeInPointsIsPixelsOverTheContentScale) {
    writeSolidPng("hero.png", 80, 120, {1, 2, 3, 255});
    Texture2D* t = cache().addImage("hero.png");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getPixelsWide(), 80);
    EXPECT_EQ(t->getPixelsHigh(), 120);
    EXPECT_EQ(t->getContentSize(), Size(40, 60));
    // A second request for the same name must give the same object, not a second copy.
    EXPECT_EQ(cache().addImage("hero.png"), t);
}

TEST_F(Textures, PicturesFoundThroughTheSearchFoldersInOrder) {
    writeSolidPng("hd/pic.png", 4, 4, {255, 0, 0, 255});
    writeSolidPng("data/pic.png", 4, 4, {0, 255, 0, 255});
    writeSolidPng("pic.png", 4, 4, {0, 0, 255, 255});
    // The three files differ in colour, so the pixel read below tells which one was found: red
    // means the first folder won.
    FileUtils::getInstance()->setSearchPaths({"hd", "data"});
    Texture2D* t = cache().addImage("pic.png");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->pixelAt(1, 1), Color4B(255, 0, 0, 255));
}

TEST_F(Textures, Rgba4444QuantisesPicturesWithAlphaMadeWhileItIsSet) {
    // The default format is applied when a texture is made, so it has to be set before the picture
    // is first loaded.
    Texture2D::setDefaultAlphaPixelFormat(PixelFormat::RGBA4444);
    Texture2D* coarse = cache().addImage("ramp.png");
    ASSERT_NE(coarse, nullptr);
    EXPECT_EQ(coarse->getPixelFormat(), PixelFormat::RGBA4444);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 64; ++x) {
            const auto v = static_cast<std::uint8_t>(x * 4 + y);
            // Every channel is reduced by itself, alpha included, and the colours are not
            // multiplied by alpha.
            ASSERT_EQ(coarse->pixelAt(x, y), Color4B(shownBy4Bits(v), shownBy4Bits(255 - v),
                                                     shownBy4Bits(v / 2), shownBy4Bits(v)))
                << "at " << x << "," << y;
        }
    // Values either side of a step, as SDL's own 16-bit conversion shows them.
    struct Shown {
        int x, y; // where value v = x * 4 + y sits in the ramp
        std::uint8_t red;
    };
    // The pairs sit at the ends of steps: values 0 and 15 both show 0, 16 and 31 both show 17, 128
    // shows 136, 239 still shows 238, and 240 and 255 both show 255.
    for (const Shown& c :
         {Shown{0, 0, 0}, Shown{3, 3, 0}, Shown{4, 0, 17}, Shown{7, 3, 17}, Shown{32, 0, 136},
          Shown{59, 3, 238}, Shown{60, 0, 255}, Shown{63, 3, 255}})
        EXPECT_EQ(coarse->pixelAt(c.x, c.y).r, c.red) << "value " << c.x * 4 + c.y;
    // Back to 32 bits: the cached texture keeps its format, a new one is exact.
    Texture2D::setDefaultAlphaPixelFormat(PixelFormat::RGBA8888);
    EXPECT_EQ(cache().addImage("ramp.png")->getPixelFormat(), PixelFormat::RGBA4444);
    // Without this the next addImage would return the cached 16-bit texture again.
    cache().removeAllTextures();
    Texture2D* exact = cache().addImage("ramp.png");
    EXPECT_EQ(exact->getPixelFormat(), PixelFormat::RGBA8888);
    // Here v is 5 * 4 + 2 = 22, so green is 255 - 22 = 233 and blue is 22 / 2 = 11.
    EXPECT_EQ(exact->pixelAt(5, 2), Color4B(22, 233, 11, 22));
}

TEST_F(Textures, Rgba4444LeavesOpaquePicturesAlone) {
    // A 24-bit surface has no alpha channel, so the saved PNG is opaque; writeSolidPng and
    // writePng take colours with alpha.
    SDL_Surface* rgb = SDL_CreateRGBSurfaceWithFormat(0, 2, 1, 24, SDL_PIXELFORMAT_RGB24);
    auto* p = static_cast<std::uint8_t*>(rgb->pixels);
    // Two pixels of three bytes each. In four bits 18 would turn into 17, so reading 18 back shows
    // that nothing was reduced.
    p[0] = 18, p[1] = 100, p[2] = 201, p[3] = 7, p[4] = 8, p[5] = 9;
    ASSERT_EQ(IMG_SavePNG(rgb, path("opaque.png").c_str()), 0);
    SDL_FreeSurface(rgb);
    Texture2D::setDefaultAlphaPixelFormat(PixelFormat::RGBA4444);
    Texture2D* t = cache().addImage("opaque.png");
    ASSERT_NE(t, nullptr);
    EXPECT_FALSE(t->hasAlpha());
    EXPECT_EQ(t->getPixelFormat(), PixelFormat::RGBA8888);
    EXPECT_EQ(t->pixelAt(0, 0), Color4B(18, 100, 201, 255));
}

TEST_F(Textures, MissingOrBrokenPicturesGiveNullAndALogLine) {
    // The signature is a valid PNG one, so the load has to fail on what follows it.
    writeText("broken.png", "\x89PNG\r\n\x1a\n this is not a picture");
    writeText("empty.png", "");
    struct Case {
        const char* name;
        const char* logged;
    };
    for (const Case& c : {Case{"nowhere.png", "nowhere.png\" not found"},
                          Case{"broken.png", "cannot load \"broken.png\""},
                          Case{"empty.png", "cannot load \"empty.png\""}, Case{"", "no picture"}}) {
        SCOPED_TRACE(c.name);
        // Emptied for each case, so that a line logged for an earlier name cannot satisfy this
        // one.
        logged_.clear();
        EXPECT_EQ(cache().addImage(c.name), nullptr);
        EXPECT_EQ(Sprite::create(c.name), nullptr);
        EXPECT_TRUE(loggedContaining(c.logged));
    }
    // Once the picture is there, it loads.
    writeSolidPng("nowhere.png", 2, 2, {0, 0, 0, 0});
    // The same name gave null above, so a failed load must not be remembered.
    EXPECT_NE(Sprite::create("nowhere.png"), nullptr);
}

TEST_F(Textures, RemoveUnusedKeepsOnlyWhatSomeoneHolds) {
    writeSolidPng("kept.png", 2, 2, {9, 9, 9, 255});
    // The RefPtr keeps the sprite, and through it the texture, alive when the pool is drained;
    // ramp.png below is left to the cache alone.
    RefPtr<Sprite> holder = Sprite::create("kept.png");
    cache().addImage("ramp.png");
    AutoreleasePool::instance().drain();
    ASSERT_EQ(cache().count(), 2u);
    cache().removeUnusedTextures();
    EXPECT_EQ(cache().count(), 1u);
    EXPECT_EQ(cache().textureForKey("kept.png"), holder->getTexture());
    EXPECT_EQ(cache().textureForKey("ramp.png"), nullptr);
    // A sprite keeps drawing its picture after the cache forgets it.
    cache().removeAllTextures();
    // Emptying the cache drops only the cache's own hold on the texture.
    EXPECT_EQ(holder->getTexture()->pixelAt(0, 0), Color4B(9, 9, 9, 255));
}

TEST_F(Textures, SpriteFramesUnusedByAnyoneAreDropped) {
    SpriteFrameCache& frames = *SpriteFrameCache::getInstance();
    writeSolidPng("a.png", 2, 2, {1, 1, 1, 255});
    writeSolidPng("b.png", 2, 2, {2, 2, 2, 255});
    // The sprite keeps the first frame in use; the second one is known to nobody but the cache.
    RefPtr<Sprite> shown =
        Sprite::createWithSpriteFrame(frames.addSpriteFrameWithFileName("a.png"));
    frames.addSpriteFrameWithFileName("b.png");
    EXPECT_EQ(frames.addSpriteFrameWithFileName("nothing.png"), nullptr);
    AutoreleasePool::instance().drain();
    frames.removeUnusedSpriteFrames();
    EXPECT_EQ(frames.count(), 1u);
    EXPECT_NE(frames.spriteFrameByName("a.png"), nullptr);
    EXPECT_EQ(frames.spriteFrameByName("b.png"), nullptr);
}

// A screen's layer as the game's layers are written: when it leaves it takes
// its children off and asks the caches to let go of what nobody uses.
class LeavingLayer final : public Layer {
public:
    // The children go first, since their sprites hold textures. Textures are then swept before the
    // frames and animations that still refer to them, so one pass in this order cannot be relied
    // on to clear everything at once; the test below expects all of it gone when the frame ends.
    void onExit() override {
        removeAllChildren();
        TextureCache::getInstance()->removeUnusedTextures();
        SpriteFrameCache::getInstance()->removeUnusedSpriteFrames();
        AnimationCache::getInstance()->removeUnusedAnimations();
        Layer::onExit();
    }
};

TEST_F(Textures, AScreenThatLeavesTakesItsPicturesWithItAtTheEndOfTheFrame) {
    writeSolidPng("old_bg.png", 4, 4, {1, 1, 1, 255});
    writeSolidPng("old_walk1.png", 4, 4, {2, 2, 2, 255});
    writeSolidPng("old_walk2.png", 4, 4, {3, 3, 3, 255});
    writeSolidPng("new_bg.png", 4, 4, {4, 4, 4, 255});
    auto* old = makeAutoreleased<LeavingLayer>();
    scene()->addChild(old);
    old->addChild(Sprite::create("old_bg.png"));
    Animation* walk = Animation::create();
    walk->addSpriteFrameWithFileName("old_walk1.png");
    walk->addSpriteFrameWithFileName("old_walk2.png");
    walk->setDelayPerUnit(0.1f);
    AnimationCache::getInstance()->addAnimation(walk, "walk");
    Sprite* walker = Sprite::create("old_walk1.png");
    walker->runAction(Animate::create(walk));
    old->addChild(walker);
    frames(3);
    // The background and the two walking pictures; new_bg.png has not been loaded yet.
    ASSERT_EQ(cache().count(), 3u);

    RefPtr<Scene> next = Scene::create();
    next->addChild(Sprite::create("new_bg.png"));
    Director::getInstance()->replaceScene(next);
    // This single frame has to change the scenes, run the old layer's onExit and finish the sweep.
    frame();
    EXPECT_EQ(cache().count(), 1u);
    EXPECT_NE(cache().textureForKey("new_bg.png"), nullptr);
    EXPECT_EQ(SpriteFrameCache::getInstance()->count(), 0u);
    EXPECT_EQ(AnimationCache::getInstance()->count(), 0u);
}

// Fills its picture with one colour, counting its runs.
class FillPainter final : public Texture2D::Painter {
public:
    // The counter belongs to the test and is held by reference, so it can still be read after the
    // painter is gone, and must outlive any run.
    FillPainter(Color4B colour, int& runs) : colour_(colour), runs_(runs) {}
    void paint(Texture2D& picture) override {
        ++runs_;
        // Rows lie pitch bytes apart, which need not be width times 4 when the picture is part of
        // a wider page. The loops stop at the picture's own size, so its neighbours on the page
        // stay untouched. Each pixel takes the four bytes of the colour.
        std::uint8_t* pixels = picture.editPixels();
        const int pitch = picture.getPitch();
        for (int y = 0; y < picture.getPixelsHigh(); ++y)
            for (int x = 0; x < picture.getPixelsWide(); ++x)
                std::memcpy(pixels + y * pitch + x * 4, &colour_, 4);
    }

private:
    Color4B colour_;
    int& runs_;
};

TEST_F(Textures, PaintersRunOnceWhenTheirPagesPixelsAreFirstRead) {
    // The regions start at x 0, 16 and 32 and are 8 pixels wide, so none overlaps another and each
    // pixel read below belongs to one picture at most.
    RefPtr<Texture2D> page = Texture2D::createBlank(64, 64, "page");
    ASSERT_NE(page, nullptr);
    RefPtr<Texture2D> a = Texture2D::createRegion(page, 0, 0, 8, 8, "a");
    RefPtr<Texture2D> b = Texture2D::createRegion(page, 16, 0, 8, 8, "b");
    RefPtr<Texture2D> gone = Texture2D::createRegion(page, 32, 0, 8, 8, "gone");
    int aRuns = 0, replacedRuns = 0, bRuns = 0, goneRuns = 0;
    a->paintLater(std::make_unique<FillPainter>(kRed, aRuns));
    b->paintLater(std::make_unique<FillPainter>(kGreen, replacedRuns));
    // Takes the place of the painter set just before, which must never run.
    b->paintLater(std::make_unique<FillPainter>(kBlue, bRuns));
    gone->paintLater(std::make_unique<FillPainter>(kRed, goneRuns));
    // Together with the drain below, this releases the picture while its painter is still waiting,
    // so the painter must be dropped and not run on the page later.
    gone = nullptr;
    AutoreleasePool::instance().drain();

    // A headless frame counts the picture without reading its pixels.
    scene()->addChild(Sprite::createWithTexture(a));
    HeadlessRenderer headless;
    Director::getInstance()->setRenderer(&headless);
    frame();
    Director::getInstance()->setRenderer(nullptr);
    EXPECT_EQ(headless.getQuadCount(), 1u);
    EXPECT_EQ(aRuns + bRuns, 0);

    // Reading one picture's pixels paints every picture waiting on the page.
    EXPECT_EQ(b->pixelAt(3, 3), kBlue);
    // Page pixel (3, 3) lies in the first picture, whose own pixels have not been asked for; (35,
    // 3) would be (3, 3) of the released one and stays blank.
    EXPECT_EQ(page->pixelAt(3, 3), kRed);
    EXPECT_EQ(page->pixelAt(35, 3), Color4B(0, 0, 0, 0)) << "a picture gone before it was painted";
    // The far corner of the region, read when the painting is already done: the run counts below
    // must still be 1.
    EXPECT_EQ(a->pixelAt(7, 7), kRed);
    EXPECT_EQ(aRuns, 1);
    EXPECT_EQ(bRuns, 1);
    EXPECT_EQ(replacedRuns, 0);
    EXPECT_EQ(goneRuns, 0);
}

TEST_F(Textures, APictureRepaintedAfterItWasDrawnShowsItsNewPixels) {
    RefPtr<Texture2D> page = Texture2D::createBlank(64, 64, "page");
    ASSERT_NE(page, nullptr);
    // The region is 40 x 40 pixels, so the sprite covers 20 x 20 points around its position.
    Texture2D* picture = Texture2D::createRegion(page, 8, 8, 40, 40, "picture");
    int runs = 0;
    // Both painters add to the same counter, so the final 2 stands for one run of each.
    picture->paintLater(std::make_unique<FillPainter>(kRed, runs));
    Sprite* sprite = Sprite::createWithTexture(picture);
    sprite->setPosition(100, 100);
    scene()->addChild(sprite);
    // Through SDL's own drawing, from the GPU copy it keeps between frames.
    auto renderer = SurfaceRenderer::create(640, 1068);
    ASSERT_NE(renderer, nullptr);
    renderer->setDirectBlits(false);
    Director::getInstance()->setRenderer(renderer.get());
    Director::getInstance()->drawScene();
    EXPECT_TRUE(near(renderer->pixelAtDesign({100, 100}), kRed));
    // Set after the first frame has drawn the red pixels, so the picture is waiting to be painted
    // a second time.
    picture->paintLater(std::make_unique<FillPainter>(kBlue, runs));
    // Blue appears only if the new painter runs before drawing and the renderer refreshes its copy
    // of the page; a stale copy would still show red.
    Director::getInstance()->drawScene();
    Director::getInstance()->setRenderer(nullptr);
    EXPECT_TRUE(near(renderer->pixelAtDesign({100, 100}), kBlue));
    EXPECT_EQ(runs, 2);
}

} // namespace
} // namespace zx::test
