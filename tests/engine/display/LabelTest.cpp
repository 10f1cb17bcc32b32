/*
 * Tests Label from the text and font it is given to the pixels it ends up as. Some tests read the
 * label's own texture, or the shared page it lies on, and compare it with stored pictures; others
 * add the label to the scene, draw it in software and look for ink. The fixture writes a fonts.tsv
 * that maps family names to installed fonts, so the results depend on those font files being
 * present. Sizes are in points and textures in pixels, two to a point unless a test changes the
 * scale. A test that drains the autorelease pool holds its labels in RefPtr.
 */
#include "engine/display/Label.h"

#include <cstdlib>
#include <limits>

#include "engine/base/AutoreleasePool.h"
#include "engine/display/HeadlessRenderer.h"
#include "engine/display/LabelPages.h"
#include "tests/engine/display/DisplayFixture.h"

namespace zx::test {
namespace {

constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kNanum = "/usr/share/fonts/truetype/nanum/NanumGothic.ttf";
constexpr const char* kDejaVuBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

class Labels : public DisplayFixture {
protected:
    void SetUp() override {
        DisplayFixture::SetUp();
        // Written after the base SetUp, which makes the folder. Thonburi comes first because the
        // first row is the one an unknown family falls back to; the comment and the blank line are
        // there for the table's reader to skip.
        writeText("fonts.tsv", std::string("# family\tfile\n\nThonburi\t") + kDejaVu +
                                   "\nNanumGothic\t" + kNanum + "\nDejaVuSans-Bold\t" +
                                   kDejaVuBold + "\n");
    }

    // Left and right ink edges (design x) of what is drawn in the rows
    // between y0 and y1 (design).
    std::pair<float, float> inkSpan(SurfaceRenderer& r, float y0, float y1) {
        // Without any ink these give 536870912 and 0, so a caller that checks left < right
        // notices.
        int left = 1 << 30, right = -1;
        // Design y runs upwards and pixel rows downwards, so the higher edge y1 gives the first
        // row.
        const int top = static_cast<int>(r.designToPixel({0, y1}).y);
        const int bottom = static_cast<int>(r.designToPixel({0, y0}).y);
        // The loop covers the 640 columns of drawScene()'s default width, so r must be at least
        // that wide. Faint antialiased edges, at 96 or below, are not ink.
        for (int y = top; y <= bottom; ++y)
            for (int x = 0; x < 640; ++x)
                if (r.pixelAt(x, y).r > 96) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        // Halved because there are two pixels to a point, with one added to reach the far side of
        // the last pixel: ink in columns 120 to 199 spans 60 to 100.
        return {left / 2.0f, (right + 1) / 2.0f};
    }
};

// The pictures in fixtures/ were drawn by the labels of the first engine,
// which rendered every line through SDL_ttf; labels drawn from the glyph
// cache give the same bytes, whether the label is new or redraws its own
// picture in place.
TEST_F(Labels, KeepTheirPixelsForTheSameText) {
    struct Case {
        const char* picture;
        const char* text;
        const char* family;
        float size;
        Size box;
        TextHAlignment h;
        TextVAlignment v;
        Color3B color;
        float stroke;
        Color3B strokeColor;
        const char* before; // what the redrawn label showed first (as wide)
    };
    using H = TextHAlignment;
    using V = TextVAlignment;
    const Color3B white{255, 255, 255};
    // clang-format off
    const Case cases[] = {
        {"counter", "1,234,567", "Thonburi", 23, {}, H::Left, V::Top, white, 0, {}, "7,654,321"},
        {"score", "998,877", "DejaVuSans-Bold", 20, {}, H::Left, V::Top, {255, 220, 0}, 1.5f,
         {40, 20, 0}, "100,000"},
        {"wrapped", "Buy the treasure chest: coins and keys every day!", "Thonburi", 11, {120, 0},
         H::Center, V::Top, white, 0, {}, "Keys and coins every day: buy the treasure chest!"},
        {"hangul", "\xEC\xBD\x94\xEC\x9D\xB8 1,000 \xED\x9A\x8D\xEB\x93\x9D!", "Thonburi", 14, {},
         H::Left, V::Top, white, 1, {0, 0, 0}, nullptr},
        // The outlines of the two lines overlap: descenders above, capitals below.
        {"lines", "Typing glyphs\nquickly, jumping", "Thonburi", 16, {}, H::Center, V::Top,
         {255, 240, 200}, 1.5f, {60, 30, 10}, nullptr},
        {"nanum", "\xEA\xB0\x80\xEB\x82\x98 \xC3\x85gy\n\xC3\x89pq \xEB\x9D\xBC\xEB\xA7\x88", "NanumGothic",
         16, {}, H::Left, V::Top, white, 0, {}, nullptr},
        // Accents stacked above capitals make a line taller than a line: the
        // second line's accents are drawn over the first line's descenders.
        {"accents", "gyp \xC7\xBA \xE1\xB8\xAE\n\xE1\xBA\xA4\xC7\xBA gyp", "Thonburi", 20, {},
         H::Left, V::Top, white, 0, {}, nullptr},
        {"box", "AVATAR\nWave Type", "Thonburi", 18, {200, 60}, H::Right, V::Center, white, 2,
         {90, 30, 120}, "Wave Type\nAVATAR"},
    };
    // clang-format on
    const char* source = std::getenv("ZX_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        const std::string file =
            std::string(source) + "/tests/engine/display/fixtures/label_" + c.picture + ".png";
        SDL_Surface* loaded = IMG_Load(file.c_str());
        ASSERT_NE(loaded, nullptr) << IMG_GetError();
        // Brought to bytes in r, g, b, a order, whatever format the PNG loaded as, so that the
        // loop below can read them one by one.
        SDL_Surface* expected = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        ASSERT_NE(expected, nullptr);
        auto make = [&c](const char* text) {
            Label* l = Label::create(text, c.family, c.size, c.box, c.h, c.v);
            l->setColor(c.color);
            if (c.stroke > 0)
                l->enableStroke(c.strokeColor, c.stroke);
            return RefPtr<Label>(l);
        };
        RefPtr<Label> fresh = make(c.text);
        // One label was drawn before its text changed, the other changes
        // before anything read its pixels.
        RefPtr<Label> redrawn = make(c.before ? c.before : c.text);
        RefPtr<Label> changedUndrawn = make(c.before ? c.before : c.text);
        const Texture2D* first = redrawn->getTexture();
        ASSERT_NE(first, nullptr);
        // Reading a pixel gets this label's first picture drawn; changedUndrawn is left unread.
        first->pixelAt(0, 0);
        AutoreleasePool::instance().drain();
        redrawn->setString(c.text);
        changedUndrawn->setString(c.text);
        // Cases without a before text start with the final text, so for them setString only gives
        // the same text again and the texture's identity is not checked.
        if (c.before) {
            EXPECT_EQ(redrawn->getTexture(), first) << "redrawn in place";
        }
        for (const Label* label : {fresh.get(), redrawn.get(), changedUndrawn.get()}) {
            const Texture2D* t = label->getTexture();
            ASSERT_NE(t, nullptr);
            ASSERT_EQ(t->getPixelsWide(), expected->w);
            ASSERT_EQ(t->getPixelsHigh(), expected->h);
            int differing = 0;
            for (int y = 0; y < expected->h; ++y)
                for (int x = 0; x < expected->w; ++x) {
                    const auto* p = static_cast<const std::uint8_t*>(expected->pixels) +
                                    y * expected->pitch + x * 4;
                    differing += t->pixelAt(x, y) != Color4B(p[0], p[1], p[2], p[3]);
                }
            EXPECT_EQ(differing, 0);
        }
        SDL_FreeSurface(expected);
    }
}

TEST_F(Labels, LabelsShareAPageAndDrawInOneCall) {
    const char* texts[] = {"1,234,567", "WAVE 12", "Best", "x2"};
    Texture2D* page = nullptr;
    for (const char* text : texts) {
        Label* l = Label::create(text, "Thonburi", 20);
        l->enableStroke({0, 0, 0}, text[0] == 'W' ? 1 : 0);
        scene()->addChild(l);
        ASSERT_NE(l->getTexture(), nullptr);
        if (!page)
            page = l->getTexture()->getPage();
        EXPECT_EQ(l->getTexture()->getPage(), page) << text;
        EXPECT_NE(l->getTexture()->getPage(), l->getTexture());
    }
    HeadlessRenderer r;
    Director::getInstance()->setRenderer(&r);
    Director::getInstance()->drawScene();
    Director::getInstance()->setRenderer(nullptr);
    // One quad for each label, and a single call, since the four quads use the same page.
    EXPECT_EQ(r.getQuadCount(), 4u);
    EXPECT_EQ(r.getDrawCallCount(), 1u);
    // A picture too large for a share of a page has its own texture.
    Label* wide = Label::create("x", "Thonburi", 12, Size(400, 20), TextHAlignment::Left);
    // At two pixels a point the box makes a picture 800 x 40 pixels.
    EXPECT_EQ(wide->getTexture()->getPage(), wide->getTexture());
}

TEST_F(Labels, ALabelsPlaceOnThePageIsTransparentAgainOnceItGoesAndTakenByTheNext) {
    RefPtr<Label> first = Label::create("HHHH", "Thonburi", 20);
    Texture2D* t = first->getTexture();
    Texture2D* page = t->getPage();
    // Copied now, because t may go with the label while the page stays.
    const int x = t->getPageX(), y = t->getPageY();
    const int w = t->getPixelsWide(), h = t->getPixelsHigh();
    // The edges are repeated around the picture for linear filtering.
    for (int row = 0; row < h; ++row) {
        EXPECT_EQ(page->pixelAt(x - 1, y + row), page->pixelAt(x, y + row));
        EXPECT_EQ(page->pixelAt(x + w, y + row), page->pixelAt(x + w - 1, y + row));
    }
    int ink = 0;
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col)
            ink += page->pixelAt(x + col, y + row).a != 0;
    // Makes sure there was something to clear, or the check after the release would pass on an
    // empty place.
    ASSERT_GT(ink, 100);
    // The pool may still hold the label, so both references have to go before its place is given
    // back.
    first = nullptr;
    AutoreleasePool::instance().drain();
    // From -1 to w and h inclusive, so the repeated edge around the picture is checked too.
    for (int row = -1; row <= h; ++row)
        for (int col = -1; col <= w; ++col)
            ASSERT_EQ(page->pixelAt(x + col, y + row).a, 0) << col << "," << row;
    // As high as "HHHH" and narrower, so it fits the place just freed and is expected to land
    // exactly there.
    Label* next = Label::create("IIII", "Thonburi", 20);
    EXPECT_EQ(next->getTexture()->getPage(), page);
    EXPECT_EQ(next->getTexture()->getPageX(), x);
    EXPECT_EQ(next->getTexture()->getPageY(), y);
}

TEST_F(Labels, ContentSizeComesFromRealGlyphMetricsInPoints) {
    Label* l = Label::create("1,234,567", "Thonburi", 23);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->getString(), "1,234,567");
    EXPECT_EQ(l->getFontFile(), kDejaVu);
    // DejaVu Sans at 23 px measures this 119 x 27. Drawn at 2x (46 px) the
    // hinting differs a little; the size in points stays close.
    EXPECT_NEAR(l->getContentSize().width, 119, 3);
    EXPECT_NEAR(l->getContentSize().height, 27, 1);
    EXPECT_EQ(l->getAnchorPoint(), Point(0.5f, 0.5f));
    // At one pixel a point the font is opened at 23 pixels, so the measured size must match
    // exactly.
    Director::getInstance()->setContentScaleFactor(1);
    Label* unscaled = Label::create("1,234,567", "Thonburi", 23);
    EXPECT_EQ(unscaled->getContentSize(), Size(119, 27));
}

TEST_F(Labels, SizeGrowsWithTheFontSize) {
    Size previous;
    for (float size : {10.0f, 20.0f, 40.0f}) {
        SCOPED_TRACE(size);
        const Size s = Label::create("WAVE 12", "Thonburi", size)->getContentSize();
        // Each size doubles the one before; 1.8 instead of 2 leaves room for hinting and rounding
        // to whole pixels.
        EXPECT_GT(s.width, previous.width * 1.8f);
        EXPECT_GT(s.height, previous.height * 1.8f);
        previous = s;
    }
}

TEST_F(Labels, BrokenSizesStillGiveAReadableLabel) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN compares false with everything, so a plain size <= 0 test would let it through. 1e9
    // checks the upper end: the height has to stay under 1000 points.
    for (float size : {0.0f, -5.0f, nan, 1e9f}) {
        SCOPED_TRACE(size);
        Label* l = Label::create("12", "Thonburi", size, Size(nan, -3), TextHAlignment::Center);
        EXPECT_GT(l->getContentSize().width, 0);
        EXPECT_LT(l->getContentSize().height, 1000);
    }
}

TEST_F(Labels, SetStringRendersAgainAtOnce) {
    Label* l = Label::create("1", "Thonburi", 20);
    const float narrow = l->getContentSize().width;
    l->setString("1,000,000");
    EXPECT_EQ(l->getString(), "1,000,000");
    EXPECT_GT(l->getContentSize().width, narrow * 4);
    l->setString("");
    // With no text there is no texture at all, so code that uses getTexture() has to allow for
    // null.
    EXPECT_EQ(l->getContentSize(), Size(0, 0));
    EXPECT_EQ(l->getTexture(), nullptr);
    scene()->addChild(l);
    drawScene(); // an empty label draws nothing and does not fail
}

TEST_F(Labels, ALabelPlacedByItsWidthSitsCentred) {
    Label* l = Label::create("HHHHHH", "Thonburi", 30);
    l->setAnchorPoint({0, 0});
    // With the anchor at the bottom left, the position is the left edge: a label 100 wide goes to
    // 110 and its middle to 160.
    l->setPosition(160 - l->getContentSize().width / 2, 300);
    scene()->addChild(l);
    auto r = drawScene();
    const auto [left, right] = inkSpan(*r, 300, 300 + l->getContentSize().height);
    ASSERT_LT(left, right);
    EXPECT_NEAR((left + right) / 2, 160, 1.0);
}

TEST_F(Labels, TextInABoxWrapsAndAligns) {
    const std::string text = "the quick brown fox jumps over the lazy dog";
    Label* line = Label::create(text, "Thonburi", 12);
    // A height of 0 leaves the height to the text, while the width stays the box's 100 however
    // short the lines are.
    Label* wrapped = Label::create(text, "Thonburi", 12, Size(100, 0), TextHAlignment::Left);
    EXPECT_EQ(line->getLineCount(), 1);
    EXPECT_GE(wrapped->getLineCount(), 3);
    EXPECT_EQ(wrapped->getContentSize().width, 100);
    EXPECT_GT(wrapped->getContentSize().height, 2.5f * line->getContentSize().height);
    Label* fixed = Label::create(text, "Thonburi", 12, Size(100, 200), TextHAlignment::Center,
                                 TextVAlignment::Center);
    EXPECT_EQ(fixed->getContentSize(), Size(100, 200));

    struct Case {
        TextHAlignment alignment;
        // The box covers x 60 to 260 with its middle at 160, so centred ink must lie within 40
        // points of 160, and the other two within 50 points of their own edge.
        float inkLeftAtLeast, inkRightAtMost;
    };
    // A short word in a 200-point box starting at x 60: where does the ink go?
    for (const Case& c :
         {Case{TextHAlignment::Left, 60, 110}, Case{TextHAlignment::Center, 120, 200},
          Case{TextHAlignment::Right, 210, 260}}) {
        // The label of the previous alignment would otherwise leave its ink in the same rows.
        scene()->removeAllChildren();
        Label* box = Label::create("Wave", "Thonburi", 14, Size(200, 30), c.alignment);
        box->setAnchorPoint({0, 0});
        box->setPosition(60, 100);
        scene()->addChild(box);
        auto r = drawScene();
        const auto [left, right] = inkSpan(*r, 100, 130);
        EXPECT_GE(left, c.inkLeftAtLeast);
        EXPECT_LE(right, c.inkRightAtMost);
        EXPECT_GT(right - left, 20);
    }
}

TEST_F(Labels, AnUnknownFamilyFallsBackToTheFirstRowLoggedOnce) {
    Label* a = Label::create("Coins", "Marker Felt", 20);
    Label* b = Label::create("Keys", "Marker Felt", 20);
    EXPECT_EQ(a->getFontFile(), kDejaVu);
    EXPECT_EQ(b->getFontFile(), kDejaVu);
    EXPECT_GT(a->getContentSize().width, 0);
    EXPECT_EQ(countLoggedContaining("unknown font \"Marker Felt\""), 1u);
}

TEST_F(Labels, WithoutAFontTableEveryFamilyIsDejaVu) {
    std::filesystem::remove(path("fonts.tsv"));
    // Drops whatever the cache has taken from the table, so that the missing file counts.
    FontCache::getInstance()->reset();
    Label* l = Label::create("Score", "NanumGothic", 20);
    EXPECT_EQ(l->getFontFile(), kDejaVu);
    EXPECT_GT(l->getContentSize().width, 0);
}

TEST_F(Labels, KoreanIsDrawnWithAHangulFont) {
    for (const char* family : {"NanumGothic", "Thonburi"}) {
        SCOPED_TRACE(family);
        Label* l = Label::create("안녕하세요 좀비", family, 20);
        // Thonburi's row names DejaVu Sans, so here the text decides the font and not the family
        // alone.
        EXPECT_EQ(l->getFontFile(), kNanum);
        ASSERT_NE(l->getTexture(), nullptr);
        int ink = 0;
        for (int y = 0; y < l->getTexture()->getPixelsHigh(); ++y)
            for (int x = 0; x < l->getTexture()->getPixelsWide(); ++x)
                ink += l->getTexture()->pixelAt(x, y).a > 128;
        EXPECT_GT(ink, 300);
    }
}

TEST_F(Labels, AnOutlineAddsItsWidthOnEverySide) {
    Label* plain = Label::create("MAX", "Thonburi", 20);
    Label* outlined = Label::create("MAX", "Thonburi", 20);
    outlined->setColor({255, 240, 230});
    outlined->enableStroke({255, 242, 215}, 1);
    EXPECT_TRUE(outlined->isStrokeEnabled());
    EXPECT_EQ(outlined->getContentSize().width, plain->getContentSize().width + 2);
    EXPECT_EQ(outlined->getContentSize().height, plain->getContentSize().height + 2);
    // A thin outline still takes a whole pixel.
    outlined->enableStroke({255, 242, 215}, 0.3f);
    // 0.3 points is 0.6 pixels, drawn as 1; a pixel on each side is 2 pixels, or 1 point.
    EXPECT_EQ(outlined->getContentSize().width, plain->getContentSize().width + 1);
    outlined->disableStroke();
    EXPECT_EQ(outlined->getContentSize(), plain->getContentSize());
}

TEST_F(Labels, ColourTintsTheText) {
    Label* l = Label::create("HHHH", "Thonburi", 40);
    l->setColor({255, 0, 0});
    l->setPosition(160, 267);
    scene()->addChild(l);
    auto r = drawScene();
    // Dark red antialiased edges count as neither; other rises only where green or blue shows, as
    // it would if the text were drawn untinted.
    int red = 0, other = 0;
    // The label's middle (160, 267) falls on pixel (320, 534), as points double and rows count
    // from the top: (534 - 267) * 2 = 534. The window is 240 x 70 pixels around it.
    for (int y = 500; y < 570; ++y)
        for (int x = 200; x < 440; ++x) {
            const Color4B c = r->pixelAt(x, y);
            if (c.r > 200 && c.g < 30 && c.b < 30)
                ++red;
            else if (c.g > 30 || c.b > 30)
                ++other;
        }
    EXPECT_GT(red, 500);
    EXPECT_EQ(other, 0);
}

} // namespace
} // namespace zx::test
