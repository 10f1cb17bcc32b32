/*
 * Tests the making of atlas pages from single pictures, first in its parts and then as a whole
 * command. Patterns and the page list are checked on plain text, and packing on lists of names and
 * sizes without any image. The command tests then draw real PNG files into a temporary folder, run
 * the command on them and compare its table and pages with the files. Packing results go through
 * one shared layout check, and the command's error output is captured so that tests can read it.
 */
#include "tools/assetgen/Atlas.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <cairo.h>
#include <gtest/gtest.h>

#include "tests/engine/platform/TempDir.h"

namespace zx::assetgen {
namespace {

// The pairs differ where a loose matcher would slip: "S1_*" must not take "S11_x.png", a question
// mark stands for exactly one character, and a star may stand for none, so that "*" matches even
// the empty name.
TEST(AtlasList, PatternsMatchAsTheShellDoes) {
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
    };
    const Case cases[] = {
        {"S1_*", "S1_jombie01_01.png", true},
        {"S1_*", "S11_x.png", false},
        {"God0*_*", "God01_Up01.png", true},
        {"God0*_*", "God_Bright.png", false},
        {"gun?.png", "gun7.png", true},
        {"gun?.png", "gun10.png", false},
        {"*", "", true},
        {"a*b*c", "aXbYbZc", true},
        {"a*b*c", "aXbYbZ", false},
        {"Dragon?.png", "Dragon_Bg.png", false},
        {"coin.png", "coin.png", true},
        {"coin.png", "coin_1.png", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(matchesPattern(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
}

TEST(AtlasList, ABadLineIsReportedWithItsNumber) {
    std::vector<AtlasGroup> groups;
    std::string error;
    ASSERT_TRUE(parseAtlasList("# pages\n\nfield\tcoin_* Key.png\r\nstage1\tS1_*\n", "atlas.tsv",
                               groups, error))
        << error;
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].page, "field");
    EXPECT_EQ(groups[0].patterns, (std::vector<std::string>{"coin_*", "Key.png"}));
    EXPECT_EQ(groups[1].line, 4);
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"field\tcoin_*\nfield\tKey.png\n", "atlas.tsv:2: page \"field\" is named twice"},
        {"field\n", "atlas.tsv:1: page \"field\" names no pictures"},
        {"\tcoin_*\n", "atlas.tsv:1: a page needs a plain name"},
        {"# x\nsub/page\tcoin_*\n", "atlas.tsv:2: a page needs a plain name"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(parseAtlasList(c.text, "atlas.tsv", groups, error)) << c.text;
        EXPECT_EQ(error, c.error);
    }
}

// Bordered rectangles of the placements on one page never overlap and stay
// inside it.
void expectLaidOutCleanly(const std::vector<AtlasPage>& pages,
                          const std::vector<AtlasPlacement>& placements) {
    // A placement gives the corner of the picture itself, with the border lying outside it. With a
    // border of 1, a picture 20 wide at x = 1 takes up 0 to 22, and its right-hand neighbour can
    // start at 23 at the earliest.
    for (std::size_t i = 0; i < placements.size(); ++i) {
        const AtlasPlacement& a = placements[i];
        // This has to stop the check, since the page number is used as an index right below.
        ASSERT_LT(a.page, pages.size());
        EXPECT_GE(a.x - kAtlasBorder, 0) << a.name;
        EXPECT_GE(a.y - kAtlasBorder, 0) << a.name;
        EXPECT_LE(a.x + a.width + kAtlasBorder, pages[a.page].width) << a.name;
        EXPECT_LE(a.y + a.height + kAtlasBorder, pages[a.page].height) << a.name;
        // Starting after i compares each pair once and never a placement with itself.
        for (std::size_t j = i + 1; j < placements.size(); ++j) {
            const AtlasPlacement& b = placements[j];
            if (a.page != b.page)
                continue;
            // Two rectangles are apart when one ends before the other begins in at least one
            // direction. Touching borders are allowed, hence the comparison with "or equal".
            const bool apart = a.x + a.width + kAtlasBorder <= b.x - kAtlasBorder ||
                               b.x + b.width + kAtlasBorder <= a.x - kAtlasBorder ||
                               a.y + a.height + kAtlasBorder <= b.y - kAtlasBorder ||
                               b.y + b.height + kAtlasBorder <= a.y - kAtlasBorder;
            EXPECT_TRUE(apart) << a.name << " and " << b.name;
        }
    }
}

TEST(AtlasPacking, EveryPictureFindsAPlaceOnAsSmallAPageAsItNeeds) {
    // A play field's worth: walk frames, bosses, coins, a few wide strips.
    std::vector<AtlasItem> items;
    for (int i = 0; i < 12; ++i)
        items.push_back({"walk" + std::to_string(i), 80, 112});
    for (int i = 0; i < 6; ++i)
        items.push_back({"boss" + std::to_string(i), 192, 256});
    for (int i = 0; i < 20; ++i)
        items.push_back({"coin" + std::to_string(i), 36, 36});
    for (int i = 0; i < 3; ++i)
        items.push_back({"strip" + std::to_string(i), 640, 90});
    std::vector<AtlasPage> pages;
    std::vector<AtlasPlacement> placements;
    // The packer returns the pictures it could not place, so an empty result means that all of
    // them found room.
    EXPECT_TRUE(packAtlasGroup("stage1", items, pages, placements).empty());
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].name, "stage1");
    EXPECT_EQ(placements.size(), items.size());
    expectLaidOutCleanly(pages, placements);
    // 644k bordered pixels, on a page cut down to what they use.
    EXPECT_LE(pages[0].width * pages[0].height, 800'000);

    // The same pictures give the same pages.
    std::vector<AtlasPage> again;
    std::vector<AtlasPlacement> againPlaced;
    packAtlasGroup("stage1", items, again, againPlaced);
    // The runs are compared index by index, so the order of the placements has to repeat as well
    // as their positions.
    for (std::size_t i = 0; i < placements.size(); ++i) {
        EXPECT_EQ(againPlaced[i].name, placements[i].name);
        EXPECT_EQ(againPlaced[i].x, placements[i].x);
        EXPECT_EQ(againPlaced[i].y, placements[i].y);
    }
}

TEST(AtlasPacking, AFullPageGoesOnAndATooLargePictureIsLeftOut) {
    std::vector<AtlasItem> items;
    for (int i = 0; i < 30; ++i)
        items.push_back({"story" + std::to_string(i), 500, 360});
    // Wider than a page may be, so it must come back to the caller without stopping the 30 others.
    items.push_back({"huge", 3000, 10});
    // A page from an earlier group is already in the list. New pages must be added behind it, and
    // page numbers count over the whole list, so this group starts at 1.
    std::vector<AtlasPage> pages = {{"earlier", 64, 64}};
    std::vector<AtlasPlacement> placements;
    const std::vector<AtlasItem> left = packAtlasGroup("story", items, pages, placements);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].name, "huge");
    ASSERT_EQ(pages.size(), 3u);
    // The first page carries the group's plain name and the next one gets a number, counted within
    // the group: the earlier page does not make this "story-2".
    EXPECT_EQ(pages[1].name, "story");
    EXPECT_EQ(pages[2].name, "story-2");
    // 502 x 362 with their borders: four across and five down fill the
    // largest page; the rest go on the next. Pages are cut to what is used.
    EXPECT_EQ(std::count_if(placements.begin(), placements.end(),
                            [](const AtlasPlacement& p) { return p.page == 1; }),
              20);
    // The page ends where the fourth picture's border ends, at 2008; a fifth across would need
    // 2510.
    EXPECT_EQ(pages[1].width, 4 * 502);
    EXPECT_EQ(pages[1].height, 5 * 362);
    // Of the 30 placed pictures 20 are on the first new page, which leaves 10 for the second. The
    // huge one has no placement.
    EXPECT_EQ(placements.size(), 30u);
    EXPECT_TRUE(std::none_of(placements.begin(), placements.end(),
                             [](const AtlasPlacement& p) { return p.page == 0; }));
    expectLaidOutCleanly(pages, placements);
}

// A picture file as `assetgen pictures` writes it: every pixel different.
void writePicture(const std::string& path, int w, int h, bool opaque) {
    // The format decides whether the PNG gets an alpha channel, and that is what sets the opaque
    // picture apart in the command test.
    cairo_surface_t* s =
        cairo_image_surface_create(opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32, w, h);
    auto* data = cairo_image_surface_get_data(s);
    // Rows are stepped by the stride cairo reports, which may be larger than 4 * w.
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint32_t a =
                opaque ? 255 : static_cast<std::uint32_t>((x * 37 + y * 11) % 256);
            // Cairo keeps colours already multiplied by alpha, so no channel may exceed it. At x =
            // 1, y = 1 alpha is 48, red 7 * 48 / 255 = 1, green 13 * 48 / 255 = 2 and blue 24.
            const std::uint32_t r = (x * 7) % 256 * a / 255, g = (y * 13) % 256 * a / 255;
            const std::uint32_t pixel = a << 24 | r << 16 | g << 8 | (a / 2);
            std::memcpy(data + y * stride + x * 4, &pixel, 4);
        }
    // Cairo has to be told that the pixels were changed behind its back before it uses the surface
    // again.
    cairo_surface_mark_dirty(s);
    ASSERT_EQ(cairo_surface_write_to_png(s, path.c_str()), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(s);
}

// Returns the raw 32-bit pixel, alpha included. The position is not checked, so it must lie inside
// the surface.
std::uint32_t pixelOf(cairo_surface_t* s, int x, int y) {
    std::uint32_t p;
    std::memcpy(&p, cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s) + x * 4,
                4);
    return p;
}

int runQuietly(const std::string& list, const std::string& manifest, const std::string& out,
               std::string& errors) {
    std::stringstream captured;
    // The stream's own buffer is kept and put back before the captured one goes out of scope;
    // otherwise later error output would be written to a buffer that no longer exists.
    std::streambuf* old = std::cerr.rdbuf(captured.rdbuf());
    const int code = runAtlasCommand(list, manifest, out);
    std::cerr.rdbuf(old);
    errors = captured.str();
    return code;
}

TEST(AtlasCommand, PagesHoldThePicturesAsDrawnWithTheirEdgesRepeated) {
    test::TempDir dir;
    const std::string manifest = dir.write("pictures.tsv", "a.png\t20\t10\tblank\n"
                                                           "b.png\t8\t8\tblank\n"
                                                           "c.png\t5\t30\tblank\n"
                                                           "opaque.png\t10\t10\tblank\n"
                                                           "alone.png\t4\t4\tblank\n");
    // Files in the hd folder are twice the manifest's size in each direction: a.png is listed as
    // 20 x 10 and drawn as 40 x 20.
    const std::map<std::string, std::pair<int, int>> sizes = {{"a.png", {40, 20}},
                                                              {"b.png", {16, 16}},
                                                              {"c.png", {10, 60}},
                                                              {"opaque.png", {20, 20}},
                                                              {"alone.png", {8, 8}}};
    // Writing this file brings the folder into being, because cairo does not create folders for
    // the pictures it saves.
    dir.write("out/hd/.keep", "");
    for (const auto& [name, size] : sizes)
        writePicture(dir / ("out/hd/" + name), size.first, size.second, name == "opaque.png");
    dir.write("out/hd/atlas/stale.png", "a page of an earlier list");
    // Two pages name a.png to test which one wins, opaque.png is listed although it must stay out,
    // and alone.png is not listed at all.
    const std::string list =
        dir.write("atlas.tsv", "one\ta.png c.png opaque.png\ntwo\tb.png a.png\n");
    std::string errors;
    ASSERT_EQ(runQuietly(list, manifest, dir / "out", errors), 0) << errors;
    EXPECT_FALSE(dir.exists("out/hd/atlas/stale.png"));

    std::map<std::string, std::vector<std::string>> rows;
    std::istringstream in(dir.read("out/hd/atlas.tsv"));
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::vector<std::string> f;
        for (std::string field; std::getline(fields, field, '\t');)
            f.push_back(field);
        // A row holds the picture's name, its page file, then x, y, width and height. The count is
        // checked first because the fields are read by index later.
        ASSERT_EQ(f.size(), 6u) << line;
        rows[f[0]] = f;
    }
    // a goes on the first page naming it; opaque and unnamed pictures stay
    // files of their own.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows["a.png"][1], "atlas/one.png");
    EXPECT_EQ(rows["c.png"][1], "atlas/one.png");
    EXPECT_EQ(rows["b.png"][1], "atlas/two.png");

    for (const auto& [name, row] : rows) {
        SCOPED_TRACE(name);
        cairo_surface_t* own =
            cairo_image_surface_create_from_png((dir / ("out/hd/" + name)).c_str());
        cairo_surface_t* page =
            cairo_image_surface_create_from_png((dir / ("out/hd/" + row[1])).c_str());
        // A failed load yields a surface in an error state, not a null pointer, so the status must
        // be checked before pixels are read.
        ASSERT_EQ(cairo_surface_status(page), CAIRO_STATUS_SUCCESS);
        const int x = std::stoi(row[2]), y = std::stoi(row[3]);
        const int w = std::stoi(row[4]), h = std::stoi(row[5]);
        EXPECT_EQ(w, sizes.at(name).first);
        EXPECT_EQ(h, sizes.at(name).second);
        // Differences are counted and checked once, so a misplaced picture gives one failure and
        // not one for each pixel.
        int differing = 0;
        // The loops go one pixel beyond the picture on every side, and clamping maps that ring to
        // the nearest edge pixel: column -1 is compared with column 0, and column w with w - 1.
        // For a.png this covers 42 x 22 pixels.
        for (int py = -1; py <= h; ++py)
            for (int px = -1; px <= w; ++px)
                differing += pixelOf(page, x + px, y + py) !=
                             pixelOf(own, std::clamp(px, 0, w - 1), std::clamp(py, 0, h - 1));
        EXPECT_EQ(differing, 0);
        cairo_surface_destroy(own);
        cairo_surface_destroy(page);
    }
}

TEST(AtlasCommand, APictureNotAsTheManifestSaysFailsTheBuild) {
    test::TempDir dir;
    const std::string manifest = dir.write("pictures.tsv", "a.png\t20\t10\tblank\n");
    dir.write("out/hd/.keep", "");
    // The manifest's 20 x 10 calls for a file of 40 x 20, so a file of 10 x 10 is wrong in both
    // directions.
    writePicture(dir / "out/hd/a.png", 10, 10, false);
    const std::string list = dir.write("atlas.tsv", "one\t*\n");
    std::string errors;
    EXPECT_EQ(runQuietly(list, manifest, dir / "out", errors), 1);
    EXPECT_NE(errors.find("a.png: not the 40 x 20 picture the manifest names"), std::string::npos)
        << errors;
    // The failed run must not leave a table behind that names pages for a picture of the wrong
    // size.
    EXPECT_FALSE(dir.exists("out/hd/atlas.tsv"));
}

} // namespace
} // namespace zx::assetgen
