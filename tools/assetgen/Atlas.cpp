/*
 * Packs drawn pictures onto larger atlas pages and writes a table of where each one lies.
 * runAtlasCommand reads a list of groups through parseAtlasList and gives each manifest picture to
 * the first group whose pattern matches, using matchesPattern. packAtlasGroup then sorts and
 * places each group's pictures through packOnPage and Skyline, and paste copies the pixels. The
 * pictures must already have been drawn into the "hd" folder, because this code reads them from
 * there and checks their sizes. Old pages are removed and the table is written after the new pages
 * have been written successfully.
 */
#include "tools/assetgen/Atlas.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>

#include <cairo.h>

#include "tools/assetgen/Pictures.h"
#include "tools/assetgen/PngFile.h"

namespace zx::assetgen {

namespace {

// Strips spaces at both ends and a carriage return at the end, for lists with Windows line ends.
// Tabs stay, since a tab separates the page name from its patterns.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    return text;
}

// Where rectangles lie on a page being filled: the "skyline" of the lowest
// free row under each stretch of columns. A rectangle goes where its bottom
// edge ends up highest (then leftmost), on top of the skyline below it.
class Skyline {
public:
    // An empty page is a single stretch at row 0 over the full width.
    Skyline(int width, int height) : width_(width), height_(height), segments_{{0, 0, width}} {}

    // Tries the start of each stretch as the left edge. On a page 10 wide, a 4 x 3 rectangle goes
    // to (0, 0); a 6 x 2 one would then end at row 5 at x 0 but at row 2 at x 4, so it goes to (4,
    // 0). When nothing fits it returns false and leaves the skyline and the outputs untouched.
    bool place(int w, int h, int& outX, int& outY) {
        // One more than any bottom edge that fits, so the first fitting place always beats it.
        int bestBottom = height_ + 1, bestX = 0, bestY = 0;
        std::size_t bestIndex = segments_.size();
        for (std::size_t i = 0; i < segments_.size(); ++i) {
            const int x = segments_[i].x;
            if (x + w > width_) {
                // Stretches run from left to right, so every later start would stick out further.
                break;
            }
            int y = 0;
            // The rectangle rests on the deepest stretch it spans. Free space above the shallower
            // ones is given up, as the skyline has no record of holes.
            for (std::size_t j = i; j < segments_.size() && segments_[j].x < x + w; ++j) {
                y = std::max(y, segments_[j].y);
            }
            // The strict comparison keeps the leftmost of equally good places.
            if (y + h <= height_ && y + h < bestBottom) {
                bestBottom = y + h;
                bestX = x;
                bestY = y;
                bestIndex = i;
            }
        }
        if (bestIndex == segments_.size()) {
            return false;
        }
        // The new stretch covers [bestX, bestX + w) at bestY + h; what it
        // covers of the stretches after it is cut away.
        std::vector<Segment> next;
        for (const Segment& s : segments_) {
            const int end = s.x + s.width;
            if (end <= bestX || s.x >= bestX + w) {
                next.push_back(s);
                continue;
            }
            if (s.x < bestX) {
                next.push_back({s.x, s.y, bestX - s.x});
            }
            // bestX is the start of a stretch, so exactly one of the overlapping stretches passes
            // this test and the new one is added once, in its proper position.
            if (s.x <= bestX) {
                next.push_back({bestX, bestY + h, w});
            }
            // A stretch that is covered only in part keeps its old height for the remainder on the
            // right.
            if (end > bestX + w) {
                next.push_back({bestX + w, s.y, end - (bestX + w)});
            }
        }
        // Neighbours at one height are one stretch.
        segments_.clear();
        for (const Segment& s : next) {
            if (!segments_.empty() && segments_.back().y == s.y) {
                segments_.back().width += s.width;
            } else {
                segments_.push_back(s);
            }
        }
        outX = bestX;
        outY = bestY;
        return true;
    }

private:
    struct Segment {
        int x, y, width;
    };
    int width_, height_;
    // Ordered by x, without gaps or overlaps, covering the full width, with neighbours at
    // different heights. place() depends on this and restores it after each placement.
    std::vector<Segment> segments_;
};

// The result of filling one page. Empty spots mean that the attempt failed; width and height may
// then hold leftovers and must not be used.
struct Packed {
    int width = 0, height = 0;
    std::vector<std::pair<std::size_t, std::pair<int, int>>> spots; // item, (x, y)
};

// Places items in order on a page of at most width x height pixels (bordered
// rectangles); with all=true it gives up at the first that does not fit. The
// page is then cut down to what its pictures use: the game decodes every
// pixel of a page when it loads it, empty or not.
Packed packOnPage(const std::vector<AtlasItem>& items, int width, int height, bool all) {
    Packed packed;
    Skyline sky(width, height);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const int w = items[i].width + 2 * kAtlasBorder, h = items[i].height + 2 * kAtlasBorder;
        int x = 0, y = 0;
        if (sky.place(w, h, x, y)) {
            // The skyline works with bordered rectangles, while a spot is the corner of the
            // picture itself, so the border is added back here.
            packed.spots.push_back({i, {x + kAtlasBorder, y + kAtlasBorder}});
            packed.width = std::max(packed.width, x + w);
            packed.height = std::max(packed.height, y + h);
        } else if (all) {
            // Clearing the spots is how failure is reported, since part of a group is no use when
            // a single page for all is being sought.
            packed.spots.clear();
            return packed;
        }
    }
    return packed;
}

// Widths tried for a page; its height is left open up to the largest.
constexpr int kPageWidths[] = {128, 256, 512, 1024, 2048};

// Returns false when the file cannot be opened, and leaves "out" as it was.
bool readWholeFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    out = text.str();
    return true;
}

std::string fileLabel(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

// Copies a picture (cairo's ARGB32) onto the page at (x, y) with its edge
// pixels repeated kAtlasBorder times around it.
void paste(cairo_surface_t* page, cairo_surface_t* picture, int x, int y) {
    const int w = cairo_image_surface_get_width(picture);
    const int h = cairo_image_surface_get_height(picture);
    const int pageStride = cairo_image_surface_get_stride(page);
    const int stride = cairo_image_surface_get_stride(picture);
    unsigned char* dst = cairo_image_surface_get_data(page);
    const unsigned char* src = cairo_image_surface_get_data(picture);
    // Runs over the border rows too, so (x, y) must lie at least kAtlasBorder from each edge of
    // the page, which packOnPage's spots do. What surrounds a picture is then its own edge colour
    // and not a neighbour's.
    for (int row = -kAtlasBorder; row < h + kAtlasBorder; ++row) {
        // Rows outside the picture take the nearest real one: for a height of 10, row -1 copies
        // row 0 and row 10 copies row 9.
        const int from = std::clamp(row, 0, h - 1);
        // Points at the left border, kAtlasBorder pixels before x, so the picture's own pixels
        // begin kAtlasBorder * 4 bytes further on.
        unsigned char* out = dst + (y + row) * pageStride + (x - kAtlasBorder) * 4;
        const unsigned char* in = src + from * stride;
        for (int k = 0; k < kAtlasBorder; ++k) {
            std::memcpy(out + k * 4, in, 4);
            std::memcpy(out + (kAtlasBorder + w + k) * 4, in + (w - 1) * 4, 4);
        }
        std::memcpy(out + kAtlasBorder * 4, in, static_cast<std::size_t>(w) * 4);
    }
}

} // namespace

// Each line is a page name, a tab and patterns separated by white space. The first bad line ends
// the parse with false and a message; "out" then holds the groups before it and should not be
// used.
bool parseAtlasList(std::string_view text, std::string_view listName, std::vector<AtlasGroup>& out,
                    std::string& error) {
    out.clear();
    std::set<std::string, std::less<>> pages;
    int number = 0;
    std::size_t begin = 0;
    // "<=" lets a last line without a newline through. At the end of the text "end" becomes
    // text.size(), so "begin" moves one past it and the loop stops; a text ending in a newline
    // yields one more, empty line, which is skipped.
    while (begin <= text.size()) {
        std::size_t end = text.find('\n', begin);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        const std::string_view line = trimmed(text.substr(begin, end - begin));
        begin = end + 1;
        ++number;
        if (line.empty() || line.front() == '#') {
            continue;
        }
        auto fail = [&](const std::string& message) {
            error = std::string(listName) + ":" + std::to_string(number) + ": " + message;
            return false;
        };
        const std::size_t tab = line.find('\t');
        // Without a tab the whole line becomes the page name, and the line is then refused below
        // for naming no pictures.
        const std::string_view page = trimmed(line.substr(0, tab));
        // The name becomes part of a file name in the atlas folder, so separators and spaces are
        // refused.
        if (page.empty() || page.find_first_of("/\\ ") != std::string_view::npos) {
            return fail("a page needs a plain name");
        }
        if (!pages.insert(std::string(page)).second) {
            return fail("page \"" + std::string(page) + "\" is named twice");
        }
        AtlasGroup group;
        group.line = number;
        group.page = page;
        if (tab != std::string_view::npos) {
            std::istringstream patterns{std::string(line.substr(tab + 1))};
            for (std::string p; patterns >> p;) {
                group.patterns.push_back(p);
            }
        }
        if (group.patterns.empty()) {
            return fail("page \"" + group.page + "\" names no pictures");
        }
        out.push_back(std::move(group));
    }
    return true;
}

// '*' stands for any run of characters, including none, and '?' for exactly one. The whole name
// has to match, not just a part of it.
bool matchesPattern(std::string_view pattern, std::string_view name) {
    // Greedy match with a way back to the last '*'.
    std::size_t p = 0, n = 0, star = std::string_view::npos, resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = n;
        } else if (star != std::string_view::npos) {
            // On a mismatch the last '*' takes one more character and matching resumes behind it.
            // With "*ab" and "aab", the first try fails at the second 'a'; the star then swallows
            // the first 'a' and the rest matches.
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    // The name is used up, so what is left of the pattern may be nothing but stars.
    while (p < pattern.size() && pattern[p] == '*') {
        ++p;
    }
    return p == pattern.size();
}

// Appends to "pages" and "placements", which several groups share, and returns the pictures that
// are too large for any page. A placement's page number is an index into the whole of "pages", so
// entries must not be removed or reordered afterwards.
std::vector<AtlasItem> packAtlasGroup(const std::string& group, std::vector<AtlasItem> items,
                                      std::vector<AtlasPage>& pages,
                                      std::vector<AtlasPlacement>& placements) {
    std::vector<AtlasItem> tooLarge;
    std::erase_if(items, [&tooLarge](const AtlasItem& item) {
        // Taking these out is also what makes the loop below end: each remaining picture fits on
        // an empty largest page, so every round places at least one.
        const bool large = item.width + 2 * kAtlasBorder > kAtlasLargestPage ||
                           item.height + 2 * kAtlasBorder > kAtlasLargestPage;
        if (large) {
            tooLarge.push_back(item);
        }
        return large;
    });
    // Tall ones first: the skyline stays flat. Names settle ties, so the
    // same pictures always give the same pages.
    std::sort(items.begin(), items.end(), [](const AtlasItem& a, const AtlasItem& b) {
        if (a.height != b.height) {
            return a.height > b.height;
        }
        if (a.width != b.width) {
            return a.width > b.width;
        }
        return a.name < b.name;
    });
    int pageNumber = 1;
    while (!items.empty()) {
        // The width that gives the smallest page holding them all.
        Packed packed;
        long best = 0;
        for (int w : kPageWidths) {
            Packed tried = packOnPage(items, w, kAtlasLargestPage, true);
            const long area = static_cast<long>(tried.width) * tried.height;
            // The spots are checked first because a failed attempt has a meaningless area. The
            // area is that of the page as cut down, and on a tie the narrower width, tried
            // earlier, stays.
            if (!tried.spots.empty() && (packed.spots.empty() || area < best)) {
                packed = std::move(tried);
                best = area;
            }
        }
        if (packed.spots.empty()) {
            // More than one page holds: fill the largest, the rest go on.
            packed = packOnPage(items, kAtlasLargestPage, kAtlasLargestPage, false);
        }
        const std::size_t page = pages.size();
        // The first page has the group's plain name and later ones are numbered from 2: "foo",
        // "foo-2", "foo-3".
        pages.push_back({pageNumber == 1 ? group : group + "-" + std::to_string(pageNumber),
                         packed.width, packed.height});
        std::vector<bool> placed(items.size(), false);
        for (const auto& [index, at] : packed.spots) {
            const AtlasItem& item = items[index];
            placements.push_back({item.name, page, at.first, at.second, item.width, item.height});
            placed[index] = true;
        }
        // Left-over pictures keep their sorted order, so the next round needs no new sort.
        std::vector<AtlasItem> rest;
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (!placed[i]) {
                rest.push_back(items[i]);
            }
        }
        items.swap(rest);
        ++pageNumber;
    }
    return tooLarge;
}

// Returns 0 on success and 1 after printing a message. A picture that is too large for a page is
// reported but is not a failure.
int runAtlasCommand(const std::string& listPath, const std::string& manifestPath,
                    const std::string& outDir) {
    std::string text, error;
    if (!readWholeFile(listPath, text)) {
        std::cerr << listPath << ": cannot read\n";
        return 1;
    }
    std::vector<AtlasGroup> groups;
    if (!parseAtlasList(text, fileLabel(listPath), groups, error)) {
        std::cerr << error << "\n";
        return 1;
    }
    std::vector<PictureRecipe> recipes;
    if (!loadPictureManifest(manifestPath, recipes, error)) {
        std::cerr << error << "\n";
        return 1;
    }
    const std::filesystem::path hd = std::filesystem::path(outDir) / "hd";
    const std::filesystem::path folder = hd / "atlas";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        std::cerr << folder.string() << ": cannot create (" << ec.message() << ")\n";
        return 1;
    }

    // Each picture to the first group that names it, in the manifest's order,
    // read as drawn. Opaque pictures stay files of their own: on a page with
    // alpha they would be quantised with the pictures that have it when the
    // game loads under a 16-bit alpha format.
    std::map<std::string, cairo_surface_t*> drawn;
    std::vector<std::vector<AtlasItem>> members(groups.size());
    bool ok = true;
    for (const PictureRecipe& recipe : recipes) {
        for (std::size_t g = 0; g < groups.size(); ++g) {
            const auto& patterns = groups[g].patterns;
            if (std::none_of(patterns.begin(), patterns.end(), [&](const std::string& p) {
                    return matchesPattern(p, recipe.name);
                })) {
                continue;
            }
            const std::string file = (hd / recipe.name).string();
            cairo_surface_t* picture = cairo_image_surface_create_from_png(file.c_str());
            // The size the drawn file should have: with two pixels to the point, a width of 22.5
            // gives 45. A file left from an older manifest entry is caught by the comparison
            // below.
            const int w = static_cast<int>(std::lround(recipe.width * kPixelsPerPoint));
            const int h = static_cast<int>(std::lround(recipe.height * kPixelsPerPoint));
            if (cairo_surface_status(picture) != CAIRO_STATUS_SUCCESS ||
                cairo_image_surface_get_width(picture) != w ||
                cairo_image_surface_get_height(picture) != h) {
                std::cerr << file << ": not the " << w << " x " << h
                          << " picture the manifest names\n";
                // The loop goes on, so one run reports every picture that is missing or has the
                // wrong size.
                ok = false;
                cairo_surface_destroy(picture);
            } else if (cairo_image_surface_get_format(picture) != CAIRO_FORMAT_ARGB32) {
                cairo_surface_destroy(picture);
            } else {
                // The surface stays open in "drawn" until all pages are pasted. Name and surface
                // are recorded together, so each placement later finds its picture here.
                drawn[recipe.name] = picture;
                members[g].push_back({recipe.name, w, h});
            }
            // The first matching group settles the matter, even for a picture that was rejected or
            // stays a file of its own.
            break;
        }
    }
    std::vector<AtlasPage> pages;
    std::vector<AtlasPlacement> placements;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        for (const AtlasItem& item :
             packAtlasGroup(groups[g].page, members[g], pages, placements)) {
            std::cerr << fileLabel(listPath) << ":" << groups[g].line << ": " << item.name
                      << " is too large for a page; it stays a file of its own\n";
        }
    }

    // The pages, from the pictures as drawn.
    std::vector<cairo_surface_t*> surfaces;
    for (const AtlasPage& page : pages) {
        surfaces.push_back(
            cairo_image_surface_create(CAIRO_FORMAT_ARGB32, page.width, page.height));
    }
    for (const AtlasPlacement& p : placements) {
        // cairo asks for a flush before its pixels are touched directly and for mark_dirty
        // afterwards, so that it does not work from stale contents.
        cairo_surface_flush(surfaces[p.page]);
        paste(surfaces[p.page], drawn[p.name], p.x, p.y);
        cairo_surface_mark_dirty(surfaces[p.page]);
    }
    // The pages now hold copies of the pixels, so the pictures can be released before the pages
    // are written.
    for (const auto& [name, picture] : drawn) {
        cairo_surface_destroy(picture);
    }
    std::set<std::string> written;
    // With a bad picture found earlier no page is written at all, and the first page that fails to
    // write stops the rest.
    for (std::size_t i = 0; i < pages.size() && ok; ++i) {
        const std::string file = (folder / (pages[i].name + ".png")).string();
        const cairo_status_t status = WriteGamePng(surfaces[i], file);
        if (status != CAIRO_STATUS_SUCCESS) {
            std::cerr << file << ": cannot write (" << cairo_status_to_string(status) << ")\n";
            ok = false;
        }
        written.insert(pages[i].name + ".png");
    }
    for (cairo_surface_t* s : surfaces) {
        cairo_surface_destroy(s);
    }
    // Leaves before old pages are removed and before atlas.tsv is rewritten. The surfaces have
    // been released by this point on both paths.
    if (!ok) {
        return 1;
    }
    // Pages of an earlier list go.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        // Files other than .png in the folder are left alone.
        if (entry.path().extension() == ".png" &&
            !written.count(entry.path().filename().string())) {
            std::filesystem::remove(entry.path(), ec);
        }
    }
    std::ostringstream list;
    list << "# Where each picture lies on the atlas pages (made by assetgen atlas):\n"
            "# name, page, x, y, width, height in the page's pixels.\n";
    // x and y are the corner of the picture without its border, and the page is given relative to
    // the "hd" folder.
    for (const AtlasPlacement& p : placements) {
        list << p.name << "\tatlas/" << pages[p.page].name << ".png\t" << p.x << "\t" << p.y << "\t"
             << p.width << "\t" << p.height << "\n";
    }
    const std::string listFile = (hd / "atlas.tsv").string();
    std::ofstream out(listFile, std::ios::binary | std::ios::trunc);
    out << list.str();
    // Flushing here brings out write errors, such as a full disk, that would otherwise pass
    // unnoticed when the destructor closes the file.
    if (!out.flush()) {
        std::cerr << listFile << ": cannot write\n";
        return 1;
    }
    return 0;
}

} // namespace zx::assetgen
