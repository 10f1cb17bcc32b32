/*
 * Holds the engine's own quad drawing to SDL's software renderer, bit for bit. Each case is turned
 * into four vertices once for each side, drawn by both onto identical targets, and compared; a
 * second pass draws from a cut-out holding just the texels the quad reads. Another test covers the
 * quads that must be refused without touching the target. The last one draws a whole scene twice,
 * with direct blits and without, and expects the same picture. Pages and targets are filled by
 * fixed formulas, so two calls give equal surfaces and one can serve as the reference for another.
 */
#include "engine/display/SoftwareQuad.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include <SDL.h>

#include <gtest/gtest.h>

#include "engine/display/Label.h"
#include "engine/display/Sprite.h"
#include "engine/input/ScrollView.h"
#include "tests/engine/display/DisplayFixture.h"

namespace zx::test {
namespace {

// Odd sizes: texel coordinates from uv * size are not exact.
constexpr int kPageW = 61, kPageH = 47;
constexpr int kTargetW = 97, kTargetH = 83;

// Every channel differs from texel to texel and alpha runs through 0, 255
// and values between, so that a wrong texel or a wrong blend shows.
SDL_Surface* MakePage() {
    // Alpha traced along the first row: x = 0 gives remainder 0 and alpha 0, x = 3 gives 21 % 5 =
    // 1 and alpha 255, x = 1 gives remainder 2 and alpha 17. The casts wrap sums above 255, which
    // keeps neighbouring texels far apart.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kPageW, kPageH, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < kPageH; ++y)
        for (int x = 0; x < kPageW; ++x) {
            auto* p = static_cast<std::uint8_t*>(s->pixels) + y * s->pitch + x * 4;
            p[0] = static_cast<std::uint8_t>(x * 37 + y * 11);
            p[1] = static_cast<std::uint8_t>(x * 5 + y * 29);
            p[2] = static_cast<std::uint8_t>(x * y + 3);
            const int a = (x * 7 + y * 13) % 5;
            p[3] = a == 0 ? 0 : a == 1 ? 255 : static_cast<std::uint8_t>(x * 17 + y * 3);
        }
    return s;
}

// A target with partly transparent pixels of its own.
SDL_Surface* MakeTarget() {
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormat(0, kTargetW, kTargetH, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < kTargetH; ++y)
        for (int x = 0; x < kTargetW; ++x) {
            auto* p = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) +
                                                       y * s->pitch) +
                      x;
            // Every third pixel along a row is opaque and the others take alpha from x, so (1, 0)
            // has 9. This way the destination's alpha takes part in the comparison as well as its
            // colour.
            const std::uint32_t a =
                (x + y) % 3 == 0 ? 255 : static_cast<std::uint32_t>(x * 9) & 0xff;
            *p = (a << 24) | (static_cast<std::uint32_t>(y * 3) & 0xff) << 16 |
                 (static_cast<std::uint32_t>(x * 2) & 0xff) << 8 | 0x40;
        }
    return s;
}

// Compares raw 32-bit values, so both surfaces need the same pixel format and b must be at least
// as large as a. Each surface is stepped by its own pitch. The first difference is written to
// where and ends the search; on success where is left as it was. The message labels the second
// surface as SDL's, so pass the reference as b.
bool SamePixels(const SDL_Surface* a, const SDL_Surface* b, std::string& where) {
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x) {
            std::uint32_t pa, pb;
            std::memcpy(&pa, static_cast<const std::uint8_t*>(a->pixels) + y * a->pitch + x * 4, 4);
            std::memcpy(&pb, static_cast<const std::uint8_t*>(b->pixels) + y * b->pitch + x * 4, 4);
            if (pa != pb) {
                char text[96];
                SDL_snprintf(text, sizeof text, "(%d, %d): %08x, SDL %08x", x, y, pa, pb);
                where = text;
                return false;
            }
        }
    return true;
}

// One quad and the way it is drawn. The fields turn and picture are independent: turn moves the
// corners' positions round the box, and so decides which diagonal splits it into triangles, while
// picture changes only the texels they show.
struct Case {
    const char* name;
    float x0, y0, x1, y1; // the rectangle in target pixels
    int u0, v0, u1, v1;   // the picture's texels on the page
    int turn;             // corner 0 is the rectangle's corner `turn` (0 bottom left)
    int picture;          // which texel corner each corner shows: 0-3 turns, 4-7 mirrored
    SDL_Color colour;
    SDL_BlendMode blend;
    SDL_Rect clip; // w == 0: no clip
    bool nudge;    // the renderer's 1/1024 pixel nudge of corner 0
    float angle;   // the box turned by this many degrees about its centre
    bool gradient; // each corner a colour of its own
};

// The corners of a case as the renderer hands them to SDL (indices 0 1 2, 0 2 3).
void Corners(const Case& c, SDL_Vertex out[4]) {
    // Box and texel corners are listed in the same order: bottom left, bottom right, top right,
    // top left. Target y grows downwards, so the bottom edge is y1. With turn 0 the shared edge
    // from vertex 0 to vertex 2 runs from bottom left to top right; with turn 1 it runs from
    // bottom right to top left.
    const SDL_FPoint box[4] = {{c.x0, c.y1}, {c.x1, c.y1}, {c.x1, c.y0}, {c.x0, c.y0}};
    const float u0 = static_cast<float>(c.u0) / kPageW, u1 = static_cast<float>(c.u1) / kPageW;
    const float v0 = static_cast<float>(c.v0) / kPageH, v1 = static_cast<float>(c.v1) / kPageH;
    const SDL_FPoint texels[4] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
    const float turn = c.angle * 3.14159265f / 180, cx = (c.x0 + c.x1) / 2, cy = (c.y0 + c.y1) / 2;
    const SDL_Color gradient[4] = {
        {255, 40, 90, 255}, {10, 255, 255, 200}, {120, 120, 0, 30}, {255, 255, 255, 255}};
    for (int i = 0; i < 4; ++i) {
        out[i].position = box[(i + c.turn) % 4];
        // Turns the corner about the box's centre; with y downwards a positive angle is clockwise
        // on screen. Upright cases skip this step so that their coordinates stay exactly as
        // written, without rounding from adding the centre back.
        if (c.angle != 0) {
            const float dx = out[i].position.x - cx, dy = out[i].position.y - cy;
            out[i].position = {cx + dx * std::cos(turn) - dy * std::sin(turn),
                               cy + dx * std::sin(turn) + dy * std::cos(turn)};
        }
        // Below 4 the texel corners are taken in order from a shifted start: picture 1 gives 1, 2,
        // 3, 0. From 4 up they run backwards: picture 5 gives 1, 0, 3, 2, which swaps left and
        // right. The added 4 keeps the value positive before the remainder is taken.
        const int t = c.picture < 4 ? (i + c.picture) % 4 : (c.picture - i + 4) % 4;
        out[i].tex_coord = texels[t];
        out[i].color = c.gradient ? gradient[i] : c.colour;
    }
    // Applied last, to the final position of vertex 0. It matters for turns 1 and 3: placed
    // exactly, those quads are refused by DrawQuadAsSdl, as the test further down shows, while the
    // nudged ones in the table must be accepted.
    if (c.nudge)
        out[0].position.x += 1.0f / 1024;
}

// The same quad drawn by SDL's software renderer.
void DrawWithSdl(SDL_Surface* target, SDL_Surface* page, const Case& c) {
    // The renderer draws straight into the caller's surface and does not own it, so the pixels
    // remain after the renderer is destroyed. The page is copied into a texture and left
    // unchanged.
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(r, nullptr) << SDL_GetError();
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, page);
    ASSERT_NE(t, nullptr) << SDL_GetError();
    SDL_SetTextureBlendMode(t, c.blend);
    if (c.clip.w != 0)
        SDL_RenderSetClipRect(r, &c.clip);
    SDL_Vertex v[4];
    Corners(c, v);
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    ASSERT_EQ(SDL_RenderGeometry(r, t, v, 4, indices, 6), 0) << SDL_GetError();
    // SDL may queue geometry instead of drawing it at once; the flush makes sure the pixels are in
    // the target before the texture and renderer go.
    SDL_RenderFlush(r);
    SDL_DestroyTexture(t);
    SDL_DestroyRenderer(r);
}

constexpr SDL_Color kWhite{255, 255, 255, 255};
constexpr SDL_Color kTint{200, 90, 255, 255};
constexpr SDL_Color kFaded{255, 255, 255, 120};
constexpr SDL_Color kTintedFaded{30, 255, 140, 77};
// A width of 0 stands for no clip, in both DrawWithSdl and the test body, so it can't be used to
// ask for an empty clip. The case clipped to nothing uses a rectangle outside its quad instead.
constexpr SDL_Rect kNoClip{0, 0, 0, 0};
constexpr SDL_Rect kPartClip{15, 20, 13, 9};
constexpr SDL_Rect kClipElsewhere{60, 60, 5, 5};

// Many cases aim at ties and rounding. The square from 20 to 44 has the diagonal x + y = 64, which
// meets pixel centres such as (20.5, 43.5), so both triangles have a claim to them and each must
// be drawn once. The quad from y 12.2 to 12.9 still holds the centres at 12.5 and so covers one
// row. Unscaled cases map 30 by 38 texels onto as many pixels. The first entry is also the
// starting point of the refusal test, so it must stay a plain quad that is accepted.
const Case kCases[] = {
    {"whole pixels", 10, 12, 40, 50, 0, 0, 30, 38, 0, 0, kWhite, SDL_BLENDMODE_BLEND, kNoClip,
     false, 0, false},
    {"fractions", 10.3f, 12.7f, 40.6f, 49.2f, 3, 4, 33, 41, 0, 0, kWhite, SDL_BLENDMODE_BLEND,
     kNoClip, false, 0, false},
    {"square: the diagonal through pixel centres", 20, 20, 44, 44, 5, 5, 29, 29, 0, 0, kWhite,
     SDL_BLENDMODE_BLEND, kNoClip, false, 0, false},
    {"stretched", 2, 3, 95, 80, 10, 10, 20, 17, 0, 0, kWhite, SDL_BLENDMODE_BLEND, kNoClip, false,
     0, false},
    {"shrunk", 30, 30, 41, 36, 0, 0, 61, 47, 0, 0, kWhite, SDL_BLENDMODE_BLEND, kNoClip, false, 0,
     false},
    {"one texel", 5, 5, 25, 15, 7, 8, 8, 9, 0, 0, kWhite, SDL_BLENDMODE_BLEND, kNoClip, false, 0,
     false},
    {"beyond the edges", -12.5f, -7.25f, 50, 100.5f, 0, 0, 61, 47, 0, 0, kWhite,
     SDL_BLENDMODE_BLEND, kNoClip, false, 0, false},
    {"tinted", 10, 12, 40, 50, 0, 0, 30, 38, 0, 0, kTint, SDL_BLENDMODE_BLEND, kNoClip, false, 0,
     false},
    {"faded", 10, 12, 40, 50, 0, 0, 30, 38, 0, 0, kFaded, SDL_BLENDMODE_BLEND, kNoClip, false, 0,
     false},
    {"tinted and faded", 10, 12, 40, 50, 0, 0, 30, 38, 0, 0, kTintedFaded, SDL_BLENDMODE_BLEND,
     kNoClip, false, 0, false},
    {"added", 10, 12, 40, 50, 0, 0, 30, 38, 0, 0, kWhite, SDL_BLENDMODE_ADD, kNoClip, false, 0,
     false},
    {"added, tinted and faded", 10, 12, 40, 50, 0, 0, 30, 38, 0, 0, kTintedFaded, SDL_BLENDMODE_ADD,
     kNoClip, false, 0, false},
    {"clipped", 10, 12, 40, 50, 0, 0, 30, 38, 0, 0, kWhite, SDL_BLENDMODE_BLEND, kPartClip, false,
     0, false},
    {"clipped to nothing", 10, 12, 40, 50, 0, 0, 30, 38, 0, 0, kWhite, SDL_BLENDMODE_BLEND,
     kClipElsewhere, false, 0, false},
    {"mirrored left to right", 10, 12, 40, 50, 0, 0, 30, 38, 0, 6, kWhite, SDL_BLENDMODE_BLEND,
     kNoClip, false, 0, false},
    {"mirrored top to bottom", 10, 12, 40, 50, 0, 0, 30, 38, 0, 4, kWhite, SDL_BLENDMODE_BLEND,
     kNoClip, false, 0, false},
    {"half a turn", 10, 12, 40, 50, 0, 0, 30, 38, 2, 0, kWhite, SDL_BLENDMODE_BLEND, kNoClip, false,
     0, false},
    {"quarter turn, nudged as the renderer does", 10.5f, 12, 49, 43.5f, 2, 1, 40, 32, 1, 0, kWhite,
     SDL_BLENDMODE_BLEND, kNoClip, true, 0, false},
    {"three quarter turn, nudged", 10, 12.25f, 49, 43, 2, 1, 40, 32, 3, 0, kTintedFaded,
     SDL_BLENDMODE_BLEND, kNoClip, true, 0, false},
    {"turned picture in an upright box", 10, 12, 40, 50, 0, 0, 30, 38, 0, 1, kWhite,
     SDL_BLENDMODE_BLEND, kNoClip, false, 0, false},
    {"turned and mirrored picture", 10, 12, 40, 50, 0, 0, 30, 38, 0, 5, kFaded, SDL_BLENDMODE_ADD,
     kNoClip, false, 0, false},
    {"less than a pixel high", 10, 12.2f, 40, 12.9f, 0, 0, 30, 38, 0, 0, kWhite,
     SDL_BLENDMODE_BLEND, kNoClip, false, 0, false},
    {"slanted", 20.5f, 15, 60, 50.5f, 3, 2, 40, 30, 0, 0, kWhite, SDL_BLENDMODE_BLEND, kNoClip,
     false, 30, false},
    {"at 45 degrees: edges through pixel centres", 20, 20, 50, 50, 0, 0, 30, 30, 0, 0, kWhite,
     SDL_BLENDMODE_BLEND, kNoClip, false, 45, false},
    {"slanted, mirrored and clipped", 10, 10, 70, 60, 0, 0, 61, 47, 0, 6, kTintedFaded,
     SDL_BLENDMODE_BLEND, kPartClip, false, 200, false},
    {"slanted and added", 10, 10, 70, 60, 5, 5, 50, 40, 0, 0, kTint, SDL_BLENDMODE_ADD, kNoClip,
     false, -75, false},
    {"corners of their own colours", 10, 12, 40, 50, 0, 0, 30, 38, 0, 0, kWhite,
     SDL_BLENDMODE_BLEND, kNoClip, false, 0, true},
    {"slanted, corners of their own colours, added", 10, 12, 60, 50, 0, 0, 30, 38, 0, 3, kWhite,
     SDL_BLENDMODE_ADD, kNoClip, false, 15, true},
    {"a sliver", 5, 40, 90, 41.5f, 0, 0, 61, 47, 0, 0, kWhite, SDL_BLENDMODE_BLEND, kNoClip, false,
     3, false},
};

class SoftwareQuadMatchesSdl : public ::testing::TestWithParam<Case> {};

TEST_P(SoftwareQuadMatchesSdl, PixelForPixel) {
    const Case& c = GetParam();
    SDL_Surface* page = MakePage();
    SDL_Surface* ours = MakeTarget();
    SDL_Surface* sdls = MakeTarget();
    DrawWithSdl(sdls, page, c);
    SDL_Vertex v[4];
    Corners(c, v);
    // DrawQuadAsSdl takes an explicit clip, so a case without one gets the whole target. That
    // matches SDL's side, where no clip is set.
    const SDL_Rect clip = c.clip.w != 0 ? c.clip : SDL_Rect{0, 0, kTargetW, kTargetH};
    EXPECT_TRUE(DrawQuadAsSdl(ours, clip, WholePage(page), v, c.blend));
    std::string where;
    EXPECT_TRUE(SamePixels(ours, sdls, where)) << where;

    // The same from a copy of just the texels it reads.
    const SDL_Rect read = TexelsRead(v, kPageW, kPageH);
    SDL_Surface* part =
        SDL_CreateRGBSurfaceWithFormat(0, read.w, read.h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Rect from = read;
    // Surfaces with an alpha channel blend by default in SDL 2. Blended onto the empty cut-out,
    // texels with partial alpha would be darkened and those with alpha 0 would lose their colour.
    SDL_SetSurfaceBlendMode(page, SDL_BLENDMODE_NONE); // a copy
    SDL_BlitSurface(page, &from, part, nullptr);
    SDL_Surface* fromPart = MakeTarget();
    EXPECT_TRUE(DrawQuadAsSdl(fromPart, clip, {part, read.x, read.y, kPageW, kPageH}, v, c.blend));
    EXPECT_TRUE(SamePixels(fromPart, sdls, where)) << "from its texels: " << where;
    SDL_FreeSurface(part);
    SDL_FreeSurface(fromPart);
    SDL_FreeSurface(page);
    SDL_FreeSurface(ours);
    SDL_FreeSurface(sdls);
}

INSTANTIATE_TEST_SUITE_P(Quads, SoftwareQuadMatchesSdl, ::testing::ValuesIn(kCases),
                         CaseName<Case>);

// Quads whose pixels it cannot promise are left to SDL, untouched.
TEST(SoftwareQuad, LeavesOtherQuadsToSdl) {
    // One target goes through all the refusals and is compared with an untouched twin at the end,
    // so a refused call that had already written pixels would show up there.
    SDL_Surface* page = MakePage();
    SDL_Surface* target = MakeTarget();
    SDL_Surface* before = MakeTarget();
    const SDL_Rect all{0, 0, kTargetW, kTargetH};
    Case c = kCases[0];
    SDL_Vertex v[4];

    // Split along its top-left to bottom-right diagonal, placed exactly:
    // SDL copies that one as a rectangle.
    c.turn = 1;
    Corners(c, v);
    EXPECT_FALSE(DrawQuadAsSdl(target, all, WholePage(page), v, SDL_BLENDMODE_BLEND))
        << "SDL's copy";
    c.turn = 3;
    Corners(c, v);
    EXPECT_FALSE(DrawQuadAsSdl(target, all, WholePage(page), v, SDL_BLENDMODE_BLEND))
        << "SDL's copy";

    // The vertices are rebuilt from the first case before each change, so each refusal has a
    // single cause. Here only the blend mode differs from a call that the table expects to
    // succeed.
    Corners(kCases[0], v);
    EXPECT_FALSE(DrawQuadAsSdl(target, all, WholePage(page), v, SDL_BLENDMODE_MOD)) << "blend mode";

    Corners(kCases[0], v);
    v[2].position = {9000, 9000}; // where SDL's edge arithmetic overflows
    EXPECT_FALSE(DrawQuadAsSdl(target, all, WholePage(page), v, SDL_BLENDMODE_BLEND)) << "far away";

    Corners(kCases[0], v);
    // The page ends at 1.0; 1.5 * 61 would be texel column 91.5.
    v[1].tex_coord.x = 1.5f; // beyond the page
    EXPECT_FALSE(DrawQuadAsSdl(target, all, WholePage(page), v, SDL_BLENDMODE_BLEND))
        << "off the page";

    std::string where;
    EXPECT_TRUE(SamePixels(target, before, where)) << where;
    SDL_FreeSurface(page);
    SDL_FreeSurface(target);
    SDL_FreeSurface(before);
}

// Whole scenes through the renderer: sprites tinted, faded, turned, mirrored
// and clipped by a scroll view, labels, and quads that still go to SDL between them (a
// slanted sprite), come out the same with and without the direct blits.
class DirectBlits : public DisplayFixture {};

TEST_F(DirectBlits, DrawTheSameSceneAsSdl) {
    writePng("grid.png", 37, 23, [](int x, int y) {
        return Color4B(static_cast<std::uint8_t>(x * 7), static_cast<std::uint8_t>(y * 11),
                       static_cast<std::uint8_t>(x * y), static_cast<std::uint8_t>(x * 13 + y * 5));
    });
    // Right angles, which keep a sprite's edges upright, are mixed with one slanted sprite at 33
    // degrees. Fractional positions such as 40.3 put edges between pixels, where the two ways of
    // drawing could round differently.
    const struct {
        Point at;
        float rotation, scale;
        bool flipX;
        Color3B colour;
        std::uint8_t opacity;
        BlendMode blend;
    } sprites[] = {
        {{40.3f, 60.6f}, 0, 1, false, {255, 255, 255}, 255, BlendMode::Normal},
        {{90, 70}, 90, 1.5f, false, {255, 128, 0}, 255, BlendMode::Normal},
        {{150, 80}, 180, 0.7f, true, {255, 255, 255}, 100, BlendMode::Normal},
        {{200.5f, 90}, 270, 2, false, {10, 200, 255}, 200, BlendMode::Additive},
        {{250, 100}, 33, 1.2f, false, {255, 255, 255}, 255, BlendMode::Normal},
        {{60, 200}, 0, 5, true, {255, 255, 255}, 180, BlendMode::Normal},
        {{100, 210}, 0, 1, false, {255, 255, 255}, 255, BlendMode::Additive},
    };
    for (const auto& s : sprites) {
        Sprite* sprite = Sprite::create("grid.png");
        ASSERT_NE(sprite, nullptr);
        sprite->setPosition(s.at);
        sprite->setRotation(s.rotation);
        sprite->setScale(s.scale);
        sprite->setFlipX(s.flipX);
        sprite->setColor(s.colour);
        sprite->setOpacity(s.opacity);
        sprite->setBlendMode(s.blend);
        scene()->addChild(sprite);
    }
    // A scroll view clips what lies outside it.
    Node* content = Node::create();
    content->setContentSize({200, 200});
    Sprite* inside = Sprite::create("grid.png");
    inside->setScale(6);
    inside->setPosition(30.5f, 20);
    content->addChild(inside);
    // The view's position and size are fractional too, so its clip edges don't fall on whole
    // pixels and their rounding is compared as well.
    ScrollView* view = ScrollView::create({70.3f, 45.6f}, content);
    view->setPosition(200.2f, 180.7f);
    scene()->addChild(view);

    Label* label = Label::create("Ruined City 120", "Thonburi", 18);
    ASSERT_NE(label, nullptr);
    label->setPosition(160, 300);
    label->setColor({250, 230, 40});
    scene()->addChild(label);

    // Both passes draw the same node tree, so nothing in the scene may change between them. The
    // second renderer is made at 640 by 1068 to match the first, as SamePixels takes its bounds
    // from one surface only.
    auto direct = drawScene();
    auto throughSdl = SurfaceRenderer::create(640, 1068);
    ASSERT_NE(throughSdl, nullptr);
    throughSdl->setDirectBlits(false);
    Director::getInstance()->setRenderer(throughSdl.get());
    Director::getInstance()->drawScene();
    // Takes the renderer away from the Director, which was given only a plain pointer to it,
    // before the test's own handle goes.
    Director::getInstance()->setRenderer(nullptr);

    SDL_Surface* a = direct->copySurface();
    SDL_Surface* b = throughSdl->copySurface();
    std::string where;
    EXPECT_TRUE(SamePixels(a, b, where)) << where;
    // And something was drawn at all.
    EXPECT_NE(direct->pixelAtDesign({40.3f, 60.6f}), direct->pixelAtDesign({300, 500}));
    SDL_FreeSurface(a);
    SDL_FreeSurface(b);
}

} // namespace
} // namespace zx::test
