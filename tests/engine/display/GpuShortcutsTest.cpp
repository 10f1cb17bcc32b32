// The accelerated renderer draws quads that hide what they cover without
// blending, and quads of one-colour texels without their texture. Both must
// leave exactly the pixels the quads drawn as given leave: these tests draw
// the same frames through OpenGL (SDL's offscreen video driver; llvmpipe
// without a GPU) with the shortcuts on and off and compare every byte.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <SDL.h>

#include <gtest/gtest.h>

#include "engine/display/SdlRenderer.h"
#include "engine/display/Texture2D.h"
#include "tests/engine/display/DisplayFixture.h"
#include "tests/engine/platform/ScopedEnv.h"

// Mesa keeps allocations past its unloading that the leak checker reports;
// in the sanitizer build this program runs without the leak check (the
// address checks stay on).
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}

namespace zx::test {
namespace {

constexpr int kTargetW = 96, kTargetH = 80;
constexpr int kPageW = 48, kPageH = 16;

// Blocks of eight columns: opaque texels of many colours; one translucent
// colour; one opaque colour; alpha running through 0, 255 and values
// between; the opaque colour again, with one translucent texel in its
// middle; no alpha, in many colours. Each block borders the next, so a
// filtered edge reads both.
std::vector<std::uint8_t> PagePixels() {
    std::vector<std::uint8_t> rgba(kPageW * kPageH * 4);
    for (int y = 0; y < kPageH; ++y)
        for (int x = 0; x < kPageW; ++x) {
            std::uint8_t* p = &rgba[(y * kPageW + x) * 4];
            const auto set = [p](int r, int g, int b, int a) {
                p[0] = static_cast<std::uint8_t>(r);
                p[1] = static_cast<std::uint8_t>(g);
                p[2] = static_cast<std::uint8_t>(b);
                p[3] = static_cast<std::uint8_t>(a);
            };
            switch (x / 8) {
            case 0:
                set(x * 31 + y * 7, x * 5 + y * 29, x * y + 3, 255);
                break;
            case 1:
                set(40, 90, 200, 128);
                break;
            case 2:
                set(10, 20, 30, 255);
                break;
            case 3: {
                const int a = (x * 7 + y * 13) % 4;
                set(x * 9, y * 15, 77, a == 0 ? 0 : a == 1 ? 255 : x * 17 + y * 3);
                break;
            }
            case 5:
                set(x * 20, y * 9, 5, 0);
                break;
            default:
                if (x == 36 && y == 8)
                    set(200, 0, 0, 60);
                else
                    set(10, 20, 30, 255);
            }
        }
    return rgba;
}

struct Case {
    const char* name;
    SDL_Rect texels;    // on the page
    SDL_FRect where;    // design units (origin bottom left), before turning
    float turn;         // degrees, about the quad's centre
    Color4B colours[4]; // bottom left, bottom right, top right, top left
    BlendMode blend;
};

constexpr Color4B kWhite{255, 255, 255, 255};
constexpr Color4B kTint{200, 100, 50, 255};
constexpr Color4B kHalf{255, 255, 255, 128};
constexpr Color4B kNone{255, 255, 255, 0};

const Case kCases[] = {
    {"opaque texels, inside their block",
     {1, 1, 6, 14},
     {4, 4, 18, 40},
     0,
     {kWhite, kWhite, kWhite, kWhite},
     BlendMode::Normal},
    {"opaque texels, edge filtered with the next block",
     {1, 1, 7, 14},
     {24, 4, 21, 40},
     0,
     {kWhite, kWhite, kWhite, kWhite},
     BlendMode::Normal},
    {"opaque texels, translucent vertices",
     {1, 1, 6, 14},
     {48, 4, 18, 40},
     0,
     {kHalf, kHalf, kHalf, kHalf},
     BlendMode::Normal},
    {"opaque texels, one translucent corner",
     {1, 1, 6, 14},
     {70, 4, 18, 40},
     0,
     {kWhite, kWhite, kHalf, kWhite},
     BlendMode::Normal},
    {"opaque texels, turned",
     {1, 1, 6, 14},
     {30, 30, 20, 30},
     33,
     {kTint, kTint, kTint, kTint},
     BlendMode::Normal},
    {"opaque texels, added",
     {1, 1, 6, 14},
     {60, 40, 20, 30},
     0,
     {kWhite, kWhite, kWhite, kWhite},
     BlendMode::Additive},
    {"one translucent colour",
     {9, 1, 6, 14},
     {2, 46, 40, 30},
     0,
     {kWhite, kWhite, kWhite, kWhite},
     BlendMode::Normal},
    {"one translucent colour, tinted",
     {9, 1, 6, 14},
     {40, 50, 30, 25},
     0,
     {kTint, kTint, kTint, kTint},
     BlendMode::Normal},
    {"one translucent colour, turned",
     {9, 1, 6, 14},
     {60, 10, 25, 35},
     -20,
     {kWhite, kWhite, kWhite, kWhite},
     BlendMode::Normal},
    {"one opaque colour",
     {17, 1, 6, 14},
     {70, 50, 20, 25},
     0,
     {kWhite, kWhite, kWhite, kWhite},
     BlendMode::Normal},
    {"one opaque colour, translucent vertices",
     {17, 1, 6, 14},
     {10, 20, 30, 20},
     0,
     {kHalf, kHalf, kHalf, kHalf},
     BlendMode::Normal},
    {"one opaque colour, shaded",
     {17, 1, 6, 14},
     {50, 25, 30, 30},
     0,
     {kWhite, kTint, kHalf, kWhite},
     BlendMode::Normal},
    {"one opaque colour, edge filtered with the next block",
     {17, 1, 7, 14},
     {20, 60, 30, 18},
     0,
     {kWhite, kWhite, kWhite, kWhite},
     BlendMode::Normal},
    {"no alpha in the texels",
     {41, 1, 6, 14},
     {5, 30, 40, 30},
     10,
     {kWhite, kWhite, kWhite, kWhite},
     BlendMode::Normal},
    {"no alpha in the texels, added",
     {41, 1, 6, 14},
     {40, 20, 30, 30},
     0,
     {kWhite, kWhite, kWhite, kWhite},
     BlendMode::Additive},
    {"no alpha in the texels but at a filtered edge",
     {40, 1, 6, 14},
     {50, 50, 40, 25},
     0,
     {kWhite, kWhite, kWhite, kWhite},
     BlendMode::Normal},
    {"no alpha in the vertices",
     {1, 1, 6, 14},
     {20, 40, 30, 30},
     0,
     {kNone, kNone, kNone, kNone},
     BlendMode::Normal},
    {"no alpha in three vertices",
     {1, 1, 6, 14},
     {30, 10, 30, 30},
     0,
     {kNone, kNone, kWhite, kNone},
     BlendMode::Additive},
    {"one colour but for one texel",
     {33, 1, 6, 14},
     {36, 2, 24, 36},
     0,
     {kWhite, kWhite, kWhite, kWhite},
     BlendMode::Normal},
};

// A quad of the page's texels over where (turned about its centre).
Quad MakeQuad(const Case& c) {
    const float cx = c.where.x + c.where.w / 2, cy = c.where.y + c.where.h / 2;
    const float angle = c.turn * 3.14159265f / 180;
    const float cs = std::cos(angle), sn = std::sin(angle);
    const float xs[4] = {c.where.x, c.where.x + c.where.w, c.where.x + c.where.w, c.where.x};
    const float ys[4] = {c.where.y, c.where.y, c.where.y + c.where.h, c.where.y + c.where.h};
    const float u0 = static_cast<float>(c.texels.x) / kPageW;
    const float u1 = static_cast<float>(c.texels.x + c.texels.w) / kPageW;
    const float v0 = static_cast<float>(c.texels.y) / kPageH;
    const float v1 = static_cast<float>(c.texels.y + c.texels.h) / kPageH;
    const float us[4] = {u0, u1, u1, u0}, vs[4] = {v1, v1, v0, v0};
    Quad quad;
    for (int i = 0; i < 4; ++i) {
        const float dx = xs[i] - cx, dy = ys[i] - cy;
        quad.corners[i].position = {cx + dx * cs - dy * sn, cy + dx * sn + dy * cs};
        quad.corners[i].u = us[i];
        quad.corners[i].v = vs[i];
        quad.corners[i].color = c.colours[i];
    }
    return quad;
}

class GpuShortcutsTest : public DisplayFixture {
protected:
    void SetUp() override {
        DisplayFixture::SetUp();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window_ = SDL_CreateWindow("gpu", 0, 0, kTargetW, kTargetH,
                                   SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
        sdl_ =
            SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
        ASSERT_NE(sdl_, nullptr) << "no OpenGL renderer: " << SDL_GetError();
        target_ = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET,
                                    kTargetW, kTargetH);
        ASSERT_NE(target_, nullptr) << SDL_GetError();
        SDL_SetRenderTarget(sdl_, target_);
        renderer_ = std::make_unique<SdlRenderer>(sdl_, false);
        renderer_->setDesignSize({kTargetW, kTargetH});
        const std::vector<std::uint8_t> rgba = PagePixels();
        page_ = Texture2D::createWithPixels(rgba.data(), kPageW, kPageH, "page");
        ASSERT_NE(page_, nullptr);
    }
    void TearDown() override {
        page_ = nullptr;
        renderer_.reset();
        if (target_)
            SDL_DestroyTexture(target_);
        if (sdl_)
            SDL_DestroyRenderer(sdl_);
        if (window_)
            SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        DisplayFixture::TearDown();
    }

    // The frame's bytes: a translucent shaded background over the target
    // (no texture, so that each case's quads start a batch of their own),
    // then the cases' quads in order.
    std::vector<std::uint8_t> Draw(bool shortcuts, const std::vector<Case>& cases) {
        renderer_->setGpuShortcuts(shortcuts);
        renderer_->setClearColor({30, 60, 90, 200});
        renderer_->beginFrame();
        renderer_->drawQuad(
            nullptr,
            MakeQuad(
                {"background",
                 {0, 0, 0, 0},
                 {0, 0, kTargetW, kTargetH},
                 0,
                 {{250, 10, 60, 140}, {20, 240, 90, 255}, {90, 30, 220, 20}, {128, 128, 0, 200}},
                 BlendMode::Normal}),
            BlendMode::Normal);
        for (const Case& c : cases)
            renderer_->drawQuad(page_.get(), MakeQuad(c), c.blend);
        renderer_->endFrame();
        std::vector<std::uint8_t> pixels(kTargetW * kTargetH * 4);
        EXPECT_EQ(SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(),
                                       kTargetW * 4),
                  0)
            << SDL_GetError();
        return pixels;
    }

    // Where the frames differ first, or "" when they do not.
    static std::string FirstDifference(const std::vector<std::uint8_t>& a,
                                       const std::vector<std::uint8_t>& b) {
        for (std::size_t i = 0; i < a.size(); ++i)
            if (a[i] != b[i]) {
                const std::size_t pixel = i / 4;
                return "pixel (" + std::to_string(pixel % kTargetW) + ", " +
                       std::to_string(pixel / kTargetW) + ") channel " + std::to_string(i % 4) +
                       ": " + std::to_string(a[i]) + " against " + std::to_string(b[i]) +
                       " as given";
            }
        return "";
    }

    ScopedEnv driver_{"SDL_VIDEODRIVER", "offscreen"};
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    SDL_Texture* target_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
    RefPtr<Texture2D> page_;
};

TEST_F(GpuShortcutsTest, EachQuadGivesThePixelsItGivesAsGiven) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const auto plain = Draw(false, {c});
        EXPECT_EQ(FirstDifference(Draw(true, {c}), plain), "");
    }
}

TEST_F(GpuShortcutsTest, AllQuadsInOneFrameGiveThePixelsTheyGiveAsGiven) {
    const std::vector<Case> all(std::begin(kCases), std::end(kCases));
    const auto plain = Draw(false, all);
    EXPECT_EQ(FirstDifference(Draw(true, all), plain), "");
}

TEST_F(GpuShortcutsTest, PixelsEditedBetweenFramesAreSeen) {
    // Drawn once with all its texels opaque, then with one made translucent.
    const Case c = kCases[0];
    Draw(true, {c});
    page_->editPixels()[(5 * kPageW + 3) * 4 + 3] = 90;
    const auto plain = Draw(false, {c});
    EXPECT_EQ(FirstDifference(Draw(true, {c}), plain), "");
}

} // namespace
} // namespace zx::test
