#pragma once

#include <string>

#include "engine/display/Sprite.h"

namespace zx {

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

// A line or a box of text drawn with SDL_ttf. The font is a family name
// resolved through the font table (see FontCache), the size is in points and
// the text is rendered at the director's content scale factor (2x in the
// game), so the content size in points comes from real glyph metrics, also
// headless. Without dimensions the label is as big as its text; with
// dimensions (a width, and a height or 0 for "as tall as the text") the text
// wraps at word boundaries within the width and is aligned in the box.
// Characters that the family's font lacks (Hangul in DejaVu) are drawn with
// the first fallback font that has them all.
//
// Colour: without an outline the glyphs are white and tinted by the displayed
// colour, like any sprite; with an outline both colours are baked into the
// picture (a colour change re-renders) and only opacity modulates.
class Label : public Sprite {
public:
    static Label* create();
    static Label* create(const std::string& text, const std::string& fontName, float fontSize);
    static Label* create(const std::string& text, const std::string& fontName, float fontSize,
                         const Size& dimensions, TextHAlignment hAlignment,
                         TextVAlignment vAlignment = TextVAlignment::Top);

    // Re-renders at once (the content size is right on return).
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }

    void setFontName(const std::string& fontName);
    const std::string& getFontName() const { return fontName_; }
    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }
    void setDimensions(const Size& dimensions);
    const Size& getDimensions() const { return dimensions_; }
    void setHorizontalAlignment(TextHAlignment alignment);
    TextHAlignment getHorizontalAlignment() const { return hAlignment_; }
    void setVerticalAlignment(TextVAlignment alignment);
    TextVAlignment getVerticalAlignment() const { return vAlignment_; }

    // An outline of the given width in points (at least one pixel).
    void enableStroke(const Color3B& color, float width);
    void disableStroke();
    bool isStrokeEnabled() const { return strokeWidth_ > 0; }

    void setColor(const Color3B& color) override;

    // The font file the text was last drawn with (a fallback for characters
    // the family's font lacks), empty when no font could open.
    const std::string& getFontFile() const { return fontFile_; }
    // Lines after wrapping, as last rendered.
    int getLineCount() const { return lineCount_; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    Label();

private:
    void render();

    std::string text_;
    std::string fontName_;
    float fontSize_ = 12;
    Size dimensions_;
    TextHAlignment hAlignment_ = TextHAlignment::Left;
    TextVAlignment vAlignment_ = TextVAlignment::Top;
    Color3B strokeColor_;
    float strokeWidth_ = 0;
    std::string fontFile_;
    int lineCount_ = 0;
};

} // namespace zx
