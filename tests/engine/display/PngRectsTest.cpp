#include "engine/display/PngRects.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>

#include <gtest/gtest.h>

#include "engine/display/RenderTexture.h"
#include "engine/display/Sprite.h"
#include "tests/engine/display/DisplayFixture.h"

namespace zx::test {
namespace {

Color4B Noise(int x, int y) {
    const auto v = [&](int k) {
        return static_cast<std::uint8_t>((x * 31 + y * 17 + k) * 2654435761u >> 24);
    };
    return {v(1), v(2), v(3), static_cast<std::uint8_t>(x % 5 == 0 ? 0 : v(4))};
}

class PngRects : public DisplayFixture {
protected:
    std::string bytes(const std::string& name) const {
        std::ifstream in(path(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The picture as IMG_Load decodes it, in RGBA8888.
    SDL_Surface* whole(const std::string& name) const {
        SDL_Surface* loaded = IMG_Load(path(name).c_str());
        SDL_Surface* rgba =
            loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
        SDL_FreeSurface(loaded);
        return rgba;
    }
};

bool SameAsPart(const SDL_Surface* whole, const SDL_Rect& r, const SDL_Surface* part) {
    if (part->w != r.w || part->h != r.h)
        return false;
    for (int y = 0; y < r.h; ++y)
        if (std::memcmp(static_cast<const std::uint8_t*>(part->pixels) + y * part->pitch,
                        static_cast<const std::uint8_t*>(whole->pixels) + (r.y + y) * whole->pitch +
                            r.x * 4,
                        static_cast<std::size_t>(r.w) * 4) != 0)
            return false;
    return true;
}

TEST_F(PngRects, GiveThePixelsOfTheWholeDecodeInPlace) {
    writePng("rgba.png", 53, 41, Noise);
    SDL_Surface* rgb = SDL_CreateRGBSurfaceWithFormat(0, 53, 41, 24, SDL_PIXELFORMAT_RGB24);
    for (int y = 0; y < 41; ++y)
        for (int x = 0; x < 53; ++x) {
            auto* p = static_cast<std::uint8_t*>(rgb->pixels) + y * rgb->pitch + x * 3;
            const Color4B c = Noise(x, y);
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
        }
    ASSERT_EQ(IMG_SavePNG(rgb, path("rgb.png").c_str()), 0);
    SDL_FreeSurface(rgb);
    const std::vector<SDL_Rect> rects = {{0, 0, 53, 41}, {0, 0, 1, 1},    {52, 40, 1, 1},
                                         {10, 5, 20, 7}, {12, 8, 30, 30}, {0, 40, 53, 1}};
    for (const char* name : {"rgba.png", "rgb.png"}) {
        SDL_Surface* reference = whole(name);
        ASSERT_NE(reference, nullptr);
        const std::vector<SDL_Surface*> parts = DecodePngRects(bytes(name), rects);
        ASSERT_EQ(parts.size(), rects.size()) << name;
        for (std::size_t i = 0; i < rects.size(); ++i) {
            EXPECT_TRUE(SameAsPart(reference, rects[i], parts[i])) << name << " rect " << i;
            SDL_FreeSurface(parts[i]);
        }
        SDL_FreeSurface(reference);
    }
}

TEST_F(PngRects, LeaveOtherFilesToTheWholeDecode) {
    writePng("good.png", 20, 10, Noise);
    const std::string good = bytes("good.png");
    // A palette picture (8 bits per pixel).
    SDL_Surface* indexed = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 8, SDL_PIXELFORMAT_INDEX8);
    ASSERT_NE(indexed, nullptr);
    ASSERT_EQ(IMG_SavePNG(indexed, path("indexed.png").c_str()), 0);
    SDL_FreeSurface(indexed);
    std::string flipped = good;
    flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 0x5a);
    const struct {
        const char* what;
        std::string file;
        SDL_Rect rect;
    } cases[] = {
        {"a palette", bytes("indexed.png"), {0, 0, 4, 4}},
        {"cut short", good.substr(0, good.size() - 30), {0, 0, 20, 10}},
        {"a damaged body", flipped, {0, 0, 20, 10}},
        {"not a picture", "no picture here", {0, 0, 1, 1}},
        {"beyond the picture", good, {15, 5, 6, 5}},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(DecodePngRects(c.file, {c.rect}).empty()) << c.what;
}

// A headless picture of the screen decodes only the parts of a page that it
// shows: the page stays undecoded, and the picture is the one a decoded page
// gives.
TEST_F(PngRects, AHeadlessScreenshotLeavesItsPagesUndecoded) {
    FileUtils::getInstance()->setSearchPaths({"hd"});
    writePng("hd/atlas/page.png", 96, 64, Noise);
    writeText("hd/atlas.tsv", "a.png\tatlas/page.png\t0\t0\t30\t20\n"
                              "b.png\tatlas/page.png\t40\t30\t50\t30\n"
                              "c.png\tatlas/page.png\t10\t40\t20\t20\n");
    const auto shoot = [this](bool deferred, bool& decodedAfter) {
        Texture2D::setDecodeOnDemand(deferred);
        scene()->removeAllChildren();
        TextureCache::getInstance()->removeAllTextures();
        const struct {
            const char* name;
            Point at;
            float rotation;
        } sprites[] = {{"a.png", {40, 50}, 0}, {"b.png", {120, 80}, 25}, {"a.png", {200, 60}, 90}};
        Texture2D* page = nullptr;
        for (const auto& s : sprites) {
            Sprite* sprite = Sprite::create(s.name);
            EXPECT_NE(sprite, nullptr);
            sprite->setPosition(s.at);
            sprite->setRotation(s.rotation);
            sprite->setScale(2);
            scene()->addChild(sprite);
            page = sprite->getTexture()->getPage();
        }
        RenderTexture* rt = RenderTexture::create(320, 534);
        rt->renderScene();
        SDL_Surface* shot = rt->newSurface();
        decodedAfter = page->isDecoded();
        Texture2D::setDecodeOnDemand(false);
        return shot;
    };
    bool decodedWhole = false, decodedByParts = true;
    SDL_Surface* fromWholePage = shoot(false, decodedWhole);
    SDL_Surface* fromParts = shoot(true, decodedByParts);
    ASSERT_NE(fromWholePage, nullptr);
    ASSERT_NE(fromParts, nullptr);
    EXPECT_TRUE(decodedWhole);
    EXPECT_FALSE(decodedByParts);
    ASSERT_EQ(fromParts->pitch, fromWholePage->pitch);
    EXPECT_EQ(std::memcmp(fromParts->pixels, fromWholePage->pixels,
                          static_cast<std::size_t>(fromParts->pitch) * fromParts->h),
              0);
    SDL_FreeSurface(fromWholePage);
    SDL_FreeSurface(fromParts);
}

} // namespace
} // namespace zx::test
