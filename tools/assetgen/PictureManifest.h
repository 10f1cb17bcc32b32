#pragma once

// The picture manifest (assets/pictures.tsv): one picture per line, drawn by
// assetgen at build time. The game asks for pictures by these names.
//
// Line:  name <TAB> width <TAB> height <TAB> kind [<TAB> key=value key=value ...]
//   name    the file name the game asks for ("Bg_Sky.png")
//   width   design points (the 320 x 534 screen); the file is drawn at twice
//   height  that in pixels, so sizes are multiples of 0.5
//   kind    the drawing recipe (see Pictures.h for the list)
//   params  space-separated settings of the recipe: colours as #rrggbb or
//           #rrggbbaa, numbers, words; text values use '_' for a blank
// Blank lines and lines starting with '#' are ignored.

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace zx::assetgen {

struct Color {
    double r = 0, g = 0, b = 0, a = 1;
};

// Parses "#rrggbb" or "#rrggbbaa".
bool parseColor(std::string_view text, Color& out);

struct PictureRecipe {
    int line = 0;
    std::string name;
    double width = 0;
    double height = 0;
    std::string kind;
    std::map<std::string, std::string> params;

    std::string str(const std::string& key, const std::string& fallback = {}) const;
    // The text of a caption parameter, with '_' standing for a blank.
    std::string text(const std::string& key, const std::string& fallback = {}) const;
    double num(const std::string& key, double fallback) const;
    int integer(const std::string& key, int fallback) const;
    Color color(const std::string& key, const std::string& fallback) const;
    bool has(const std::string& key) const { return params.count(key) != 0; }
};

constexpr double kPixelsPerPoint = 2.0;
constexpr double kMaxPictureSide = 2048.0;

// Parses the manifest text. On the first bad line (unknown kind, bad size,
// duplicate name, malformed setting) returns false with
// error = "<manifestName>:<line>: <message>".
bool parsePictureManifest(std::string_view text, std::string_view manifestName,
                          std::vector<PictureRecipe>& out, std::string& error);

} // namespace zx::assetgen
