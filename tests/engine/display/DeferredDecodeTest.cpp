/*
 * Loads PNG files with decoding on demand switched on and checks when a texture becomes decoded
 * and what it then holds. Size and alpha are available from the load, while pixels arrive with the
 * first read or the first draw that shows them. Damaged files are loaded both ways, and the
 * outcomes must agree. The switch and the default pixel format are static settings of Texture2D,
 * so the tests put them back after changing them.
 */
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/display/PngHeader.h"
#include "engine/display/Sprite.h"
#include "tests/engine/display/DisplayFixture.h"

namespace zx::test {
namespace {

// Pictures loaded with their decoding put off until first needed, as the
// headless game loads them: they must read, draw and fail exactly as
// pictures decoded at once do.
class DeferredDecode : public DisplayFixture {
protected:
    void SetUp() override {
        DisplayFixture::SetUp();
        Texture2D::setDecodeOnDemand(true);
    }
    void TearDown() override {
        // The setting is static and would otherwise carry over into tests of other fixtures.
        Texture2D::setDecodeOnDemand(false);
        DisplayFixture::TearDown();
    }
    // Binary mode keeps the bytes as they are on disk, which matters for the PNG data cut and
    // altered below.
    std::string readFile(const std::string& name) const {
        std::ifstream in(path(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Empty when PngHeader refuses the bytes.
    std::optional<PngHeader> header(const std::string& bytes) const {
        return PngHeader::read(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    }
};

// Within the 12 by 8 pictures used here no channel overflows: the largest values are 220 red, 210
// green and 210 alpha. Alpha starts at 100 and stays below 255, so such a picture always counts as
// having alpha.
Color4B Gradient(int x, int y) {
    return {static_cast<std::uint8_t>(x * 20), static_cast<std::uint8_t>(y * 30), 77,
            static_cast<std::uint8_t>(100 + x * 10)};
}

TEST_F(DeferredDecode, APictureReadsAsTheSamePixelsOnlyOnceAskedFor) {
    writePng("soft.png", 12, 8, Gradient);
    Texture2D* later = TextureCache::getInstance()->addImage("soft.png");
    ASSERT_NE(later, nullptr);
    EXPECT_FALSE(later->isDecoded());
    EXPECT_EQ(later->getPixelsWide(), 12);
    // 12 by 8 pixels make 6 by 4 units, two pixels to a unit.
    EXPECT_EQ(later->getContentSize(), Size(6, 4));
    EXPECT_TRUE(later->hasAlpha());
    // The first pixel read brings the decoding about; the loop after it compares the whole
    // picture.
    EXPECT_EQ(later->pixelAt(5, 3), Gradient(5, 3));
    EXPECT_TRUE(later->isDecoded());
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 12; ++x)
            ASSERT_EQ(later->pixelAt(x, y), Gradient(x, y)) << x << "," << y;
}

TEST_F(DeferredDecode, AlphaAndTheSixteenBitFormatAreThoseOfTheMomentOfLoading) {
    writeSolidPng("opaque.png", 4, 4, {200, 100, 50, 255});
    writePng("soft.png", 12, 8, Gradient);
    // An opaque picture saved without an alpha channel, as cameras write them.
    SDL_Surface* rgb = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 24, SDL_PIXELFORMAT_RGB24);
    ASSERT_NE(rgb, nullptr);
    ASSERT_EQ(IMG_SavePNG(rgb, path("rgb.png").c_str()), 0);
    SDL_FreeSurface(rgb);

    // The 16-bit format is the default only during these two loads. It must stick to the soft
    // picture, though that is decoded after the switch back, and must pass over the one without
    // alpha.
    Texture2D::setDefaultAlphaPixelFormat(Texture2D::PixelFormat::RGBA4444);
    Texture2D* soft = TextureCache::getInstance()->addImage("soft.png");
    Texture2D* plain = TextureCache::getInstance()->addImage("rgb.png");
    Texture2D::setDefaultAlphaPixelFormat(Texture2D::PixelFormat::RGBA8888);
    ASSERT_NE(soft, nullptr);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(soft->getPixelFormat(), Texture2D::PixelFormat::RGBA4444);
    EXPECT_FALSE(plain->hasAlpha());
    EXPECT_EQ(plain->getPixelFormat(), Texture2D::PixelFormat::RGBA8888);
    // Decoded after the format went back: still shown as 16 bits show it.
    const Color4B c = Gradient(7, 5);
    // Keeps the upper four bits and spreads 0 to 15 over 0 to 255 by multiplying with 17. The red
    // of 140 at this pixel becomes 8 and then 136.
    auto four = [](std::uint8_t v) { return static_cast<std::uint8_t>((v >> 4) * 17); };
    EXPECT_EQ(soft->pixelAt(7, 5), Color4B(four(c.r), four(c.g), four(c.b), four(c.a)));
}

TEST_F(DeferredDecode, DamagedFilesFailAsTheyAlwaysHave) {
    writePng("good.png", 12, 8, Gradient);
    const std::string good = readFile("good.png");
    std::string flipped = good;
    // Changes one byte in the middle and leaves the length alone, so the damage cannot be told
    // from the size.
    flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 0x5a);
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"cut.png", good.substr(0, good.size() - 20)},
        {"half.png", good.substr(0, good.size() / 2)},
        {"flipped.png", flipped},
        {"text.png", "not a picture at all"},
        {"empty.png", ""},
    };
    for (const auto& c : cases) {
        writeText(c.name, c.bytes);
        // PngHeader must refuse files whose beginning is intact too, such as the one short of its
        // last 20 bytes. Reading the dimensions alone would not be enough.
        EXPECT_FALSE(header(c.bytes)) << c.name;
        Texture2D::setDecodeOnDemand(false);
        Texture2D* atOnce = TextureCache::getInstance()->addImage(c.name);
        // Without this the second addImage would find the first texture in the cache and never
        // load the file again. After it, atOnce is only compared with null.
        TextureCache::getInstance()->removeTextureForKey(c.name);
        Texture2D::setDecodeOnDemand(true);
        Texture2D* deferred = TextureCache::getInstance()->addImage(c.name);
        EXPECT_EQ(deferred == nullptr, atOnce == nullptr) << c.name;
        if (deferred) {
            // With its header refused, a file that loads at all must have been decoded at once, so
            // damage shows at loading and not at the first draw.
            EXPECT_TRUE(deferred->isDecoded()) << c.name << ": left to the decoder";
        }
        TextureCache::getInstance()->removeTextureForKey(c.name);
    }
    EXPECT_TRUE(header(good));
    EXPECT_EQ(header(good)->width, 12);
    EXPECT_EQ(header(good)->height, 8);
}

TEST_F(DeferredDecode, APageIsDecodedOnlyWhenOneOfItsPicturesShows) {
    FileUtils::getInstance()->setSearchPaths({"hd"});
    // Red fills the left half of the page and blue the right, so the region cut at x = 40 is
    // wholly blue.
    writePng("hd/atlas/page.png", 64, 32, [](int x, int) { return x < 32 ? kRed : kBlue; });
    writeText("hd/atlas.tsv", "red.png\tatlas/page.png\t0\t0\t20\t20\n"
                              "blue.png\tatlas/page.png\t40\t0\t20\t20\n");
    Sprite* away = Sprite::create("red.png");
    ASSERT_NE(away, nullptr);
    away->setAnchorPoint({0, 0});
    away->setPosition(-40, 10); // wholly beyond the left edge
    scene()->addChild(away);
    auto nothing = drawScene();
    // Has to be checked before the blue sprite is drawn, as both pictures come from the same page.
    EXPECT_FALSE(away->getTexture()->isDecoded()) << "a picture that shows nowhere is not needed";
    EXPECT_EQ(nothing->getQuadCount(), 0u);

    Sprite* edge = Sprite::create("blue.png");
    edge->setAnchorPoint({0, 0});
    // The 20 pixel picture is 10 units wide and spans -5 to 5, so x = 2 falls inside it and x = 8
    // beyond it.
    edge->setPosition(-5, 10); // half on the screen
    scene()->addChild(edge);
    auto drawn = drawScene();
    EXPECT_TRUE(edge->getTexture()->isDecoded());
    // The red sprite is still in the scene but adds no quad.
    EXPECT_EQ(drawn->getQuadCount(), 1u);
    EXPECT_TRUE(near(drawn->pixelAtDesign({2, 15}), kBlue));
    EXPECT_TRUE(near(drawn->pixelAtDesign({8, 15}), kBlack)) << "nothing past its right edge";
}

} // namespace
} // namespace zx::test
