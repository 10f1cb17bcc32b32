// The built atlas pages: every picture packed on a page is there exactly as
// its own file shows it (the engine draws the page's pixels in its place), its
// edges repeated around it, and each listed picture is one the manifest names.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>

#include <SDL.h>
#include <SDL_image.h>

#include <gtest/gtest.h>

#include "tests/assets/AssetChecks.h"

namespace zx::assettest {
namespace {

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// The picture as the engine reads it: straight RGBA.
Surface load(const std::filesystem::path& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    SDL_Surface* rgba =
        loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    SDL_FreeSurface(loaded);
    return Surface(rgba, SDL_FreeSurface);
}

std::uint32_t at(const SDL_Surface* s, int x, int y) {
    std::uint32_t p;
    std::memcpy(&p, static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch + x * 4, 4);
    return p;
}

TEST(AtlasPages, EveryPackedPictureIsOnItsPageAsItsOwnFileShowsIt) {
    const std::optional<std::string> list = readFile(resourcesDir() / "hd" / "atlas.tsv");
    ASSERT_TRUE(list.has_value()) << "no hd/atlas.tsv in the built resources";
    const std::optional<std::string> manifest = readFile(sourceDir() / "assets" / "pictures.tsv");
    ASSERT_TRUE(manifest.has_value());
    std::set<std::string> named;
    for (const TsvRow& row : readTsv(*manifest))
        named.insert(row.columns[0]);

    std::map<std::string, Surface> pages;
    std::set<std::string> seen;
    int packed = 0;
    for (const TsvRow& row : readTsv(*list)) {
        ASSERT_EQ(row.columns.size(), 6u) << "atlas.tsv line " << row.line;
        const std::string& name = row.columns[0];
        SCOPED_TRACE(name);
        EXPECT_TRUE(named.count(name)) << "not a picture of the manifest";
        EXPECT_TRUE(seen.insert(name).second) << "listed twice";
        auto page = pages.find(row.columns[1]);
        if (page == pages.end())
            page =
                pages.emplace(row.columns[1], load(resourcesDir() / "hd" / row.columns[1])).first;
        ASSERT_NE(page->second, nullptr) << row.columns[1] << ": " << IMG_GetError();
        const Surface own = load(resourcesDir() / "hd" / name);
        ASSERT_NE(own, nullptr);
        const int x = std::stoi(row.columns[2]), y = std::stoi(row.columns[3]);
        const int w = std::stoi(row.columns[4]), h = std::stoi(row.columns[5]);
        ASSERT_EQ(w, own->w);
        ASSERT_EQ(h, own->h);
        ASSERT_TRUE(x >= 1 && y >= 1 && x + w < page->second->w && y + h < page->second->h);
        int differing = 0;
        for (int py = -1; py <= h; ++py)
            for (int px = -1; px <= w; ++px)
                differing += at(page->second.get(), x + px, y + py) !=
                             at(own.get(), std::clamp(px, 0, w - 1), std::clamp(py, 0, h - 1));
        EXPECT_EQ(differing, 0);
        ++packed;
    }
    // The play field's pictures at least (its god, walkers, coins, deck).
    for (const char* name : {"God01_stand01.png", "S1_jombie01_01.png", "coin_10.png",
                             "Main_Btn_weapon.png", "particle_soft.png"})
        EXPECT_TRUE(seen.count(name)) << name << " is not packed";
    EXPECT_GT(packed, 400);
}

} // namespace
} // namespace zx::assettest
