#pragma once

// Helpers shared by the asset tests: where the built resources and the source
// tree are, and small readers for the text tables, the font table and the
// manifests. Every reader reports what is wrong instead of throwing, so a test
// can show the reason (and the position) in its failure message.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zx::assettest {

// <build>/res, from ZX_RESOURCES (set by zx_test).
std::filesystem::path resourcesDir();
// The repository, from ZX_SOURCE_DIR.
std::filesystem::path sourceDir();

std::optional<std::string> readFile(const std::filesystem::path& path);

// A text table is one JSON object whose members are all strings. On failure,
// error names the problem and, for a syntax error, the line and column.
bool parseTextTable(const std::string& json, std::map<std::string, std::string>& out,
                    std::string& error);

// The printf conversions of a format text, one letter per argument: 'i' an
// integer (%d, %i), 's' a text (%s), 'f' a double (%f, %.0f, %lf, %g, %e).
// "%%" takes no argument. Returns false with error for a conversion the game
// never passes (%x, %c, %n, a '*' width, a lone '%').
bool printfArguments(std::string_view format, std::string& kinds, std::string& error);

// Rows of a tab-separated table: lines split on tabs, blank lines and lines
// starting with '#' skipped; each row remembers its line number.
struct TsvRow {
    int line = 0;
    std::vector<std::string> columns;
};
std::vector<TsvRow> readTsv(const std::string& text);

// family -> font file; the first row is the default. False with error on a
// row that is not family<TAB>path or a family listed twice.
struct FontTable {
    std::vector<std::pair<std::string, std::string>> rows;
    std::string fileFor(const std::string& family) const;
};
bool parseFontTable(const std::string& text, FontTable& out, std::string& error);

// Names of assets found in one source file: string literals that name a
// picture (.png), a sound (.wav, .mp3, .ogg) or a particle file (.plist), and
// the literal first argument of every GetStringFromKey(...) and
// FormatLocalized(...) call (with, for the latter, its built-in format, which
// shows the arguments the caller passes). Comments are
// skipped, and so are pieces of composed names (a literal next to a '+', one
// starting with '_', '.' or a digit, or one holding a '%' or '{' format); the
// composed names are checked from a table of patterns instead.
struct SourceName {
    std::string name;
    std::string where; // file:line
};
struct SourceNames {
    std::vector<SourceName> pictures;
    std::vector<SourceName> sounds;
    std::vector<SourceName> particles;
    std::vector<SourceName> textKeys;
    struct Format {
        std::string key;
        std::string builtIn;
        std::string where;
    };
    std::vector<Format> formats;
};
void scanSource(const std::string& text, const std::string& fileName, SourceNames& out);

// Width and height in design points of a built picture (its PNG header holds
// pixels, two per point); nullopt when the file is missing or not a PNG.
std::optional<std::pair<double, double>> pictureSize(const std::filesystem::path& png);

} // namespace zx::assettest
