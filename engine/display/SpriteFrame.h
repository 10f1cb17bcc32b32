#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/display/Texture2D.h"

namespace zx {

// A piece of a texture to show on a sprite: the texture, the rectangle in
// points (origin top left of the picture, as pictures are stored) and the
// frame's name (a whole picture's frame is named after its file).
class SpriteFrame final : public Ref {
public:
    // Null without a texture. An empty rect means the whole texture.
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect = {},
                                          const std::string& name = {});
    // The whole picture (or a part of it) loaded through the texture cache;
    // null when it cannot load.
    static SpriteFrame* create(const std::string& fileName, const Rect& rect = {});

    Texture2D* getTexture() const { return texture_.get(); }
    const Rect& getRect() const { return rect_; }
    // The rectangle in texture pixels.
    Rect getRectInPixels() const;
    Size getOriginalSize() const { return rect_.size; }
    const std::string& getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }

private:
    SpriteFrame(Texture2D* texture, const Rect& rect, const std::string& name)
        : texture_(texture), rect_(rect), name_(name) {}

    RefPtr<Texture2D> texture_;
    Rect rect_;
    std::string name_;
};

} // namespace zx
