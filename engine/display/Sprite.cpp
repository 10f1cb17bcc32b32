/*
 * Draws a rectangle of a texture as a scene node and keeps track of the picture and frame it came
 * from. The factories fill a new sprite from a texture through initWithTexture or from a frame
 * through setDisplayFrame, then record the names. Both paths set the texture, the rect and the
 * content size together, and draw reads all three. The frame object is optional: setting a rect
 * directly drops it, and displayFrame makes one again when asked.
 */
#include "engine/display/Sprite.h"

#include "engine/base/Log.h"
#include "engine/display/Animation.h"
#include "engine/display/AnimationCache.h"
#include "engine/display/SpriteFrameCache.h"
#include "engine/display/TextureCache.h"

namespace zx {

Sprite::Sprite() {
    setAnchorPoint({0.5f, 0.5f});
}

Sprite* Sprite::create() {
    return autoreleased(new Sprite());
}

Sprite* Sprite::create(const std::string& fileName) {
    return create(fileName, Rect());
}

Sprite* Sprite::create(const std::string& fileName, const Rect& rect) {
    Texture2D* texture = TextureCache::getInstance()->addImage(fileName);
    if (!texture)
        return nullptr;
    auto* sprite = new Sprite();
    sprite->initWithTexture(texture, rect);
    sprite->setPictureName(fileName);
    sprite->setFrameName(fileName);
    return autoreleased(sprite);
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    return createWithTexture(texture, Rect());
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect) {
    if (!texture)
        return nullptr;
    auto* sprite = new Sprite();
    sprite->initWithTexture(texture, rect);
    sprite->setPictureName(texture->getName());
    sprite->setFrameName(texture->getName());
    return autoreleased(sprite);
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    if (!frame)
        return nullptr;
    auto* sprite = new Sprite();
    sprite->setDisplayFrame(frame);
    // Only the picture name is set here, because setDisplayFrame has already taken the frame name.
    sprite->setPictureName(frame->getName());
    return autoreleased(sprite);
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
    return createWithSpriteFrame(SpriteFrameCache::getInstance()->spriteFrameByName(frameName));
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect) {
    texture_ = texture;
    frame_ = nullptr;
    if (!texture) {
        rect_ = {};
        setContentSize({});
        return false;
    }
    Rect r = rect;
    // A rect without width or height stands for the whole texture, so the Rect() of the short
    // factories becomes 0, 0, width, height in points.
    if (r.size.width <= 0 || r.size.height <= 0)
        r = Rect(0, 0, texture->getContentSize().width, texture->getContentSize().height);
    setTextureRect(r);
    return true;
}

void Sprite::setTexture(Texture2D* texture) {
    initWithTexture(texture, Rect());
    // The conditional yields a temporary string, which this reference keeps alive to the end of
    // the function.
    const std::string& name = texture ? texture->getName() : std::string();
    setPictureName(name);
    setFrameName(name);
}

void Sprite::setTextureRect(const Rect& rect) {
    rect_ = rect;
    // The old frame no longer matches the rect. The frame name stays, and displayFrame gives it to
    // the frame it builds next.
    frame_ = nullptr;
    setContentSize(rect.size);
}

void Sprite::setDisplayFrame(SpriteFrame* frame) {
    if (!frame)
        return;
    texture_ = frame->getTexture();
    rect_ = frame->getRect();
    setContentSize(rect_.size);
    frame_ = frame;
    setFrameName(frame->getName());
}

SpriteFrame* Sprite::displayFrame() {
    if (!frame_ && texture_) {
        frame_ = SpriteFrame::createWithTexture(texture_.get(), rect_, getFrameName());
    }
    return frame_.get();
}

// Compares texture and rect, not the frame object or its name, so two frames cut from the same
// place both count as displayed.
bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const {
    return frame && frame->getTexture() == texture_.get() && frame->getRect() == rect_;
}

void Sprite::setDisplayFrameWithAnimationName(const std::string& animationName, int frameIndex) {
    Animation* animation = AnimationCache::getInstance()->animationByName(animationName);
    if (!animation)
        return;
    const auto& frames = animation->getFrames();
    if (frameIndex < 0 || static_cast<std::size_t>(frameIndex) >= frames.size()) {
        ZX_LOGW("Sprite: animation \"%s\" has no frame %d", animationName.c_str(), frameIndex);
        return;
    }
    setDisplayFrame(frames[static_cast<std::size_t>(frameIndex)]->getSpriteFrame());
}

void Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (!texture_)
        return;
    // In a counting pass the texture is only reported and nothing is drawn.
    if (renderer.countsOnly()) {
        renderer.countTexture(texture_.get(), getDisplayedOpacity(), blend_);
        return;
    }
    // The source rect goes from points to texture pixels: at scale 2, (10, 20) sized 30 x 40
    // becomes (20, 40) sized 60 x 80. The target stays in points, since nodeToWorld places it.
    const float s = texture_->getScale();
    const Rect source(rect_.origin.x * s, rect_.origin.y * s, rect_.size.width * s,
                      rect_.size.height * s);
    const Size size = getContentSize();
    renderer.drawTexture(texture_.get(), source, Rect(0, 0, size.width, size.height), nodeToWorld,
                         Color4B(getDisplayedColor(), getDisplayedOpacity()), isFlipX(), isFlipY(),
                         blend_);
}

} // namespace zx
