/*
 * Reads and checks the built resources and scans C++ sources for the asset names they use. The
 * parsers work on text already in memory, usually from readFile, and add their results to an
 * object the caller passes in. Those that can fail return false with a message in error, and may
 * leave there what they had gathered before the failure. The source scan blanks comments first and
 * then goes over that one copy three times, for file names, text keys and localised formats, so
 * offsets in each pass lead to the same line numbers.
 */
#include "tests/assets/AssetChecks.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include <cjson/cJSON.h>

namespace zx::assettest {

namespace {

// An unset variable gives an empty path, since building a path from a null pointer is undefined.
// Anything joined to an empty path is then relative to the working directory.
std::filesystem::path fromEnv(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::filesystem::path(value) : std::filesystem::path();
}

std::string positionOf(const std::string& text, size_t offset) {
    int line = 1;
    int column = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

} // namespace

std::filesystem::path resourcesDir() {
    return fromEnv("ZX_RESOURCES");
}

std::filesystem::path sourceDir() {
    return fromEnv("ZX_SOURCE_DIR");
}

// Binary mode keeps the bytes as they are, which a PNG needs; carriage returns therefore stay in
// and readTsv removes them. An empty file gives an empty string, while one that cannot be opened
// gives no value.
std::optional<std::string> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool parseTextTable(const std::string& json, std::map<std::string, std::string>& out,
                    std::string& error) {
    const char* end = nullptr;
    // The last argument makes cJSON refuse anything but white space after the JSON value. On
    // failure end points at the place where parsing stopped.
    cJSON* root = cJSON_ParseWithOpts(json.c_str(), &end, 1);
    if (root == nullptr) {
        const size_t offset = end != nullptr ? static_cast<size_t>(end - json.c_str()) : 0;
        error = "not valid JSON at " + positionOf(json, offset);
        return false;
    }
    bool ok = true;
    if (!cJSON_IsObject(root)) {
        error = "the text table is not a JSON object";
        ok = false;
    }
    // The loop is skipped for a root that is not an object, because the items of an array have no
    // key to read.
    for (const cJSON* item = ok ? root->child : nullptr; item != nullptr; item = item->next) {
        if (!cJSON_IsString(item)) {
            error = std::string("the value of \"") + item->string + "\" is not a string";
            ok = false;
            break;
        }
        // cJSON keeps both entries when a key is repeated, so the duplicate shows up here as a
        // failed insert. The map copies key and value, which belong to root and go away with it.
        if (!out.emplace(item->string, item->valuestring).second) {
            error = std::string("the key \"") + item->string + "\" appears twice";
            ok = false;
            break;
        }
    }
    // The loop leaves by break and not by return, so that the tree is freed on this one path.
    cJSON_Delete(root);
    return ok;
}

// Appends one letter for each argument the format takes: i for whole numbers, s for text, f for
// floating point. "%s: %.1f" adds "sf". Flags, width and precision are skipped, as they do not
// change the kind of argument.
bool printfArguments(std::string_view format, std::string& kinds, std::string& error) {
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            continue;
        }
        const size_t start = i++;
        // A doubled percent sign prints one and takes no argument.
        if (i < format.size() && format[i] == '%') {
            continue;
        }
        while (i < format.size() &&
               std::string_view("-+ #0").find(format[i]) != std::string_view::npos) {
            ++i;
        }
        // The cast matters for translated texts: isdigit is undefined for a negative char, which a
        // UTF-8 byte can be.
        while (i < format.size() && std::isdigit(static_cast<unsigned char>(format[i]))) {
            ++i;
        }
        if (i < format.size() && format[i] == '.') {
            ++i;
            while (i < format.size() && std::isdigit(static_cast<unsigned char>(format[i]))) {
                ++i;
            }
        }
        if (i < format.size() && format[i] == 'l') {
            ++i;
        }
        // A format that ends inside a conversion gives a null character here and falls to the
        // default case. So does a bare percent sign in a sentence: in "50% off" the space is read
        // as a flag and the "o" is refused, at offset 2.
        const char conversion = i < format.size() ? format[i] : '\0';
        switch (conversion) {
        case 'd':
        case 'i':
            kinds += 'i';
            break;
        case 's':
            kinds += 's';
            break;
        case 'f':
        case 'F':
        case 'g':
        case 'e':
            kinds += 'f';
            break;
        default:
            error = "unsupported conversion \"" + std::string(format.substr(start, i + 1 - start)) +
                    "\" at offset " + std::to_string(start);
            return false;
        }
    }
    return true;
}

std::vector<TsvRow> readTsv(const std::string& text) {
    std::vector<TsvRow> rows;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counted before any line is skipped, so the numbers in messages match the file as an
        // editor shows it.
        ++number;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.find_first_not_of(" \t") == std::string::npos || line[0] == '#') {
            continue;
        }
        TsvRow row;
        row.line = number;
        std::string column;
        std::istringstream columns(line);
        // An empty column between two tabs is kept, but one after the last tab is not: "a", tab,
        // tab, "b" gives three columns, and "a", tab gives one.
        while (std::getline(columns, column, '\t')) {
            row.columns.push_back(column);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string FontTable::fileFor(const std::string& family) const {
    for (const auto& [name, file] : rows) {
        if (name == family) {
            return file;
        }
    }
    // An unknown family gets the first font listed, so the order of the rows matters.
    return rows.empty() ? std::string() : rows.front().second;
}

bool parseFontTable(const std::string& text, FontTable& out, std::string& error) {
    std::set<std::string> seen;
    for (const TsvRow& row : readTsv(text)) {
        if (row.columns.size() != 2 || row.columns[0].empty() || row.columns[1].empty()) {
            error = "fonts.tsv:" + std::to_string(row.line) + ": expected family<TAB>font file";
            return false;
        }
        // A repeated family is refused because fileFor stops at the first match and would never
        // reach the second row.
        if (!seen.insert(row.columns[0]).second) {
            error = "fonts.tsv:" + std::to_string(row.line) + ": " + row.columns[0] +
                    " is listed twice";
            return false;
        }
        out.rows.emplace_back(row.columns[0], row.columns[1]);
    }
    if (out.rows.empty()) {
        error = "fonts.tsv lists no font";
        return false;
    }
    return true;
}

namespace {

// The text with every comment blanked out (newlines kept, so offsets and line
// numbers stay), string and character literals left as they are.
std::string withoutComments(const std::string& text) {
    std::string code = text;
    size_t i = 0;
    while (i < code.size()) {
        const char c = code[i];
        // Literals are stepped over whole, so two slashes inside a string do not start a comment.
        // A backslash takes the next character with it, which keeps an escaped quote from ending
        // the literal. The end of the line also ends it, so a lone apostrophe affects no more than
        // its own line.
        if (c == '"' || c == '\'') {
            const size_t close = i;
            for (++i; i < code.size() && code[i] != c && code[i] != '\n'; ++i) {
                if (code[i] == '\\') {
                    ++i;
                }
            }
            i = std::max(i, close) + 1;
        } else if (c == '/' && i + 1 < code.size() && code[i + 1] == '/') {
            for (; i < code.size() && code[i] != '\n'; ++i) {
                code[i] = ' ';
            }
        } else if (c == '/' && i + 1 < code.size() && code[i + 1] == '*') {
            // The search starts after the opening mark, so its star cannot also serve as the star
            // of the closing one. A comment that is never closed is blanked to the end of the
            // text.
            const size_t end = code.find("*/", i + 2);
            const size_t stop = end == std::string::npos ? code.size() : end + 2;
            for (; i < stop; ++i) {
                if (code[i] != '\n') {
                    code[i] = ' ';
                }
            }
        } else {
            ++i;
        }
    }
    return code;
}

// The nearest character before the position that is not white space, line breaks included, or a
// null character if there is none. The character at the position itself is not looked at, unlike
// in significantAfter.
char significantBefore(const std::string& code, size_t at) {
    while (at > 0) {
        const char c = code[--at];
        if (!std::isspace(static_cast<unsigned char>(c))) {
            return c;
        }
    }
    return '\0';
}

char significantAfter(const std::string& code, size_t at) {
    for (; at < code.size(); ++at) {
        if (!std::isspace(static_cast<unsigned char>(code[at]))) {
            return code[at];
        }
    }
    return '\0';
}

// The text must be longer than the suffix, so a bare ".png" is not taken for a file name.
bool endsWith(const std::string& text, std::string_view suffix) {
    return text.size() > suffix.size() &&
           std::string_view(text).substr(text.size() - suffix.size()) == suffix;
}

} // namespace

void scanSource(const std::string& text, const std::string& fileName, SourceNames& out) {
    const std::string code = withoutComments(text);
    const auto where = [&](size_t offset) {
        // Counts in the blanked copy, which is right for the original too because blanking keeps
        // every line break.
        const auto line = 1 + std::count(code.begin(), code.begin() + offset, '\n');
        return fileName + ":" + std::to_string(line);
    };
    size_t i = 0;
    while (i < code.size()) {
        // Skips character literals, so a quote mark written as one does not open a string.
        if (code[i] == '\'') {
            for (++i; i < code.size() && code[i] != '\'' && code[i] != '\n'; ++i) {
                if (code[i] == '\\') {
                    ++i;
                }
            }
            ++i;
            continue;
        }
        if (code[i] != '"') {
            ++i;
            continue;
        }
        const size_t open = i;
        std::string value;
        for (++i; i < code.size() && code[i] != '"' && code[i] != '\n'; ++i) {
            if (code[i] == '\\' && i + 1 < code.size()) {
                ++i;
            }
            // The backslash is dropped and the character after it kept, so an escaped quote
            // becomes part of the value.
            value += code[i];
        }
        const size_t close = i++;
        // Leaves out pieces of names and texts that cannot be whole file names. In "gun" + n +
        // ".png" the first literal has a plus after it and the last one before it. A leading
        // underscore, dot or digit marks a tail, a percent sign or brace a format, and a space
        // ordinary text.
        const bool composed = significantBefore(code, open) == '+' ||
                              significantAfter(code, close + 1) == '+' || value.empty() ||
                              value[0] == '_' || value[0] == '.' ||
                              std::isdigit(static_cast<unsigned char>(value[0])) ||
                              value.find_first_of("%{ ") != std::string::npos;
        if (composed) {
            continue;
        }
        if (endsWith(value, ".png")) {
            out.pictures.push_back({value, where(open)});
        } else if (endsWith(value, ".wav") || endsWith(value, ".mp3") || endsWith(value, ".ogg")) {
            out.sounds.push_back({value, where(open)});
        } else if (endsWith(value, ".plist")) {
            out.particles.push_back({value, where(open)});
        }
    }
    // Text keys have no extension to tell them by, so they are found by the call around them.
    // Group 1 is the key and group 2 the first character after its closing quote, where a plus
    // means the key goes on. White space may include line breaks, so a call split over lines is
    // found as well.
    static const std::regex kKeyCall(R"re(GetStringFromKey\s*\(\s*"((?:[^"\\\n]|\\.)*)"\s*(.))re");
    for (auto it = std::sregex_iterator(code.begin(), code.end(), kKeyCall);
         it != std::sregex_iterator(); ++it) {
        if ((*it)[2].str() == "+") {
            continue; // a composed key: checked from the pattern table
        }
        out.textKeys.push_back({(*it)[1].str(), where(static_cast<size_t>(it->position(0)))});
    }
    static const std::regex kFormatCall(
        R"re(FormatLocalized\s*\(\s*"((?:[^"\\\n]|\\.)*)"\s*,\s*"((?:[^"\\\n]|\\.)*)"\s*(.))re");
    for (auto it = std::sregex_iterator(code.begin(), code.end(), kFormatCall);
         it != std::sregex_iterator(); ++it) {
        // Group 3 follows the fallback format; a plus there means only part of it is in the
        // literal, so its arguments cannot be compared.
        if ((*it)[3].str() == "+") {
            continue;
        }
        const std::string at = where(static_cast<size_t>(it->position(0)));
        // The call goes into both lists: the key must exist like any other, and the format is
        // compared with each translation.
        out.textKeys.push_back({(*it)[1].str(), at});
        out.formats.push_back({(*it)[1].str(), (*it)[2].str(), at});
    }
}

// A PNG begins with an 8-byte signature, then the length and type of its header chunk, then width
// at byte 16 and height at byte 20, so 24 bytes are enough.
std::optional<std::pair<double, double>> pictureSize(const std::filesystem::path& png) {
    const std::optional<std::string> bytes = readFile(png);
    if (!bytes || bytes->size() < 24 || bytes->compare(1, 3, "PNG") != 0) {
        return std::nullopt;
    }
    const auto be32 = [&](size_t at) {
        uint32_t v = 0;
        for (size_t k = 0; k < 4; ++k) {
            // The cast keeps a byte of 0x80 or more from being sign-extended and setting all the
            // higher bits. The bytes 00 00 02 80 give 640.
            v = (v << 8) | static_cast<uint8_t>((*bytes)[at + k]);
        }
        return v;
    };
    // Both sides are halved as floating point, so an odd size keeps its half: 75 pixels give 37.5.
    return std::make_pair(be32(16) / 2.0, be32(20) / 2.0);
}

} // namespace zx::assettest
