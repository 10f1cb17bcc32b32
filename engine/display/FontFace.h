#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace zx {

class TextShaper;

// What one line of text covers, as SDL_ttf's blended rendering draws it: SDL_ttf
// fills the whole line with the colour and puts the glyphs' coverage in alpha,
// so the coverage alone (width x height bytes, row after row) is the line.
struct LineCoverage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> alpha;
};

// One font file at one pixel size and outline width, for labels: the SDL_ttf
// font (its outline set once, when it is opened, so no call ever clears its
// glyph cache) and the glyphs drawn so far.
//
// Lines are measured and drawn from the cache: the text is shaped with the same
// shaper, font engine and settings as SDL_ttf's own, each glyph is drawn by
// SDL_ttf once and kept, and a line is put together from the kept glyphs the
// way SDL_ttf puts its line together. The result is the same, byte for byte,
// as TTF_SizeUTF8 and TTF_RenderUTF8_Blended; text whose shaping is not one
// glyph per character (ligatures, marks placed on letters) goes to SDL_ttf
// itself. Made and owned by FontCache.
class FontFace final {
public:
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    TTF_Font* getFont() const { return font_; }
    int getOutline() const { return outline_; }
    int getLineSkip() const;
    bool providesGlyph(char32_t cp) const;

    // The width TTF_SizeUTF8 gives the line (0 for empty text or on failure).
    int measureLine(std::string_view text);
    // The line as TTF_RenderUTF8_Blended draws it; false when SDL_ttf draws
    // nothing (text of no width).
    bool drawLine(std::string_view text, LineCoverage& out);

    // Glyphs kept so far (for tests and the benchmark).
    std::size_t getCachedGlyphCount() const { return glyphs_.size(); }

private:
    friend class FontCache;
    FontFace(TTF_Font* font, int outline, TextShaper* shaper);

    // A glyph as SDL_ttf keeps it: its metrics, and its picture (coverage)
    // placed relative to the glyph's pen position in a line.
    struct Glyph {
        char32_t cp = 0;
        unsigned index = 0;
        bool usable = false;
        int left = 0, right = 0, top = 0, bottom = 0; // the metrics' box, y up
        // The picture is drawn the first time a line with the glyph is drawn:
        // a line that is only measured needs the metrics alone.
        bool drawn = false;
        int imageX = 0, imageY = 0, imageWidth = 0, imageRows = 0;
        std::vector<std::uint8_t> image;
    };
    // A shaped line: first what the shaper said (each glyph's character, id
    // and pen motion in 26.6 pixels), then each glyph with the whole-pixel
    // pen position SDL_ttf draws it at, and the line's box and starting
    // offsets.
    struct Shaped {
        char32_t cp;
        unsigned index;
        int xAdvance, yAdvance, xOffset, yOffset;
    };
    struct Placed {
        Glyph* glyph;
        int x, y;
    };
    struct Layout {
        std::string text; // what was laid out (a label measures, then draws)
        bool valid = false;
        std::vector<Shaped> shaped;
        std::vector<Placed> placed;
        int width = 0, height = 0;
        int startX = 0, startY = 0;
    };

    Glyph& glyphFor(char32_t cp);
    void drawGlyph(Glyph& glyph);
    // The layout of the line in layout_; false when SDL_ttf has to draw it.
    bool layOut(std::string_view text);
    // SDL_ttf's own answers, for text the cache cannot put together.
    int measureWithFont(std::string_view text);
    bool drawWithFont(std::string_view text, LineCoverage& out);

    TTF_Font* font_;
    int outline_;
    TextShaper* shaper_;
    int ascent_ = 0;
    int height_ = 0;
    std::unordered_map<char32_t, Glyph> glyphs_;
    Layout layout_;
    std::string scratch_;
    // Widths of lines measured before: screens are built again and again
    // with the same texts, and wrapping measures every candidate line. Let
    // go when it grows large (a counter measures a new number each time).
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const {
            return std::hash<std::string_view>{}(text);
        }
    };
    std::unordered_map<std::string, int, TextHash, std::equal_to<>> widths_;
};

} // namespace zx
