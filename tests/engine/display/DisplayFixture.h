/*
 * Gives display tests a running scene, a throwaway resource folder and a captured log, with
 * helpers to fill and inspect them. SetUp makes the folder and points FileUtils at it, so a test
 * first writes its pictures or texts there, then builds nodes on the scene, calls drawScene() and
 * compares pixels of the returned renderer with near(). Log lines of Warning and above gather in
 * logged_ for the length of the test. The engine's singletons outlive a single test, so TearDown
 * empties the caches and puts the log sink back.
 */
#pragma once

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/display/AnimationCache.h"
#include "engine/display/FontCache.h"
#include "engine/display/SpriteFrameCache.h"
#include "engine/display/SurfaceRenderer.h"
#include "engine/display/Texture2D.h"
#include "engine/display/TextureCache.h"
#include "engine/platform/FileUtils.h"
#include "tests/support/EngineFixture.h"

namespace zx::test {

// Plain colours the drawing tests paint and look for.
inline constexpr Color4B kRed{255, 0, 0, 255};
inline constexpr Color4B kGreen{0, 255, 0, 255};
inline constexpr Color4B kBlue{0, 0, 255, 255};
inline constexpr Color4B kBlack{0, 0, 0, 255};

// A test name for a table case from its readable name: its letters and
// digits (gtest allows no others).
template <typename Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    // Punctuation and blanks drop out, so "RGB565, converted first" becomes
    // "RGB565convertedfirst". Two cases of one table must therefore differ in a letter or digit,
    // as gtest refuses duplicate names.
    std::string name;
    for (const char* p = info.param.name; *p; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p)))
            name += *p;
    return name;
}

// A running scene at the game's content scale (2 pixels per point) with a
// temporary resource folder that the tests write their own pictures into, and
// the log captured.
class DisplayFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Director::getInstance()->setContentScaleFactor(2);
        // mkdtemp writes the folder's real name over the X's, so this has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/zx-display-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
        FileUtils::getInstance()->setResourceRoot(folder_);
        FileUtils::getInstance()->setSearchPaths({});
        FileUtils::getInstance()->setWritablePath(folder_ + "/save");
        // The sink holds this fixture's address, so TearDown has to put the previous one back
        // before the fixture goes.
        previousSink_ = Log::setSink([this](LogLevel level, std::string_view line) {
            if (level >= LogLevel::Warning)
                logged_.emplace_back(line);
        });
    }

    void TearDown() override {
        Log::setSink(previousSink_);
        TextureCache::getInstance()->removeAllTextures();
        SpriteFrameCache::getInstance()->removeSpriteFrames();
        AnimationCache::getInstance()->removeAllAnimations();
        FontCache::getInstance()->reset();
        Texture2D::setDefaultAlphaPixelFormat(Texture2D::PixelFormat::RGBA8888);
        EngineFixture::TearDown();
        FileUtils::destroyInstance();
        // Given an error code, remove_all reports a failure there instead of throwing, so a folder
        // that cannot be removed does not fail the test.
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    std::string path(const std::string& name) const { return folder_ + "/" + name; }

    // A PNG of w x h pixels coloured by paint(x, y) (origin top left).
    void writePng(const std::string& name, int w, int h,
                  const std::function<Color4B(int, int)>& paint) const {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(s, nullptr);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const Color4B c = paint(x, y);
                // Rows are pitch bytes apart, which may be more than w * 4. RGBA32 names the order
                // of the bytes, so r, g, b, a fit on any machine.
                auto* p = static_cast<std::uint8_t*>(s->pixels) + y * s->pitch + x * 4;
                p[0] = c.r;
                p[1] = c.g;
                p[2] = c.b;
                p[3] = c.a;
            }
        std::filesystem::create_directories(std::filesystem::path(path(name)).parent_path());
        ASSERT_EQ(IMG_SavePNG(s, path(name).c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(s);
    }
    void writeSolidPng(const std::string& name, int w, int h, Color4B c) const {
        writePng(name, w, h, [c](int, int) { return c; });
    }
    void writeText(const std::string& name, const std::string& text) const {
        std::filesystem::create_directories(std::filesystem::path(path(name)).parent_path());
        // The temporary stream closes at the end of this statement, so the file is complete when
        // the caller loads it.
        std::ofstream(path(name), std::ios::binary) << text;
    }

    bool loggedContaining(const std::string& part) const {
        for (const std::string& line : logged_)
            if (line.find(part) != std::string::npos)
                return true;
        return false;
    }
    std::size_t countLoggedContaining(const std::string& part) const {
        std::size_t n = 0;
        for (const std::string& line : logged_)
            n += line.find(part) != std::string::npos;
        return n;
    }

    // The running scene drawn by the software renderer at the game's window
    // size (640 x 1068 pixels for the 320 x 534 design area).
    std::unique_ptr<SurfaceRenderer> drawScene(int w = 640, int h = 1068) {
        auto renderer = SurfaceRenderer::create(w, h);
        EXPECT_NE(renderer, nullptr);
        if (!renderer)
            return renderer;
        // The director is only lent the renderer: it is taken back before returning, since the
        // caller owns it and may destroy it at any time.
        Director::getInstance()->setRenderer(renderer.get());
        Director::getInstance()->drawScene();
        Director::getInstance()->setRenderer(nullptr);
        return renderer;
    }

    std::string folder_;
    std::vector<std::string> logged_;
    Log::Sink previousSink_;
};

// Channels within tol of each other.
inline ::testing::AssertionResult near(Color4B actual, Color4B expected, int tol = 3) {
    // The channels become ints here, so the difference can go below zero before abs. The bound is
    // included: with tol 3, 252 matches 255 and 251 does not.
    auto close = [tol](int a, int b) { return std::abs(a - b) <= tol; };
    if (close(actual.r, expected.r) && close(actual.g, expected.g) && close(actual.b, expected.b) &&
        close(actual.a, expected.a))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << int(actual.r) << "," << int(actual.g) << "," << int(actual.b) << ","
           << int(actual.a) << ") expected (" << int(expected.r) << "," << int(expected.g) << ","
           << int(expected.b) << "," << int(expected.a) << ")";
}

} // namespace zx::test
