/*
 * Checks what a sprite reports about itself, without drawing a frame: picture name, frame name,
 * size in points, anchor and texture rectangle. The tests write small solid PNGs, build sprites
 * from them directly or through the texture, frame and animation caches, change what is shown and
 * read the getters back. The picture name and the frame name are followed apart, because a new
 * display frame changes only the second and a new texture changes both.
 */
#include "engine/display/Sprite.h"

#include "engine/display/Animation.h"
#include "engine/display/AnimationCache.h"
#include "engine/display/SpriteFrameCache.h"
#include "tests/engine/display/DisplayFixture.h"

namespace zx::test {
namespace {

class Sprites : public DisplayFixture {
protected:
    void SetUp() override {
        DisplayFixture::SetUp();
        writeSolidPng("Bg_Sky.png", 640, 1068, {100, 150, 255, 255});
        writeSolidPng("sheet.png", 80, 40, {1, 1, 1, 255});
    }
};

TEST_F(Sprites, RemembersItsPictureAndFrameAndTakesTheClassicDefaults) {
    Sprite* s = Sprite::create("Bg_Sky.png");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getPictureName(), "Bg_Sky.png");
    EXPECT_EQ(s->getFrameName(), "Bg_Sky.png");
    EXPECT_EQ(s->getAnchorPoint(), Point(0.5f, 0.5f));
    EXPECT_EQ(s->getContentSize(), Size(320, 534));
    s->setAnchorPoint({0, 0});
    s->setPosition(0, 0);
    EXPECT_EQ(s->boundingBox(), Rect(0, 0, 320, 534));
}

TEST_F(Sprites, TextureRectsAreInPointsAndSetTheContentSize) {
    // The rectangle is in points, not pixels: the 80 x 40 pixel sheet is 40 x 20 points, so this
    // takes the upper part of its right half.
    Sprite* part = Sprite::create("sheet.png", Rect(20, 0, 20, 10));
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->getContentSize(), Size(20, 10));
    EXPECT_EQ(part->getTextureRect(), Rect(20, 0, 20, 10));
    part->setTextureRect(Rect(0, 0, 5, 5));
    EXPECT_EQ(part->getContentSize(), Size(5, 5));
    Sprite* whole = Sprite::createWithTexture(part->getTexture());
    EXPECT_EQ(whole->getContentSize(), Size(40, 20));
    // A null texture gives no sprite at all, while create() without a picture gives a usable
    // sprite of size zero.
    EXPECT_EQ(Sprite::createWithTexture(nullptr), nullptr);
    EXPECT_EQ(Sprite::create()->getContentSize(), Size(0, 0));
}

TEST_F(Sprites, DisplayFramesChangeTheFrameNameButNotThePictureName) {
    writeSolidPng("God01_stand01.png", 120, 132, {5, 5, 5, 255});
    writeSolidPng("God01_stand02.png", 100, 132, {6, 6, 6, 255});
    SpriteFrameCache& frames = *SpriteFrameCache::getInstance();
    Sprite* god = Sprite::create("God01_stand01.png");
    // The size follows the new frame, 100 x 132 pixels becoming 50 x 66 points, while the picture
    // name stays that of the file the sprite was created from.
    god->setDisplayFrame(frames.addSpriteFrameWithFileName("God01_stand02.png"));
    EXPECT_EQ(god->getPictureName(), "God01_stand01.png");
    EXPECT_EQ(god->getFrameName(), "God01_stand02.png");
    EXPECT_EQ(god->getContentSize(), Size(50, 66));
    EXPECT_TRUE(god->isFrameDisplayed(frames.spriteFrameByName("God01_stand02.png")));

    Sprite* byName = Sprite::createWithSpriteFrameName("God01_stand02.png");
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(byName->getFrameName(), "God01_stand02.png");
    EXPECT_EQ(Sprite::createWithSpriteFrameName("Unknown.png"), nullptr);
    EXPECT_TRUE(loggedContaining("no frame named \"Unknown.png\""));
}

TEST_F(Sprites, ANewTextureIsReportedAsThePictureAndFrameShown) {
    writeSolidPng("Hp_bar1.png", 8, 4, {1, 0, 0, 255});
    writeSolidPng("Hp_bar2.png", 6, 4, {2, 0, 0, 255});
    Sprite* bar = Sprite::create("Hp_bar1.png");
    // No rectangle is passed, so the sprite must take the whole new texture: 6 x 4 pixels are 3 x
    // 2 points.
    bar->setTexture(TextureCache::getInstance()->addImage("Hp_bar2.png"));
    EXPECT_EQ(bar->getPictureName(), "Hp_bar2.png");
    EXPECT_EQ(bar->getFrameName(), "Hp_bar2.png");
    EXPECT_EQ(bar->getContentSize(), Size(3, 2));
    EXPECT_EQ(bar->displayFrame()->getName(), "Hp_bar2.png");
    bar->setTexture(nullptr);
    EXPECT_EQ(bar->getPictureName(), "");
    EXPECT_EQ(bar->getFrameName(), "");
}

TEST_F(Sprites, FramesOfANamedAnimationCanBeShownByIndex) {
    writeSolidPng("Star1.png", 4, 4, {1, 0, 0, 255});
    writeSolidPng("Star2.png", 6, 4, {2, 0, 0, 255});
    Animation* stars = Animation::create();
    stars->addSpriteFrameWithFileName("Star1.png");
    stars->addSpriteFrameWithFileName("Star2.png");
    stars->addSpriteFrameWithFileName("Missing.png"); // skipped with a log line
    EXPECT_EQ(stars->getFrames().size(), 2u);
    AnimationCache::getInstance()->addAnimation(stars, "stars");
    Sprite* s = Sprite::create("Star1.png");
    s->setDisplayFrameWithAnimationName("stars", 1);
    EXPECT_EQ(s->getFrameName(), "Star2.png");
    // Index 5 is past the two frames and "nothing" names no animation. Both calls must leave the
    // shown frame as it was.
    s->setDisplayFrameWithAnimationName("stars", 5);
    s->setDisplayFrameWithAnimationName("nothing", 0);
    EXPECT_EQ(s->getFrameName(), "Star2.png");
}

} // namespace
} // namespace zx::test
