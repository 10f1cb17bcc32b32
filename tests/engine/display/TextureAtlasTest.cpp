/*
 * Checks that pictures packed into a shared atlas page behave like pictures loaded from their own
 * files. The fixture writes a page, the list that places pictures on it, and differently coloured
 * single files under the same names, so a colour read back tells the source. The tests then ask
 * the texture cache for pictures, draw them, release them, or spoil the list to force the fall
 * back to the single files. Draw calls are counted too, since sharing a call is what a page makes
 * possible.
 */
#include <string>

#include "engine/base/AutoreleasePool.h"
#include "engine/display/HeadlessRenderer.h"
#include "engine/display/Sprite.h"
#include "engine/display/SpriteFrameCache.h"
#include "engine/display/TextureCache.h"
#include "tests/engine/display/DisplayFixture.h"

namespace zx::test {
namespace {

// A page of two pictures, as the build packs them: "red.png" (20 x 20 at
// 1, 1) and "halves.png" (40 x 20 at 23, 1: green left, blue right), their
// edges repeated one pixel around them; and each picture's own file too,
// with other colours, so a test sees which one was drawn.
class Atlas : public DisplayFixture {
protected:
    void SetUp() override {
        DisplayFixture::SetUp();
        FileUtils::getInstance()->setSearchPaths({"hd"});
        writePng("hd/atlas/page.png", 64, 32, [](int x, int y) {
            // Columns 0 to 21 are the picture's 1 to 20 with a border pixel on each side.
            if (x <= 21 && y <= 21)
                return kRed;
            // The picture covers columns 23 to 62, so its colour changes at 23 + 20 = 43; columns
            // 22 and 63 are border.
            if (x >= 22 && x <= 63 && y <= 21)
                return x < 43 ? kGreen : kBlue;
            return Color4B{0, 0, 0, 0};
        });
        writeSolidPng("hd/red.png", 20, 20, {9, 9, 9, 255});
        writeSolidPng("hd/halves.png", 40, 20, {8, 8, 8, 255});
        writeSolidPng("hd/loose.png", 10, 10, kBlue);
        writeText("hd/atlas.tsv", "# name, page, x, y, width, height\n"
                                  "red.png\tatlas/page.png\t1\t1\t20\t20\n"
                                  "halves.png\tatlas/page.png\t23\t1\t40\t20\n");
    }
    TextureCache& cache() { return *TextureCache::getInstance(); }
};

TEST_F(Atlas, APackedPictureIsARegionOfItsPageWithItsOwnNameSizeAndPixels) {
    Texture2D* red = cache().addImage("red.png");
    Texture2D* halves = cache().addImage("halves.png");
    ASSERT_NE(red, nullptr);
    ASSERT_NE(halves, nullptr);
    EXPECT_EQ(red->getPage(), halves->getPage()) << "one page for both";
    EXPECT_NE(red->getPage(), red);
    EXPECT_EQ(red->getName(), "red.png");
    EXPECT_EQ(halves->getContentSize(), Size(20, 10));
    // Coordinates count from the picture's own corner: (0, 0) here is (1, 1) on the page.
    EXPECT_EQ(red->pixelAt(0, 0), kRed);
    EXPECT_EQ(halves->pixelAt(0, 5), kGreen);
    EXPECT_EQ(halves->pixelAt(39, 19), kBlue);
    // This would be (63, 1) on the page, a blue border pixel. It must not be visible through the
    // region.
    EXPECT_EQ(halves->pixelAt(40, 0), Color4B(0, 0, 0, 0)) << "outside is outside";
    Sprite* s = Sprite::create("halves.png");
    EXPECT_EQ(s->getPictureName(), "halves.png");
    EXPECT_EQ(s->getFrameName(), "halves.png");
    EXPECT_EQ(s->getContentSize(), Size(20, 10));
    // Names the list does not have come from their own files.
    EXPECT_EQ(cache().addImage("loose.png")->getPage(), cache().addImage("loose.png"));
}

TEST_F(Atlas, PicturesOfOnePageDrawAsTheirOwnFilesWouldInOneCall) {
    Sprite* red = Sprite::create("red.png");
    red->setAnchorPoint({0, 0});
    red->setPosition(10, 10);
    scene()->addChild(red);
    Sprite* halves = Sprite::create("halves.png");
    halves->setAnchorPoint({0, 0});
    halves->setPosition(40, 10);
    // Twice the size, it covers x 40 to 80 and y 10 to 30, with the colours meeting at x 60.
    halves->setScale(2);
    scene()->addChild(halves);
    // A part of a packed picture, as hit-point bars are cut.
    Sprite* part = Sprite::create("halves.png", Rect(10, 0, 10, 10));
    // Points 10 to 20 are pixels 20 to 40 of the picture, its blue half, so the part is blue
    // throughout and ends at x 110.
    part->setAnchorPoint({0, 0});
    part->setPosition(100, 10);
    scene()->addChild(part);
    auto r = drawScene();
    EXPECT_EQ(r->getDrawCallCount(), 1u);
    EXPECT_TRUE(near(r->pixelAtDesign({15, 15}), kRed));
    EXPECT_TRUE(near(r->pixelAtDesign({45, 15}), kGreen));
    EXPECT_TRUE(near(r->pixelAtDesign({75, 25}), kBlue));
    EXPECT_TRUE(near(r->pixelAtDesign({81, 15}), {0, 0, 0, 255})) << "nothing beyond its edge";
    EXPECT_TRUE(near(r->pixelAtDesign({105, 15}), kBlue));
    EXPECT_TRUE(near(r->pixelAtDesign({111, 15}), {0, 0, 0, 255}));
}

TEST_F(Atlas, APageGoesWhenNoneOfItsPicturesIsUsed) {
    RefPtr<Sprite> shown = Sprite::create("red.png");
    cache().addImage("halves.png");
    // Lets go of what the autorelease pool still holds; otherwise the unused picture could still
    // count as used.
    AutoreleasePool::instance().drain();
    EXPECT_EQ(cache().count(), 3u) << "two pictures and their page";
    cache().removeUnusedTextures();
    EXPECT_EQ(cache().count(), 2u) << "the shown picture keeps its page";
    // With the sprite gone, the next call has to drop both the picture and the page that only this
    // picture kept in use.
    shown = nullptr;
    cache().removeUnusedTextures();
    EXPECT_EQ(cache().count(), 0u);
}

TEST_F(Atlas, APictureWhosePageCannotLoadComesFromItsOwnFile) {
    // Replaces the fixture's list before any picture is asked for. It has three faults: a page
    // that does not exist, a rectangle from x 50 to 90 on a page 64 wide, and a line without
    // fields.
    writeText("hd/atlas.tsv", "red.png\tatlas/gone.png\t1\t1\t20\t20\n"
                              "halves.png\tatlas/page.png\t50\t1\t40\t20\n"
                              "this line is not a place\n");
    Texture2D* red = cache().addImage("red.png");
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->getPage(), red);
    EXPECT_EQ(red->pixelAt(0, 0), Color4B(9, 9, 9, 255));
    // A rectangle that does not lie on its page.
    Texture2D* halves = cache().addImage("halves.png");
    ASSERT_NE(halves, nullptr);
    EXPECT_EQ(halves->pixelAt(0, 0), Color4B(8, 8, 8, 255));
    EXPECT_TRUE(loggedContaining("atlas.tsv line 3"));
    EXPECT_TRUE(loggedContaining("\"halves.png\" not drawn from its page"));
}

TEST_F(Atlas, TheHeadlessRendererCountsCallsAsAGpuRendererMakesThem) {
    struct Case {
        const char* pictures[4];
        unsigned calls;
    };
    // A call ends when the page changes. The loose picture between two packed ones parts them,
    // giving 3; two loose ones in a row share a call, and the two packed ones share the next,
    // giving 2.
    const Case cases[] = {
        {{"red.png", "halves.png", "red.png", nullptr}, 1}, // one page
        {{"red.png", "loose.png", "halves.png", nullptr}, 3},
        {{"loose.png", "loose.png", "red.png", "halves.png"}, 2},
    };
    for (const Case& c : cases) {
        scene()->removeAllChildren();
        for (const char* name : c.pictures)
            if (name)
                scene()->addChild(Sprite::create(name));
        HeadlessRenderer r;
        Director::getInstance()->setRenderer(&r);
        Director::getInstance()->drawScene();
        // The renderer lives only for this pass of the loop, so the director must not be left
        // pointing at it.
        Director::getInstance()->setRenderer(nullptr);
        EXPECT_EQ(r.getDrawCallCount(), c.calls) << c.pictures[1];
    }
}

} // namespace
} // namespace zx::test
