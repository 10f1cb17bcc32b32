#pragma once

// Atlas pages: the pictures that a screen draws together, packed at build
// time on shared pages, so that the engine draws them from one texture and
// their quads go to the GPU in a few calls instead of one per picture.
//
// The atlas list (assets/atlas.tsv) names the pages:
//   page <TAB> pattern [pattern ...]
// Patterns are picture names with '*' (any text) and '?' (one character),
// separated by blanks. A picture goes on the first page whose patterns match
// it; pictures that no page names, and pictures too large for a page, stay
// files of their own. A page that runs full continues on "<page>-2", ...
// Blank lines and lines starting with '#' are ignored.
//
// `assetgen atlas` reads the pictures that `assetgen pictures` drew
// (<outdir>/hd/<name>) and writes the pages to <outdir>/hd/atlas/<page>.png
// and the list of where each picture lies to <outdir>/hd/atlas.tsv:
//   name <TAB> atlas/<page>.png <TAB> x <TAB> y <TAB> width <TAB> height
// in the page's pixels. Each picture keeps its own file too. Its edge pixels
// are repeated once around it on the page, so that drawing it with linear
// filtering shows what its own texture would (its neighbours never bleed in).

#include <string>
#include <string_view>
#include <vector>

namespace zx::assetgen {

struct AtlasGroup {
    int line = 0;
    std::string page;
    std::vector<std::string> patterns;
};

// On the first bad line (no page name, no pattern, a page named twice)
// returns false with error = "<listName>:<line>: <message>".
bool parseAtlasList(std::string_view text, std::string_view listName, std::vector<AtlasGroup>& out,
                    std::string& error);

// Shell-style: '*' matches any text, '?' any one character.
bool matchesPattern(std::string_view pattern, std::string_view name);

constexpr int kAtlasLargestPage = 2048;
// Pixels of each picture's edge repeated around it on a page.
constexpr int kAtlasBorder = 1;

struct AtlasItem {
    std::string name;
    int width = 0, height = 0; // pixels
};
struct AtlasPlacement {
    std::string name;
    std::size_t page = 0; // index into the pages
    int x = 0, y = 0;     // the picture's top left corner on its page
    int width = 0, height = 0;
};
struct AtlasPage {
    std::string name;
    int width = 0, height = 0;
};

// Packs the items of one group on as few pages of at most kAtlasLargestPage
// pixels a side as it can, each page cut down to the pixels its pictures
// use (pages need not be powers of two). Pages
// are appended to pages (named after the group: "field", "field-2", ...)
// and each item placed; items larger than a page are left out and returned.
std::vector<AtlasItem> packAtlasGroup(const std::string& group, std::vector<AtlasItem> items,
                                      std::vector<AtlasPage>& pages,
                                      std::vector<AtlasPlacement>& placements);

// `assetgen atlas <atlas.tsv> <pictures.tsv> <outdir>`: exit code; errors go
// to stderr.
int runAtlasCommand(const std::string& listPath, const std::string& manifestPath,
                    const std::string& outDir);

} // namespace zx::assetgen
