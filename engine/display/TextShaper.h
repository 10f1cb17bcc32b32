#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

namespace zx {

// Text shaping for labels, set up exactly as SDL_ttf sets up its own: a
// FreeType face of the font file at the pixel size (the same character map,
// size and hinting) under HarfBuzz, with the same buffer settings and kerning.
// FontFace lays lines out with it so that they match what SDL_ttf draws.
// One per (font file, pixel size), shared by the outline widths; owned by
// FontCache.
class TextShaper final {
public:
    // Null (and a log line) when the file cannot be opened at that size.
    static std::unique_ptr<TextShaper> open(const std::string& file, int pixelSize);
    ~TextShaper();
    TextShaper(const TextShaper&) = delete;
    TextShaper& operator=(const TextShaper&) = delete;

    // Shapes one line; the glyphs stay readable until the next call.
    unsigned shape(std::string_view text);
    const hb_glyph_info_t& info(unsigned i) const { return infos_[i]; }
    const hb_glyph_position_t& position(unsigned i) const { return positions_[i]; }

    // The glyph the font's character map gives a code point (0: none).
    unsigned glyphIndex(char32_t cp) const;
    // SDL_ttf's line metrics in pixels (before any outline).
    int getAscent() const { return ascent_; }
    int getHeight() const { return height_; }

private:
    TextShaper(std::shared_ptr<const std::string> bytes, FT_Face face, hb_font_t* font,
               hb_buffer_t* buffer);

    // The font file, shared by the sizes open; the face reads from it.
    std::shared_ptr<const std::string> bytes_;
    FT_Face face_;
    hb_font_t* font_;
    hb_buffer_t* buffer_;
    const hb_glyph_info_t* infos_ = nullptr;
    const hb_glyph_position_t* positions_ = nullptr;
    int ascent_ = 0;
    int height_ = 0;
};

} // namespace zx
