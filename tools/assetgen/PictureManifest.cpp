/*
 * Turns manifest text into picture recipes and gives typed access to their settings. The parser
 * splits the text into lines, tab-separated columns and blank-separated settings, checks each
 * piece and stops at the first bad line. Kinds are checked against the table behind isPictureKind,
 * so a recipe that gets through names a kind that can be drawn. Settings stay strings in the
 * recipe; the accessors convert them on demand and use the caller's fallback when a value is
 * absent or does not convert.
 */
#include "tools/assetgen/PictureManifest.h"

#include <charconv>
#include <cmath>
#include <set>

#include "tools/assetgen/Pictures.h"

namespace zx::assetgen {

namespace {

// Returns at least one part, and adjacent separators give empty parts, so an empty column keeps
// its position. The views point into text, which has to outlive them.
std::vector<std::string_view> splitOn(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t begin = 0;
    while (true) {
        const size_t at = text.find(separator, begin);
        if (at == std::string_view::npos) {
            parts.push_back(text.substr(begin));
            return parts;
        }
        parts.push_back(text.substr(begin, at - begin));
        begin = at + 1;
    }
}

// Strips blanks and the '\r' of Windows line ends, but not tabs: a leading tab has to survive as
// an empty first column.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\r')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    return text;
}

bool parseNumber(std::string_view text, double& out) {
    if (text.empty()) {
        return false;
    }
    const auto result = std::from_chars(text.data(), text.data() + text.size(), out);
    // The whole text must be consumed, so "12px" fails, and the finite check rejects "inf" and
    // "nan", which from_chars accepts.
    return result.ec == std::errc() && result.ptr == text.data() + text.size() &&
           std::isfinite(out);
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

} // namespace

// Writes out only on success, so callers keep their earlier value when the text is malformed.
bool parseColor(std::string_view text, Color& out) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') {
        return false;
    }
    // Alpha starts at 1 and is replaced only by the nine-character form.
    double channels[4] = {0, 0, 0, 1};
    // Runs three times for "#rrggbb" and four for "#rrggbbaa". In "#336699" the first pair is 51,
    // which gives 0.2.
    for (size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        const int hi = hexDigit(text[1 + i * 2]);
        const int lo = hexDigit(text[2 + i * 2]);
        if (hi < 0 || lo < 0) {
            return false;
        }
        channels[i] = (hi * 16 + lo) / 255.0;
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

std::string PictureRecipe::str(const std::string& key, const std::string& fallback) const {
    const auto it = params.find(key);
    return it == params.end() ? fallback : it->second;
}

std::string PictureRecipe::text(const std::string& key, const std::string& fallback) const {
    std::string value = str(key, fallback);
    // The replacement also applies to underscores in the fallback.
    for (char& c : value) {
        if (c == '_') {
            c = ' ';
        }
    }
    return value;
}

double PictureRecipe::num(const std::string& key, double fallback) const {
    const auto it = params.find(key);
    double value = 0;
    return it != params.end() && parseNumber(it->second, value) ? value : fallback;
}

int PictureRecipe::integer(const std::string& key, int fallback) const {
    // Rounds to the nearest integer, halves away from zero: "2.5" gives 3.
    return static_cast<int>(std::lround(num(key, fallback)));
}

Color PictureRecipe::color(const std::string& key, const std::string& fallback) const {
    Color out;
    if (!parseColor(str(key, fallback), out)) {
        // A missing or malformed setting ends up here with the fallback; if that does not parse
        // either, the result is opaque black.
        parseColor(fallback, out);
    }
    return out;
}

bool parsePictureManifest(std::string_view text, std::string_view manifestName,
                          std::vector<PictureRecipe>& out, std::string& error) {
    // Covers the names of this call, not recipes that out already held.
    std::set<std::string> names;
    int lineNumber = 0;
    // Reads lineNumber by reference, so the message carries the line being parsed, and returns
    // false so that callers can return it directly.
    const auto fail = [&](const std::string& message) {
        error = std::string(manifestName) + ":" + std::to_string(lineNumber) + ": " + message;
        return false;
    };
    for (std::string_view line : splitOn(text, '\n')) {
        ++lineNumber;
        line = trimmed(line);
        if (line.empty() || line.front() == '#') {
            continue;
        }
        const std::vector<std::string_view> columns = splitOn(line, '\t');
        if (columns.size() < 4) {
            return fail("expected name, width, height and kind separated by tabs");
        }
        PictureRecipe recipe;
        recipe.line = lineNumber;
        recipe.name = std::string(trimmed(columns[0]));
        // The name becomes a file name inside the output folder, so a slash is refused.
        if (recipe.name.empty() || recipe.name.find('/') != std::string::npos ||
            recipe.name.find(' ') != std::string::npos) {
            return fail("bad picture name '" + recipe.name + "'");
        }
        // Five characters is the minimum because ".png" needs something before it; the contact
        // sheet relies on the suffix when it cuts four characters off for its label.
        if (recipe.name.size() < 5 || recipe.name.substr(recipe.name.size() - 4) != ".png") {
            return fail("picture name '" + recipe.name + "' does not end in .png");
        }
        const std::string_view widthText = trimmed(columns[1]);
        const std::string_view heightText = trimmed(columns[2]);
        // Sizes must come out as whole pixels at two per point: 10.5 gives 21 and passes, 10.25
        // gives 20.5 and fails.
        if (!parseNumber(widthText, recipe.width) || !parseNumber(heightText, recipe.height) ||
            recipe.width <= 0 || recipe.height <= 0 || recipe.width > kMaxPictureSide ||
            recipe.height > kMaxPictureSide ||
            std::fmod(recipe.width * kPixelsPerPoint, 1.0) != 0.0 ||
            std::fmod(recipe.height * kPixelsPerPoint, 1.0) != 0.0) {
            return fail("bad size '" + std::string(widthText) + " x " + std::string(heightText) +
                        "' for " + recipe.name + " (positive points, multiples of 0.5, at most " +
                        std::to_string(static_cast<int>(kMaxPictureSide)) + ")");
        }
        recipe.kind = std::string(trimmed(columns[3]));
        if (!isPictureKind(recipe.kind)) {
            return fail("unknown kind '" + recipe.kind + "' for " + recipe.name);
        }
        // Settings may be spread over several tab columns, and repeated blanks between them are
        // skipped as empty words.
        for (size_t c = 4; c < columns.size(); ++c) {
            for (std::string_view word : splitOn(columns[c], ' ')) {
                word = trimmed(word);
                if (word.empty()) {
                    continue;
                }
                const size_t eq = word.find('=');
                // Key and value must both be non-empty, which also makes value.front() below
                // valid. The first '=' separates them, so "a=b=c" gives key a and value b=c.
                if (eq == std::string_view::npos || eq == 0 || eq + 1 == word.size()) {
                    return fail("setting '" + std::string(word) + "' is not key=value");
                }
                const std::string key(word.substr(0, eq));
                const std::string value(word.substr(eq + 1));
                Color ignored;
                // Any value starting with '#' has to be a colour, so a typing error is reported
                // here instead of turning into a fallback colour later.
                if (value.front() == '#' && !parseColor(value, ignored)) {
                    return fail("bad colour '" + value + "' for " + key);
                }
                if (!recipe.params.emplace(key, value).second) {
                    return fail("setting '" + key + "' given twice");
                }
            }
        }
        if (!names.insert(recipe.name).second) {
            return fail("duplicate picture name " + recipe.name);
        }
        // Reached only after every check on the line. When a later line fails, the recipes added
        // before it remain in out.
        out.push_back(std::move(recipe));
    }
    return true;
}

} // namespace zx::assetgen
