#include "engine/display/FontFace.h"

#include <algorithm>
#include <cstring>

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/base/Utf8.h"
#include "engine/display/TextShaper.h"

namespace zx {
namespace {

// 26.6 fixed point down to whole pixels, as SDL_ttf places glyphs.
int floorPixels(int v) {
    return (v & -64) / 64;
}

// SDL_ttf reads its texts up to the first NUL.
std::string_view untilNul(std::string_view text) {
    return text.substr(0, text.find('\0'));
}

// Coverage of overlapping glyphs adds up as in SDL_ttf: it is or-ed. In
// blocks of a fixed length so that the compiler vectorises it.
void orInto(std::uint8_t* __restrict dst, const std::uint8_t* __restrict src, int n) {
    constexpr int kBlock = 16;
    int i = 0;
    for (; i + kBlock <= n; i += kBlock)
        for (int k = 0; k < kBlock; ++k)
            dst[i + k] |= src[i + k];
    for (; i < n; ++i)
        dst[i] |= src[i];
}

void copyAlpha(SDL_Surface* surface, LineCoverage& out) {
    out.width = surface->w;
    out.height = surface->h;
    out.alpha.resize(static_cast<std::size_t>(surface->w) * static_cast<std::size_t>(surface->h));
    // SDL_ttf's blended lines are ARGB8888: alpha is the top byte.
    for (int y = 0; y < surface->h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch);
        std::uint8_t* dst = &out.alpha[static_cast<std::size_t>(y) * surface->w];
        for (int x = 0; x < surface->w; ++x)
            dst[x] = static_cast<std::uint8_t>(row[x] >> 24);
    }
}

} // namespace

FontFace::FontFace(TTF_Font* font, int outline, TextShaper* shaper)
    : font_(font), outline_(outline), shaper_(shaper) {
    if (shaper_) {
        ascent_ = shaper_->getAscent();
        height_ = shaper_->getHeight();
    }
}

FontFace::~FontFace() {
    TTF_CloseFont(font_);
}

int FontFace::getLineSkip() const {
    return TTF_FontLineSkip(font_);
}

bool FontFace::providesGlyph(char32_t cp) const {
    return TTF_GlyphIsProvided32(font_, cp) != 0;
}

FontFace::Glyph& FontFace::glyphFor(char32_t cp) {
    if (auto it = glyphs_.find(cp); it != glyphs_.end())
        return it->second;
    Glyph& g = glyphs_[cp];
    g.cp = cp;
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    if (!shaper_ || TTF_GlyphMetrics32(font_, cp, &minX, &maxX, &minY, &maxY, &advance) != 0)
        return g;
    g.index = shaper_->glyphIndex(cp);
    // SDL_ttf reports the box with the outline added on the far sides.
    g.left = minX;
    g.right = maxX - 2 * outline_;
    g.top = maxY - 2 * outline_;
    g.bottom = minY;

    // SDL_ttf draws the glyph alone as a line of one character: the glyph
    // shaped at pen 0 on its own, placed after the line's starting offsets.
    std::string one;
    appendUtf8(one, cp);
    if (shaper_->shape(one) != 1 || shaper_->info(0).codepoint != g.index ||
        shaper_->position(0).x_offset != 0 || shaper_->position(0).y_offset != 0)
        return g;
    g.usable = true;
    return g;
}

void FontFace::drawGlyph(Glyph& g) {
    if (g.drawn)
        return;
    g.drawn = true;
    SDL_Surface* s = TTF_RenderGlyph32_Blended(font_, g.cp, SDL_Color{255, 255, 255, 255});
    if (!s)
        return; // nothing to draw (a glyph of no width)
    const int startX = (g.left < 0 ? -g.left : 0) + outline_;
    const int startY = (ascent_ - g.top < 0 ? g.top - ascent_ : 0) + outline_;
    LineCoverage whole;
    copyAlpha(s, whole);
    SDL_FreeSurface(s);
    // Keep only the inked part.
    int x0 = whole.width, y0 = whole.height, x1 = -1, y1 = -1;
    for (int y = 0; y < whole.height; ++y)
        for (int x = 0; x < whole.width; ++x)
            if (whole.alpha[static_cast<std::size_t>(y * whole.width + x)] != 0) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    if (x1 < 0)
        return;
    g.imageX = x0 - startX;
    g.imageY = y0 - startY - ascent_;
    g.imageWidth = x1 - x0 + 1;
    g.imageRows = y1 - y0 + 1;
    g.image.resize(static_cast<std::size_t>(g.imageWidth) * g.imageRows);
    for (int y = 0; y < g.imageRows; ++y)
        std::memcpy(&g.image[static_cast<std::size_t>(y) * g.imageWidth],
                    &whole.alpha[static_cast<std::size_t>((y0 + y) * whole.width + x0)],
                    static_cast<std::size_t>(g.imageWidth));
}

bool FontFace::layOut(std::string_view text) {
    Layout& out = layout_;
    if (text == out.text)
        return out.valid;
    out.text.assign(text);
    out.valid = false;
    out.shaped.clear();
    out.placed.clear();
    if (!shaper_)
        return false;
    // One glyph per character, in order: then every glyph's picture is the
    // one SDL_ttf draws for its character alone. What the shaper said is
    // copied out first, since drawing a new glyph shapes again.
    const unsigned count = shaper_->shape(text);
    std::size_t at = 0;
    for (unsigned i = 0; i < count; ++i) {
        if (at >= text.size() || shaper_->info(i).cluster != at)
            return false;
        const char32_t cp = decodeUtf8(text, at);
        const hb_glyph_position_t& p = shaper_->position(i);
        out.shaped.push_back(
            {cp, shaper_->info(i).codepoint, p.x_advance, p.y_advance, p.x_offset, p.y_offset});
    }
    if (at != text.size())
        return false;

    // Pen positions and the line's box, as SDL_ttf computes them.
    int x = 0, y = 0;
    int minX = 0, maxX = 0, minY = 0, maxY = height_;
    for (const Shaped& s : out.shaped) {
        Glyph& g = glyphFor(s.cp);
        if (!g.usable || g.index != s.index)
            return false;
        const int penX = floorPixels(x + s.xOffset);
        const int penY = floorPixels(y + 64 * ascent_ - s.yOffset);
        x += s.xAdvance;
        y += s.yAdvance;
        out.placed.push_back({&g, penX, penY});
        minX = std::min(minX, penX + g.left);
        maxX = std::max(maxX, penX + g.right);
        minY = std::min(minY, penY - g.top);
        maxY = std::max(maxY, penY - g.bottom);
    }
    // A line of blanks still has its advance.
    maxX = std::max(maxX, floorPixels(x));
    out.startX = (minX < 0 ? -minX : 0) + outline_;
    out.startY = (minY < 0 ? -minY : 0) + outline_;
    out.width = maxX - minX;
    if (out.width != 0)
        out.width += 2 * outline_;
    out.height = maxY - minY + 2 * outline_;
    out.valid = true;
    return true;
}

int FontFace::measureLine(std::string_view text) {
    text = untilNul(text);
    if (const auto known = widths_.find(text); known != widths_.end())
        return known->second;
    const int width = layOut(text) ? layout_.width : measureWithFont(text);
    constexpr std::size_t kKeptWidths = 512;
    if (widths_.size() >= kKeptWidths)
        widths_.clear();
    widths_.emplace(text, width);
    return width;
}

bool FontFace::drawLine(std::string_view text, LineCoverage& out) {
    text = untilNul(text);
    if (!layOut(text))
        return drawWithFont(text, out);
    if (layout_.width <= 0)
        return false;
    out.width = layout_.width;
    out.height = layout_.height;
    out.alpha.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height), 0);
    for (const Placed& p : layout_.placed) {
        Glyph& g = *p.glyph;
        drawGlyph(g);
        const int left = layout_.startX + p.x + g.imageX;
        const int top = layout_.startY + p.y + g.imageY;
        const int x0 = std::max(0, -left), x1 = std::min(g.imageWidth, out.width - left);
        const int y0 = std::max(0, -top), y1 = std::min(g.imageRows, out.height - top);
        for (int row = y0; row < y1; ++row)
            orInto(&out.alpha[static_cast<std::size_t>(top + row) * out.width + left + x0],
                   &g.image[static_cast<std::size_t>(row) * g.imageWidth + x0], x1 - x0);
    }
    return true;
}

int FontFace::measureWithFont(std::string_view text) {
    scratch_.assign(text);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font_, scratch_.c_str(), &w, &h) != 0)
        return 0;
    return w;
}

bool FontFace::drawWithFont(std::string_view text, LineCoverage& out) {
    scratch_.assign(text);
    SDL_Surface* s = TTF_RenderUTF8_Blended(font_, scratch_.c_str(), SDL_Color{255, 255, 255, 255});
    if (!s)
        return false;
    copyAlpha(s, out);
    SDL_FreeSurface(s);
    return true;
}

} // namespace zx
