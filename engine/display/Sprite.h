#pragma once

#include <string>

#include "engine/display/Renderer.h"
#include "engine/display/SpriteFrame.h"
#include "engine/scene/Node.h"

namespace zx {

// A node that shows a picture, or a piece of one (its texture rect). Its
// content size is the frame's size in points; its anchor is (0.5, 0.5), the
// classic default. Colour and opacity modulate the picture (the displayed
// values, which follow cascading parents); flipping mirrors the picture, not
// the box. The sprite remembers the picture it was made from and the name of
// the frame it shows now (getPictureName / getFrameName), which is how tests
// and the autoplay bot read the screen.
class Sprite : public Node {
public:
    // An empty sprite (no picture, content size 0).
    static Sprite* create();
    // The picture through the texture cache; null (and a log line) when it
    // cannot load. The whole picture unless a rect in points is given.
    static Sprite* create(const std::string& fileName);
    static Sprite* create(const std::string& fileName, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // The frame from the sprite-frame cache; null for an unknown name.
    static Sprite* createWithSpriteFrameName(const std::string& frameName);

    Texture2D* getTexture() const { return texture_.get(); }
    // Shows the whole new texture (content size follows) and reports it as
    // the picture and frame shown (its name); null shows nothing.
    virtual void setTexture(Texture2D* texture);
    // The part of the texture shown, in points; the content size follows.
    void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return rect_; }

    // Shows the frame (texture and rect) and takes its name as the frame name.
    void setDisplayFrame(SpriteFrame* frame);
    // The frame shown now (made from the texture and rect when the sprite was
    // not given one); null without a texture.
    SpriteFrame* displayFrame();
    bool isFrameDisplayed(const SpriteFrame* frame) const;
    // Frame frameIndex of the named animation of the animation cache.
    void setDisplayFrameWithAnimationName(const std::string& animationName, int frameIndex);

    BlendMode getBlendMode() const { return blend_; }
    void setBlendMode(BlendMode mode) { blend_ = mode; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    Sprite();

    // Shared by the factories: the texture and its rect (not the names).
    bool initWithTexture(Texture2D* texture, const Rect& rect);

private:
    RefPtr<Texture2D> texture_;
    Rect rect_;
    RefPtr<SpriteFrame> frame_;
    BlendMode blend_ = BlendMode::Normal;
};

} // namespace zx
