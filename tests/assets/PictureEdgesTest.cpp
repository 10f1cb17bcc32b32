// Pictures that move over the field stand free of their canvas: a character,
// dog, boss, projectile or skill object that has ink on its left, right or top
// edge is cut there on screen (a hand, a hat, a tail or a glow ends in a
// straight line). Only the bottom, where a figure stands on the ground, may
// touch. The built pictures are read as the engine reads them.

#include <cstdlib>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>

#include <gtest/gtest.h>

#include "tests/assets/AssetChecks.h"

namespace zx::assettest {
namespace {

namespace fs = std::filesystem;

// Names of the pictures that stand free: '?' stands for any one letter, a
// final '*' for any ending.
const char* const kFreeStanding[] = {
    // characters, bosses and dogs
    "S?_jombie*",
    "S?_Big_jombie*",
    "Jombie_Dog*",
    "Large_Undead*",
    "God0*",
    "last_man*",
    "last_women*",
    "Angel1.png",
    "Angel2.png",
    "BlackAngel*",
    // projectiles
    "misile*",
    "bullet.png",
    "Bow.png",
    "Snowball.png",
    "Bean.png",
    "Bean2.png",
    // skill objects
    "God_Skill_*",
    "Skill0_fire*",
    "Skill2_ice_real.png",
    "Skill4_wind*",
    "moon_*",
    "Sword*",
    "bigman*",
    "Dragon1.png",
    "Dragon2.png",
    "fire1.png",
    "fire2.png",
    "dragon_fire_real.png",
    "blackholl*",
    "water.png",
    "God_Bright.png",
};

bool matches(const std::string& name, const std::string& pattern) {
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '*') {
            return true;
        }
        if (i >= name.size() || (pattern[i] != '?' && pattern[i] != name[i])) {
            return false;
        }
    }
    return name.size() == pattern.size();
}

bool standsFree(const std::string& name) {
    for (const char* pattern : kFreeStanding) {
        if (matches(name, pattern)) {
            return true;
        }
    }
    return false;
}

// Pixels whose alpha is at least this count as ink: enough to see on any
// background, while the last whisper of a fading glow does not count.
constexpr Uint8 kInk = 32;

struct EdgeInk {
    int left = 0, right = 0, top = 0;
    bool any() const { return left + right + top > 0; }
};

EdgeInk inkOnEdges(SDL_Surface* picture) {
    EdgeInk ink;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_ARGB8888, 0);
    if (s == nullptr) {
        return ink;
    }
    const auto alpha = [&](int x, int y) {
        const Uint32 pixel = static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
        return static_cast<Uint8>(pixel >> 24);
    };
    for (int y = 0; y < s->h; ++y) {
        ink.left += alpha(0, y) >= kInk;
        ink.right += alpha(s->w - 1, y) >= kInk;
    }
    for (int x = 0; x < s->w; ++x) {
        ink.top += alpha(x, 0) >= kInk;
    }
    SDL_FreeSurface(s);
    return ink;
}

SDL_Surface* surfaceWith(int w, int h, const std::vector<std::pair<int, int>>& inked) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, 0);
    for (const auto& [x, y] : inked) {
        static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] = 0xff808080;
    }
    return s;
}

TEST(PictureEdges, InkIsCountedOnTheThreeFreeEdgesOnly) {
    struct Case {
        std::vector<std::pair<int, int>> inked;
        int left, right, top;
    };
    const Case cases[] = {
        {{{3, 3}}, 0, 0, 0},                // inside
        {{{3, 7}, {4, 7}}, 0, 0, 0},        // on the ground edge
        {{{0, 4}}, 1, 0, 0},                // a hand cut on the left
        {{{7, 2}, {7, 3}}, 0, 2, 0},        // a tail cut on the right
        {{{2, 0}, {3, 0}, {4, 0}}, 0, 0, 3} // a hat cut flat
    };
    for (const Case& c : cases) {
        SDL_Surface* s = surfaceWith(8, 8, c.inked);
        const EdgeInk ink = inkOnEdges(s);
        SDL_FreeSurface(s);
        EXPECT_EQ(ink.left, c.left);
        EXPECT_EQ(ink.right, c.right);
        EXPECT_EQ(ink.top, c.top);
    }
    EXPECT_TRUE(standsFree("S9_jombie02_05.png"));
    EXPECT_TRUE(standsFree("S7_Big_jombie01_2.png"));
    EXPECT_TRUE(standsFree("Jombie_Dog03_3.png"));
    EXPECT_FALSE(standsFree("Stage6_Bg.png"));
    EXPECT_FALSE(standsFree("S8_Bg_Middle.png"));
    EXPECT_FALSE(standsFree("Sand_1.png"));
    EXPECT_FALSE(standsFree("Skill_black_bg.png"));
    EXPECT_FALSE(standsFree("Bow2.png"));
}

TEST(PictureEdges, FiguresProjectilesAndSkillObjectsStandFreeOfTheirCanvas) {
    ASSERT_NE(IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG, 0) << IMG_GetError();
    const fs::path hd = resourcesDir() / "hd";
    ASSERT_TRUE(fs::is_directory(hd));
    std::string cut;
    size_t checked = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(hd)) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".png" || !standsFree(name)) {
            continue;
        }
        SDL_Surface* picture = IMG_Load(entry.path().string().c_str());
        ASSERT_NE(picture, nullptr) << name << ": " << IMG_GetError();
        const EdgeInk ink = inkOnEdges(picture);
        SDL_FreeSurface(picture);
        ++checked;
        if (ink.any()) {
            cut += "\n  " + name + ":";
            for (const auto& [edge, count] :
                 {std::pair{"left", ink.left}, {"right", ink.right}, {"top", ink.top}}) {
                if (count > 0) {
                    cut += std::string(" ") + edge + " " + std::to_string(count) + " px";
                }
            }
        }
    }
    IMG_Quit();
    EXPECT_GT(checked, 250u) << "the figure set is there";
    EXPECT_TRUE(cut.empty()) << "pictures cut at their canvas edge:" << cut;
}

} // namespace
} // namespace zx::assettest
