#include "engine/display/JpegFile.h"

#include <cstdint>
#include <string>

#include <SDL.h>
#include <SDL_image.h>

#include <gtest/gtest.h>

#include "tests/engine/display/DisplayFixture.h"
#include "tests/engine/platform/TempDir.h"

namespace zx::test {
namespace {

// Odd sides, so that the last blocks are partly outside the picture; every
// channel varies on its own and alpha runs through 0, 255 and values
// between (JPEG keeps none of it).
SDL_Surface* MakePicture(Uint32 format, int w, int h) {
    SDL_Surface* rgba = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            auto* p = static_cast<std::uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
            p[0] = static_cast<std::uint8_t>(x * 37 + y * 11);
            p[1] = static_cast<std::uint8_t>(x * 5 + y * 29);
            p[2] = static_cast<std::uint8_t>((x / 8) * 90 + y * 3);
            p[3] = static_cast<std::uint8_t>(x % 3 == 0 ? 0 : x % 3 == 1 ? 255 : x * 17 + y);
        }
    SDL_Surface* out = SDL_ConvertSurfaceFormat(rgba, format, 0);
    SDL_FreeSurface(rgba);
    return out;
}

struct Case {
    const char* name;
    Uint32 format;
    int w, h, quality;
};

class JpegFiles : public DisplayFixture, public ::testing::WithParamInterface<Case> {};

// The file is the one SDL_image writes for the picture converted to RGB24,
// byte for byte, whatever the picture's own byte order.
TEST_P(JpegFiles, AreSdlImagesFilesByteForByte) {
    const Case& c = GetParam();
    SDL_Surface* picture = MakePicture(c.format, c.w, c.h);
    ASSERT_NE(picture, nullptr) << SDL_GetError();
    TempDir folder;
    ASSERT_TRUE(WriteJpeg(picture, folder / "ours.jpg", c.quality));
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_RGB24, 0);
    ASSERT_EQ(IMG_SaveJPG(rgb, (folder / "sdl.jpg").c_str(), c.quality), 0) << IMG_GetError();
    const std::string ours = folder.read("ours.jpg"), sdls = folder.read("sdl.jpg");
    EXPECT_GT(ours.size(), 100u);
    EXPECT_TRUE(ours == sdls) << ours.size() << " bytes against SDL_image's " << sdls.size();
    SDL_FreeSurface(rgb);
    SDL_FreeSurface(picture);
}

const Case kCases[] = {
    {"ARGB8888, the software renderer's", SDL_PIXELFORMAT_ARGB8888, 97, 83, 90},
    {"RGBA bytes, a window's read-back", SDL_PIXELFORMAT_RGBA32, 97, 83, 90},
    {"ARGB bytes", SDL_PIXELFORMAT_ARGB32, 33, 17, 90},
    {"ABGR bytes", SDL_PIXELFORMAT_ABGR32, 33, 17, 90},
    {"RGB24", SDL_PIXELFORMAT_RGB24, 97, 83, 90},
    {"BGR24", SDL_PIXELFORMAT_BGR24, 16, 16, 90},
    {"RGB565, converted first", SDL_PIXELFORMAT_RGB565, 41, 9, 90},
    {"another quality", SDL_PIXELFORMAT_ARGB8888, 97, 83, 55},
    {"one pixel", SDL_PIXELFORMAT_ARGB8888, 1, 1, 90},
};

INSTANTIATE_TEST_SUITE_P(Formats, JpegFiles, ::testing::ValuesIn(kCases), CaseName<Case>);

class JpegFileErrors : public DisplayFixture {};

TEST_F(JpegFileErrors, AreFalseWithALogLine) {
    EXPECT_FALSE(WriteJpeg(nullptr, "/tmp/never.jpg", 90));
    EXPECT_TRUE(loggedContaining("no picture to write to \"/tmp/never.jpg\""));
    SDL_Surface* picture = MakePicture(SDL_PIXELFORMAT_ARGB8888, 8, 8);
    EXPECT_FALSE(WriteJpeg(picture, "/nonexistent-folder/shot.jpg", 90));
    EXPECT_TRUE(loggedContaining("cannot write \"/nonexistent-folder/shot.jpg\""));
    // A full disk: libjpeg stops at the first buffer it cannot write.
    EXPECT_FALSE(WriteJpeg(picture, "/dev/full", 90));
    EXPECT_TRUE(loggedContaining("cannot encode \"/dev/full\""));
    // A picture wider than JPEG allows.
    SDL_Surface* wide = SDL_CreateRGBSurfaceWithFormat(0, 70000, 1, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(wide, nullptr);
    TempDir folder;
    EXPECT_FALSE(WriteJpeg(wide, folder / "wide.jpg", 90));
    EXPECT_TRUE(loggedContaining("cannot encode"));
    SDL_FreeSurface(wide);
    SDL_FreeSurface(picture);
}

} // namespace
} // namespace zx::test
