#include "engine/display/Label.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/base/Log.h"
#include "engine/display/FontCache.h"
#include "engine/scene/Director.h"

namespace zx {
namespace {

constexpr float kMaxFontPoints = 400;

// Code points of UTF-8 text; a broken sequence reads as U+FFFD.
std::vector<std::uint32_t> codePoints(const std::string& s) {
    std::vector<std::uint32_t> out;
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size() + (extra == 0)) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        std::uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto d = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((d & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (d & 0x3F);
        }
        out.push_back(ok ? cp : 0xFFFD);
        i += ok ? static_cast<std::size_t>(extra) + 1 : 1;
    }
    return out;
}

// The byte length of the UTF-8 character starting at s[i].
std::size_t charLength(const std::string& s, std::size_t i) {
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    return std::min(n, s.size() - i);
}

bool providesAll(TTF_Font* font, const std::vector<std::uint32_t>& cps) {
    for (std::uint32_t cp : cps)
        if (cp > 0x20 && cp != 0xFFFD && !TTF_GlyphIsProvided32(font, cp))
            return false;
    return true;
}

int textWidth(TTF_Font* font, const std::string& s) {
    if (s.empty())
        return 0;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0)
        return 0;
    return w;
}

// Greedy word wrap of one paragraph into lines no wider than maxWidth
// pixels; a word wider than the line is broken between characters.
void wrapParagraph(TTF_Font* font, const std::string& paragraph, int maxWidth,
                   std::vector<std::string>& lines) {
    if (maxWidth <= 0) {
        lines.push_back(paragraph);
        return;
    }
    std::string current;
    auto pushWord = [&](const std::string& word) {
        const std::string candidate = current.empty() ? word : current + " " + word;
        if (textWidth(font, candidate) <= maxWidth) {
            current = candidate;
            return;
        }
        if (!current.empty()) {
            lines.push_back(current);
            current.clear();
        }
        if (textWidth(font, word) <= maxWidth) {
            current = word;
            return;
        }
        for (std::size_t i = 0; i < word.size();) {
            const std::size_t n = charLength(word, i);
            const std::string next = current + word.substr(i, n);
            if (!current.empty() && textWidth(font, next) > maxWidth) {
                lines.push_back(current);
                current = word.substr(i, n);
            } else {
                current = next;
            }
            i += n;
        }
    };
    std::size_t start = 0;
    while (start <= paragraph.size()) {
        std::size_t space = paragraph.find(' ', start);
        if (space == std::string::npos)
            space = paragraph.size();
        if (space > start)
            pushWord(paragraph.substr(start, space - start));
        start = space + 1;
    }
    lines.push_back(current);
}

// Straight-alpha "over" of src onto dst at (x, y); both RGBA32.
void compositeOver(SDL_Surface* dst, SDL_Surface* src, int x, int y) {
    for (int sy = 0; sy < src->h; ++sy) {
        const int dy = y + sy;
        if (dy < 0 || dy >= dst->h)
            continue;
        const auto* s = static_cast<const std::uint8_t*>(src->pixels) + sy * src->pitch;
        auto* d = static_cast<std::uint8_t*>(dst->pixels) + dy * dst->pitch;
        for (int sx = 0; sx < src->w; ++sx) {
            const int dx = x + sx;
            if (dx < 0 || dx >= dst->w)
                continue;
            const std::uint8_t* sp = s + sx * 4;
            std::uint8_t* dp = d + dx * 4;
            const float sa = sp[3] / 255.0f;
            if (sa <= 0)
                continue;
            const float da = dp[3] / 255.0f;
            const float oa = sa + da * (1 - sa);
            for (int k = 0; k < 3; ++k)
                dp[k] = static_cast<std::uint8_t>(
                    std::lround((sp[k] * sa + dp[k] * da * (1 - sa)) / oa));
            dp[3] = static_cast<std::uint8_t>(std::lround(oa * 255));
        }
    }
}

void drawLine(SDL_Surface* target, TTF_Font* font, const std::string& line, SDL_Color color, int x,
              int y) {
    SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, line.c_str(), color);
    if (!glyphs) {
        ZX_LOGW("Label: cannot draw \"%s\": %s", line.c_str(), TTF_GetError());
        return;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(glyphs);
    if (!rgba)
        return;
    compositeOver(target, rgba, x, y);
    SDL_FreeSurface(rgba);
}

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

    std::string file = fonts->fileForFamily(fontName_);
    TTF_Font* font = fonts->font(file, pixelSize);
    const std::vector<std::uint32_t> cps = codePoints(text_);
    if (!font || !providesAll(font, cps)) {
        for (const std::string& candidate : fonts->fallbackFiles()) {
            TTF_Font* f = fonts->font(candidate, pixelSize);
            if (f && providesAll(f, cps)) {
                font = f;
                file = candidate;
                break;
            }
            if (!font && f) {
                // Better a font that lacks a few characters than no text.
                font = f;
                file = candidate;
            }
        }
    }
    if (!font) {
        fontFile_.clear();
        lineCount_ = 0;
        setTexture(nullptr);
        setContentSize(dimensions_);
        return;
    }
    fontFile_ = file;
    TTF_SetFontOutline(font, 0);

    const int outline =
        strokeWidth_ > 0 ? std::max(1, static_cast<int>(std::lround(strokeWidth_ * scale))) : 0;
    auto boxPixels = [scale](float length) {
        return std::isfinite(length) && length > 0 && length < 1e5f
                   ? static_cast<int>(std::lround(length * scale))
                   : 0;
    };
    const int boxWidth = boxPixels(dimensions_.width);
    const int boxHeight = boxPixels(dimensions_.height);

    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t newline = text_.find('\n', start);
        const std::string paragraph =
            text_.substr(start, newline == std::string::npos ? std::string::npos : newline - start);
        wrapParagraph(font, paragraph, boxWidth > 0 ? boxWidth - 2 * outline : 0, lines);
        if (newline == std::string::npos)
            break;
        start = newline + 1;
    }
    lineCount_ = static_cast<int>(lines.size());

    const int lineSkip = TTF_FontLineSkip(font);
    int textW = 0;
    std::vector<int> widths;
    for (const std::string& line : lines) {
        widths.push_back(textWidth(font, line) + 2 * outline);
        textW = std::max(textW, widths.back());
    }
    const int textH = static_cast<int>(lines.size()) * lineSkip + 2 * outline;
    if (text_.empty()) {
        lineCount_ = 0;
        textW = 0;
    }
    const int surfW = boxWidth > 0 ? boxWidth : textW;
    const int surfH = boxHeight > 0 ? boxHeight : (textW > 0 || boxWidth > 0 ? textH : 0);
    if (surfW <= 0 || surfH <= 0) {
        setTexture(nullptr);
        setContentSize({surfW / scale, surfH / scale});
        return;
    }
    SDL_Surface* canvas =
        SDL_CreateRGBSurfaceWithFormat(0, surfW, surfH, 32, SDL_PIXELFORMAT_RGBA32);
    if (!canvas) {
        ZX_LOGE("Label: no %d x %d surface: %s", surfW, surfH, SDL_GetError());
        setTexture(nullptr);
        setContentSize({surfW / scale, surfH / scale});
        return;
    }
    std::memset(canvas->pixels, 0, static_cast<std::size_t>(canvas->pitch) * canvas->h);

    int top = 0;
    if (vAlignment_ == TextVAlignment::Center)
        top = (surfH - textH) / 2;
    else if (vAlignment_ == TextVAlignment::Bottom)
        top = surfH - textH;
    const Color3B fill = outline > 0 ? getColor() : Color3B::white();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty())
            continue;
        int x = 0;
        if (hAlignment_ == TextHAlignment::Center)
            x = (surfW - widths[i]) / 2;
        else if (hAlignment_ == TextHAlignment::Right)
            x = surfW - widths[i];
        const int y = top + static_cast<int>(i) * lineSkip;
        if (outline > 0) {
            TTF_SetFontOutline(font, outline);
            drawLine(canvas, font, lines[i], {strokeColor_.r, strokeColor_.g, strokeColor_.b, 255},
                     x, y);
            TTF_SetFontOutline(font, 0);
        }
        drawLine(canvas, font, lines[i], {fill.r, fill.g, fill.b, 255}, x + outline, y + outline);
    }
    Texture2D* texture = Texture2D::createWithSurface(canvas, text_, false);
    SDL_FreeSurface(canvas);
    setTexture(texture);
}

void Label::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    Texture2D* texture = getTexture();
    if (!texture)
        return;
    const Color3B tint = isStrokeEnabled() ? Color3B::white() : getDisplayedColor();
    renderer.drawTexture(texture,
                         Rect(0, 0, static_cast<float>(texture->getPixelsWide()),
                              static_cast<float>(texture->getPixelsHigh())),
                         Rect(0, 0, getContentSize().width, getContentSize().height), nodeToWorld,
                         Color4B(tint, getDisplayedOpacity()), isFlipX(), isFlipY(),
                         getBlendMode());
}

} // namespace zx
