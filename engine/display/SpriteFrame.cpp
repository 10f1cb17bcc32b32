/*
 * Makes frames from a texture or an image file, filling in the whole texture's rect and the
 * texture's name where the caller gives none.
 */
#include "engine/display/SpriteFrame.h"

#include "engine/display/TextureCache.h"

namespace zx {

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect,
                                            const std::string& name) {
    if (!texture)
        return nullptr;
    Rect r = rect;
    if (r.size.width <= 0 || r.size.height <= 0)
        r = Rect(0, 0, texture->getContentSize().width, texture->getContentSize().height);
    return autoreleased(new SpriteFrame(texture, r, name.empty() ? texture->getName() : name));
}

SpriteFrame* SpriteFrame::create(const std::string& fileName, const Rect& rect) {
    // A failed load passes a null texture on, and createWithTexture turns it into a null frame.
    return createWithTexture(TextureCache::getInstance()->addImage(fileName), rect, fileName);
}

Rect SpriteFrame::getRectInPixels() const {
    const float s = texture_->getScale();
    // At scale 2, a 30 x 40 point rect is 60 x 80 pixels.
    return {rect_.origin.x * s, rect_.origin.y * s, rect_.size.width * s, rect_.size.height * s};
}

} // namespace zx
