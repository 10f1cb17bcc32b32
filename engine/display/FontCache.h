#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/display/FontFace.h"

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
// Opened fonts are kept by (file, pixel size, outline width), each with its
// glyph cache (see FontFace): a font's outline is set once when it opens,
// since SDL_ttf drops every glyph it has drawn when the outline changes.
// SDL_ttf needs no video, so label metrics are real in headless runs.
class FontCache final {
public:
    static FontCache* getInstance();

    // The font file for a family, resolved once per family (empty when not
    // even the default exists).
    const std::string& fileForFamily(const std::string& family);
    // The opened font, or null (and a log line, once) when it cannot open.
    FontFace* face(const std::string& file, int pixelSize, int outline = 0);
    // Font files to try, in order, for characters the family's font lacks
    // (every file of the table, then the system's Hangul font).
    const std::vector<std::string>& fallbackFiles();

    // Closes every font and reads the table again on next use (tests that
    // change the resource folders).
    void reset();

private:
    FontCache();
    ~FontCache();
    void loadTable();

    bool tableLoaded_ = false;
    std::vector<std::pair<std::string, std::string>> table_;
    std::vector<std::string> fallbacks_;
    std::map<std::string, std::string, std::less<>> resolved_;
    // Shapers are shared by a file's outline widths at one size, and go after
    // the faces that use them.
    std::map<std::pair<std::string, int>, std::unique_ptr<TextShaper>> shapers_;
    std::map<std::tuple<std::string, int, int>, std::unique_ptr<FontFace>, std::less<>> faces_;
};

} // namespace zx
