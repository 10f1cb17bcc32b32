#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace zx {

// Fonts for labels: the font table and the opened fonts.
//
// The table is the resource "fonts.tsv": one family per line,
// "family<TAB>path" (a path relative to the resources is looked up through
// FileUtils), blank lines and lines starting with '#' ignored. The first row
// is also used for any family the table does not list (logged once per
// family). A family may also be a font file's name or path. Without a table
// every family is DejaVu Sans.
//
// Opened fonts are kept by (file, pixel size). SDL_ttf needs no video, so
// label metrics are real in headless runs.
class FontCache final {
public:
    static FontCache* getInstance();

    // The font file for a family (empty when not even the default exists).
    std::string fileForFamily(const std::string& family);
    // The opened font, or null (and a log line) when it cannot open.
    TTF_Font* font(const std::string& file, int pixelSize);
    // Font files to try, in order, for characters the family's font lacks
    // (every file of the table, then the system's Hangul font).
    const std::vector<std::string>& fallbackFiles();

    // Closes every font and reads the table again on next use (tests that
    // change the resource folders).
    void reset();

private:
    FontCache() = default;
    void loadTable();

    bool tableLoaded_ = false;
    std::vector<std::pair<std::string, std::string>> table_;
    std::vector<std::string> fallbacks_;
    std::set<std::string> warned_;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
};

} // namespace zx
