#include "engine/display/Label.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <iterator>
#include <memory>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Utf8.h"
#include "engine/display/FontCache.h"
#include "engine/display/LabelPages.h"
#include "engine/scene/Director.h"

namespace zx {
namespace {

constexpr float kMaxFontPoints = 400;

// Label pictures are RGBA bytes handled a pixel (four bytes) at a time.
static_assert(std::endian::native == std::endian::little, "RGBA pixels as little-endian words");

bool providesAll(const FontFace& face, std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const char32_t cp = decodeUtf8(text, i);
        if (cp > 0x20 && cp != kReplacementCharacter && !face.providesGlyph(cp))
            return false;
    }
    return true;
}

// The picture a label is drawn into: its pixels, and for each row the span
// already drawn on (the rest of a row is still transparent black).
struct Canvas {
    std::uint8_t* pixels;
    int pitch, width, height;
    std::vector<int>& drawnFrom;
    std::vector<int>& drawnTo;
};

// Straight-alpha "over" of a colour at coverage sa onto a pixel that already
// has some, computed as labels always have (in floats, rounded half away
// from zero), so the same text keeps the same pixels. A label blends
// thousands of such pixels with few distinct inputs (a text's edge over its
// outline's colour), so results are kept: per coverage over one opaque pixel
// (a table), and per (coverage, alpha below) while the colours stay.
class OverBlend {
public:
    void setSource(Color3B color) { source_ = color.r | color.g << 8 | color.b << 16; }

    void apply(std::uint8_t* dp, std::uint8_t sa) {
        const std::uint32_t below = dp[0] | dp[1] << 8 | dp[2] << 16;
        if (below != memoBelow_ || source_ != memoSource_) {
            memoBelow_ = below;
            memoSource_ = source_;
            if (++generation_ == 0) {
                std::fill(stamps_.begin(), stamps_.end(), 0);
                generation_ = 1;
            }
        }
        const std::size_t key = static_cast<std::size_t>(sa) << 8 | dp[3];
        if (stamps_[key] != generation_) {
            stamps_[key] = generation_;
            results_[key] = blend(dp, sa);
        }
        std::memcpy(dp, &results_[key], 4);
    }

    // What each coverage gives over one opaque pixel in the current colour.
    const std::uint32_t* overOpaque(std::uint32_t below) {
        if (!tableValid_ || below != tableBelow_ || source_ != tableSource_) {
            tableValid_ = true;
            tableBelow_ = below;
            tableSource_ = source_;
            std::uint8_t dp[4];
            std::memcpy(dp, &below, 4);
            table_[0] = below;
            for (int a = 1; a < 256; ++a)
                table_[a] = blend(dp, static_cast<std::uint8_t>(a));
        }
        return table_;
    }

private:
    // Half away from zero for the non-negative values here (exact: a float
    // plus one half is exact in a double).
    static std::uint32_t roundHalfUp(float v) {
        return static_cast<std::uint32_t>(static_cast<double>(v) + 0.5);
    }
    std::uint32_t blend(const std::uint8_t* dp, std::uint8_t a) const {
        const std::uint8_t sp[3] = {static_cast<std::uint8_t>(source_),
                                    static_cast<std::uint8_t>(source_ >> 8),
                                    static_cast<std::uint8_t>(source_ >> 16)};
        const float sa = a / 255.0f;
        const float da = dp[3] / 255.0f;
        const float oa = sa + da * (1 - sa);
        std::uint32_t out = roundHalfUp(oa * 255) << 24;
        for (int k = 0; k < 3; ++k)
            out |= roundHalfUp((sp[k] * sa + dp[k] * da * (1 - sa)) / oa) << (8 * k);
        return out;
    }

    std::uint32_t source_ = 0;
    std::uint32_t memoSource_ = 0, memoBelow_ = 0;
    std::uint32_t generation_ = 1;
    std::vector<std::uint32_t> stamps_ = std::vector<std::uint32_t>(1 << 16, 0);
    std::vector<std::uint32_t> results_ = std::vector<std::uint32_t>(1 << 16, 0);
    bool tableValid_ = false;
    std::uint32_t tableSource_ = 0, tableBelow_ = 0;
    std::uint32_t table_[256] = {};
};

// Lines of a label being drawn, kept between renders so that redrawing a
// label allocates nothing once the buffers have grown (labels are drawn on
// the main thread, one at a time).
struct Lines {
    std::vector<std::string> text;
    std::vector<int> widths;
    std::size_t count = 0;
    std::string current, candidate;
    LineCoverage coverage;
    std::vector<int> drawnFrom, drawnTo;
    OverBlend blend;

    void clear() { count = 0; }
    void add(std::string_view line) {
        if (count == text.size())
            text.emplace_back();
        text[count++].assign(line);
    }
};

Lines& scratch() {
    static Lines* lines = new Lines();
    return *lines;
}

// Greedy word wrap of one paragraph into lines no wider than maxWidth
// pixels; a word wider than the line is broken between characters.
void wrapParagraph(FontFace& face, std::string_view paragraph, int maxWidth, Lines& lines) {
    if (maxWidth <= 0) {
        lines.add(paragraph);
        return;
    }
    std::string& current = lines.current;
    std::string& candidate = lines.candidate;
    current.clear();
    auto pushWord = [&](std::string_view word) {
        candidate.assign(current);
        if (!candidate.empty())
            candidate += ' ';
        candidate.append(word);
        if (face.measureLine(candidate) <= maxWidth) {
            current.swap(candidate);
            return;
        }
        if (!current.empty()) {
            lines.add(current);
            current.clear();
        }
        if (face.measureLine(word) <= maxWidth) {
            current.assign(word);
            return;
        }
        for (std::size_t i = 0; i < word.size();) {
            const std::size_t from = i;
            decodeUtf8(word, i);
            const std::string_view character = word.substr(from, i - from);
            candidate.assign(current);
            candidate.append(character);
            if (!current.empty() && face.measureLine(candidate) > maxWidth) {
                lines.add(current);
                current.assign(character);
            } else {
                current.swap(candidate);
            }
        }
    };
    std::size_t start = 0;
    while (start <= paragraph.size()) {
        std::size_t space = paragraph.find(' ', start);
        if (space == std::string_view::npos)
            space = paragraph.size();
        if (space > start)
            pushWord(paragraph.substr(start, space - start));
        start = space + 1;
    }
    lines.add(current);
}

// A row of coverage in one colour onto transparent black pixels (which stay
// so where the coverage is 0). Branch-free, in blocks of a fixed length so
// that the compiler vectorises it.
void copyInto(std::uint32_t* __restrict dst, const std::uint8_t* __restrict coverage, int n,
              std::uint32_t colour) {
    auto one = [colour](std::uint32_t a) {
        return (colour | a << 24) & (0u - static_cast<std::uint32_t>(a != 0));
    };
    constexpr int kBlock = 16;
    int i = 0;
    for (; i + kBlock <= n; i += kBlock)
        for (int k = 0; k < kBlock; ++k)
            dst[i + k] = one(coverage[i + k]);
    for (; i < n; ++i)
        dst[i] = one(coverage[i]);
}

// A row of coverage in one colour over pixels that may hold some already.
// No coverage keeps the pixel; full coverage, or nothing below, gives the
// colour itself (exactly what the blend gives); the rest blend. Over the
// opaque middle of an outline (where most of a text's edge lies) the result
// depends on the coverage alone and comes from a table.
void overInto(std::uint32_t* __restrict dst, const std::uint8_t* __restrict coverage, int n,
              std::uint32_t colour, OverBlend& blend) {
    std::uint32_t opaque = 0;
    const std::uint32_t* table = nullptr;
    // Runs of no coverage (around and between letters) and of full coverage
    // (inside them) go eight pixels at a time.
    constexpr int kRun = 8;
    for (int i = 0; i < n;) {
        if (i + kRun <= n) {
            std::uint64_t run;
            std::memcpy(&run, coverage + i, kRun);
            if (run == 0) {
                i += kRun;
                continue;
            }
            if (run == ~std::uint64_t{0}) {
                for (int k = 0; k < kRun; ++k)
                    dst[i + k] = colour | 0xFF000000u;
                i += kRun;
                continue;
            }
        }
        for (const int end = std::min(n, i + kRun); i < end; ++i) {
            const std::uint32_t a = coverage[i], below = dst[i];
            if (table && below == opaque) {
                dst[i] = table[a];
            } else if (a == 0) {
            } else if (a == 255 || below <= 0xFFFFFFu) {
                dst[i] = colour | a << 24;
            } else if (below >= 0xFF000000u && !table) {
                opaque = below;
                table = blend.overOpaque(below);
                dst[i] = table[a];
            } else {
                blend.apply(reinterpret_cast<std::uint8_t*>(dst + i), static_cast<std::uint8_t>(a));
            }
        }
    }
}

// A line drawn in one colour, "over" the picture at (x, y). Where the picture
// is still transparent the line's pixels are taken as they are, which is
// what the blend gives there.
void compositeOver(Canvas& canvas, const LineCoverage& line, Color3B color, int x, int y,
                   OverBlend& blend) {
    blend.setSource(color);
    const std::uint32_t packed = color.r | color.g << 8 | color.b << 16;
    const int from = std::max(0, -x), to = std::min(line.width, canvas.width - x);
    if (from >= to)
        return;
    for (int sy = 0; sy < line.height; ++sy) {
        const int dy = y + sy;
        if (dy < 0 || dy >= canvas.height)
            continue;
        const std::uint8_t* s = &line.alpha[static_cast<std::size_t>(sy) * line.width];
        std::uint8_t* d = canvas.pixels + static_cast<std::ptrdiff_t>(dy) * canvas.pitch;
        int& drawnFrom = canvas.drawnFrom[static_cast<std::size_t>(dy)];
        int& drawnTo = canvas.drawnTo[static_cast<std::size_t>(dy)];
        if (x + to <= drawnFrom || x + from >= drawnTo) {
            // Nothing drawn here yet: the line's pixels as they are.
            copyInto(reinterpret_cast<std::uint32_t*>(d) + x + from, s + from, to - from, packed);
        } else {
            overInto(reinterpret_cast<std::uint32_t*>(d) + x + from, s + from, to - from, packed,
                     blend);
        }
        drawnFrom = std::min(drawnFrom, x + from);
        drawnTo = std::max(drawnTo, x + to);
    }
}

void drawLine(Canvas& canvas, FontFace& face, const std::string& line, Color3B color, int x, int y,
              Lines& lines) {
    if (face.drawLine(line, lines.coverage))
        compositeOver(canvas, lines.coverage, color, x, y, lines.blend);
}

// A label's text as laid out, drawn into its picture when the pixels are
// first needed (see Texture2D::paintLater). The faces are looked up again
// then: the font cache may have been emptied in between, and the same file
// at the same size draws the same glyphs.
class TextPainter final : public Texture2D::Painter {
public:
    struct Line {
        std::string text;
        int x, y; // of the text, inside the outline
    };

    std::string file;
    int pixelSize = 0, outline = 0;
    Color3B fill, strokeColor;
    int width = 0, height = 0;
    std::vector<Line> lines;

    void paint(Texture2D& picture) override {
        FontCache* fonts = FontCache::getInstance();
        FontFace* face = fonts->face(file, pixelSize);
        FontFace* stroke = outline > 0 ? fonts->face(file, pixelSize, outline) : nullptr;
        Lines& scratchLines = scratch();
        Canvas canvas{picture.editPixels(),   picture.getPitch(),  width, height,
                      scratchLines.drawnFrom, scratchLines.drawnTo};
        for (int y = 0; y < height; ++y)
            std::memset(canvas.pixels + static_cast<std::ptrdiff_t>(y) * canvas.pitch, 0,
                        static_cast<std::size_t>(width) * 4);
        scratchLines.drawnFrom.assign(static_cast<std::size_t>(height), width);
        scratchLines.drawnTo.assign(static_cast<std::size_t>(height), 0);
        if (face) {
            for (const Line& line : lines) {
                if (stroke)
                    drawLine(canvas, *stroke, line.text, strokeColor, line.x - outline,
                             line.y - outline, scratchLines);
                drawLine(canvas, *face, line.text, fill, line.x, line.y, scratchLines);
            }
        }
        picture.repeatEdges();
    }
};

float contentScale() {
    const float s = Director::getInstance()->getContentScaleFactor();
    return s > 0 ? s : 1;
}

} // namespace

Label::Label() = default;

Label* Label::create() {
    return autoreleased(new Label());
}

Label* Label::create(const std::string& text, const std::string& fontName, float fontSize) {
    return create(text, fontName, fontSize, Size(), TextHAlignment::Left, TextVAlignment::Top);
}

Label* Label::create(const std::string& text, const std::string& fontName, float fontSize,
                     const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    auto* label = new Label();
    label->text_ = text;
    label->fontName_ = fontName;
    label->fontSize_ = fontSize;
    label->dimensions_ = dimensions;
    label->hAlignment_ = hAlignment;
    label->vAlignment_ = vAlignment;
    label->render();
    return autoreleased(label);
}

void Label::setString(const std::string& text) {
    if (text == text_ && (getTexture() || text.empty()))
        return;
    text_ = text;
    render();
}

void Label::setFontName(const std::string& fontName) {
    fontName_ = fontName;
    render();
}

void Label::setFontSize(float size) {
    fontSize_ = size;
    render();
}

void Label::setDimensions(const Size& dimensions) {
    dimensions_ = dimensions;
    render();
}

void Label::setHorizontalAlignment(TextHAlignment alignment) {
    hAlignment_ = alignment;
    render();
}

void Label::setVerticalAlignment(TextVAlignment alignment) {
    vAlignment_ = alignment;
    render();
}

void Label::enableStroke(const Color3B& color, float width) {
    strokeColor_ = color;
    strokeWidth_ = width > 0 ? width : 0;
    render();
}

void Label::disableStroke() {
    strokeWidth_ = 0;
    render();
}

void Label::setColor(const Color3B& color) {
    const bool changed = !(color == getColor());
    Sprite::setColor(color);
    if (changed && isStrokeEnabled())
        render();
}

void Label::render() {
    const float scale = contentScale();
    // Sizes come from texts and code; a broken one still gives a readable
    // label rather than a giant or an empty picture.
    const float points =
        std::isfinite(fontSize_) ? std::clamp(fontSize_, 1.0f, kMaxFontPoints) : 12;
    const int pixelSize = std::max(1, static_cast<int>(std::lround(points * scale)));
    FontCache* fonts = FontCache::getInstance();

    const std::string* file = &fonts->fileForFamily(fontName_);
    FontFace* face = fonts->face(*file, pixelSize);
    if (!face || !providesAll(*face, text_)) {
        for (const std::string& candidate : fonts->fallbackFiles()) {
            FontFace* f = fonts->face(candidate, pixelSize);
            if (f && providesAll(*f, text_)) {
                face = f;
                file = &candidate;
                break;
            }
            if (!face && f) {
                // Better a font that lacks a few characters than no text.
                face = f;
                file = &candidate;
            }
        }
    }
    if (!face) {
        fontFile_.clear();
        lineCount_ = 0;
        initWithTexture(nullptr, Rect());
        setContentSize(dimensions_);
        return;
    }
    fontFile_ = *file;

    const int outline =
        strokeWidth_ > 0 ? std::max(1, static_cast<int>(std::lround(strokeWidth_ * scale))) : 0;
    FontFace* stroke = outline > 0 ? fonts->face(*file, pixelSize, outline) : nullptr;
    auto boxPixels = [scale](float length) {
        return std::isfinite(length) && length > 0 && length < 1e5f
                   ? static_cast<int>(std::lround(length * scale))
                   : 0;
    };
    const int boxWidth = boxPixels(dimensions_.width);
    const int boxHeight = boxPixels(dimensions_.height);

    Lines& lines = scratch();
    lines.clear();
    const std::string_view text = text_;
    std::size_t start = 0;
    while (true) {
        const std::size_t newline = text.find('\n', start);
        const std::string_view paragraph = text.substr(
            start, newline == std::string_view::npos ? std::string_view::npos : newline - start);
        wrapParagraph(*face, paragraph, boxWidth > 0 ? boxWidth - 2 * outline : 0, lines);
        if (newline == std::string_view::npos)
            break;
        start = newline + 1;
    }
    lineCount_ = static_cast<int>(lines.count);

    const int lineSkip = face->getLineSkip();
    int textW = 0;
    lines.widths.clear();
    for (std::size_t i = 0; i < lines.count; ++i) {
        lines.widths.push_back(face->measureLine(lines.text[i]) + 2 * outline);
        textW = std::max(textW, lines.widths.back());
    }
    const int textH = static_cast<int>(lines.count) * lineSkip + 2 * outline;
    if (text_.empty()) {
        lineCount_ = 0;
        textW = 0;
    }
    const int surfW = boxWidth > 0 ? boxWidth : textW;
    const int surfH = boxHeight > 0 ? boxHeight : (textW > 0 || boxWidth > 0 ? textH : 0);
    if (surfW <= 0 || surfH <= 0) {
        initWithTexture(nullptr, Rect());
        setContentSize({surfW / scale, surfH / scale});
        return;
    }
    // A label that keeps its size redraws its own picture in place (nobody
    // else holds it), so a counter changing every frame makes no new texture.
    // New pictures go on the shared label pages when they fit there.
    Texture2D* texture = getTexture();
    if (texture && texture->referenceCount() == 1 && texture->getPixelsWide() == surfW &&
        texture->getPixelsHigh() == surfH) {
        texture->setName(text_);
    } else {
        texture = LabelPages::getInstance()->allocate(surfW, surfH, text_);
        if (!texture)
            texture = Texture2D::createBlank(surfW, surfH, text_);
        if (!texture) {
            initWithTexture(nullptr, Rect());
            setContentSize({surfW / scale, surfH / scale});
            return;
        }
    }
    auto painter = std::make_unique<TextPainter>();
    painter->file = *file;
    painter->pixelSize = pixelSize;
    painter->outline = outline;
    painter->fill = outline > 0 ? getColor() : Color3B::white();
    painter->strokeColor = strokeColor_;
    painter->width = surfW;
    painter->height = surfH;

    int top = 0;
    if (vAlignment_ == TextVAlignment::Center)
        top = (surfH - textH) / 2;
    else if (vAlignment_ == TextVAlignment::Bottom)
        top = surfH - textH;
    for (std::size_t i = 0; i < lines.count; ++i) {
        const std::string& line = lines.text[i];
        if (line.empty())
            continue;
        // Said now, when the text is set, not when (or whether) it is drawn.
        // A line of no width draws nothing in its outline either.
        if (lines.widths[i] == 2 * outline) {
            for (int pass = stroke ? 2 : 1; pass > 0; --pass)
                ZX_LOGW("Label: \"%s\" draws nothing", line.c_str());
            continue;
        }
        int x = 0;
        if (hAlignment_ == TextHAlignment::Center)
            x = (surfW - lines.widths[i]) / 2;
        else if (hAlignment_ == TextHAlignment::Right)
            x = surfW - lines.widths[i];
        const int y = top + static_cast<int>(i) * lineSkip;
        painter->lines.push_back({line, x + outline, y + outline});
    }
    texture->paintLater(std::move(painter));
    initWithTexture(texture, Rect());
}

void Label::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    Texture2D* texture = getTexture();
    if (!texture)
        return;
    if (renderer.countsOnly()) {
        renderer.countTexture(texture, getDisplayedOpacity(), getBlendMode());
        return;
    }
    const Color3B tint = isStrokeEnabled() ? Color3B::white() : getDisplayedColor();
    renderer.drawTexture(texture,
                         Rect(0, 0, static_cast<float>(texture->getPixelsWide()),
                              static_cast<float>(texture->getPixelsHigh())),
                         Rect(0, 0, getContentSize().width, getContentSize().height), nodeToWorld,
                         Color4B(tint, getDisplayedOpacity()), isFlipX(), isFlipY(),
                         getBlendMode());
}

} // namespace zx
