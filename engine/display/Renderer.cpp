/*
 * Turns pictures and plain rectangles into quads for drawQuad, maps design space to target pixels
 * and counts quads and draw calls. The drawing helpers drop what is fully transparent, then either
 * only count, for a renderer that counts only, or build four corners and hand them on. The
 * counting relies on the batch state that countQuad keeps and that resetCounts closes for a new
 * frame.
 */
#include "engine/display/Renderer.h"

#include <algorithm>

#include "engine/display/Texture2D.h"

namespace zx {

// Two regions of one atlas page in the same blend mode give 2 quads and 1 draw call; an additive
// quad after them makes it 3 and 2. Plain fills have a null page, so they batch with one another.
bool Renderer::countQuad(const Texture2D* texture, BlendMode blend) {
    ++quads_;
    const Texture2D* page = texture ? texture->getPage() : nullptr;
    if (batchOpen_ && page == batchPage_ && blend == batchBlend_)
        return false;
    batchOpen_ = true;
    batchPage_ = page;
    batchBlend_ = blend;
    ++drawCalls_;
    return true;
}

void Renderer::resetCounts() {
    quads_ = 0;
    drawCalls_ = 0;
    // With the batch closed, the first quad of the frame starts a call whatever page and blend
    // mode the last frame ended with.
    batchOpen_ = false;
}

void Renderer::setDesignSize(const Size& size) {
    // Keeps both sides above zero, as designToPixel divides by them.
    if (size.width > 0 && size.height > 0)
        designSize_ = size;
}

// The y axis turns over: with 320 x 534 on a 640 x 1068 target, (10, 34) becomes (20, 1068 - 68) =
// (20, 1000).
Point Renderer::designToPixel(const Point& p) const {
    const Size target = getTargetPixelSize();
    return {p.x * target.width / designSize_.width,
            target.height - p.y * target.height / designSize_.height};
}

Rect Renderer::designRectToPixels(const Rect& r) const {
    const Point a = designToPixel(r.origin);
    const Point b = designToPixel({r.getMaxX(), r.getMaxY()});
    // After the turn the rectangle's origin is its lower left in pixels, so the top left is found
    // again with min and the size with abs.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

namespace {

// Whether a picture at this alpha makes a quad at all.
bool drawsAQuad(const Texture2D* texture, std::uint8_t alpha) {
    // The page's size divides the texture coordinates in drawTexture, so an empty page must be
    // stopped here.
    return texture && alpha != 0 && texture->getPage()->getPixelsWide() > 0 &&
           texture->getPage()->getPixelsHigh() > 0;
}

} // namespace

void Renderer::countTexture(const Texture2D* texture, std::uint8_t alpha, BlendMode blend) {
    if (drawsAQuad(texture, alpha))
        countQuad(texture, blend);
}

void Renderer::drawTexture(Texture2D* texture, const Rect& src, const Rect& dst,
                           const AffineTransform& nodeToWorld, Color4B color, bool flipX,
                           bool flipY, BlendMode blend) {
    if (countsOnly_) {
        countTexture(texture, color.a, blend);
        return;
    }
    if (!drawsAQuad(texture, color.a))
        return;
    // A region of a page is drawn from the page: its own pixels lie at its
    // place there.
    const Texture2D* page = texture->getPage();
    const float w = static_cast<float>(page->getPixelsWide());
    const float h = static_cast<float>(page->getPixelsHigh());
    const float x = static_cast<float>(texture->getPageX());
    const float y = static_cast<float>(texture->getPageY());
    // A 64 pixel wide source at the left of a region placed at x 128 on a 512 pixel page spans u
    // 0.25 to 0.375.
    float u0 = (x + src.getMinX()) / w, u1 = (x + src.getMaxX()) / w;
    // Texture rows run downwards, node space upwards: the top of the picture
    // (v0) belongs at the top of the destination.
    float v0 = (y + src.getMinY()) / h, v1 = (y + src.getMaxY()) / h;
    // Only the coordinates are swapped; the corners stay put, so the picture is mirrored within
    // the same destination.
    if (flipX)
        std::swap(u0, u1);
    if (flipY)
        std::swap(v0, v1);
    Quad q;
    const Point corners[4] = {{dst.getMinX(), dst.getMinY()},
                              {dst.getMaxX(), dst.getMinY()},
                              {dst.getMaxX(), dst.getMaxY()},
                              {dst.getMinX(), dst.getMaxY()}};
    const float us[4] = {u0, u1, u1, u0};
    // The corners run from the bottom left anticlockwise, so the first two take v1, the picture's
    // lower edge.
    const float vs[4] = {v1, v1, v0, v0};
    for (int i = 0; i < 4; ++i) {
        q.corners[i].position = nodeToWorld.apply(corners[i]);
        q.corners[i].u = us[i];
        q.corners[i].v = vs[i];
        q.corners[i].color = color;
    }
    drawQuad(texture, q, blend);
}

void Renderer::fillRect(const Rect& rect, const AffineTransform& nodeToWorld, Color4B color,
                        BlendMode blend) {
    // Tested before counting, so an invisible fill adds no quad, as with textures.
    if (color.a == 0)
        return;
    if (countsOnly_) {
        countQuad(nullptr, blend);
        return;
    }
    Quad q;
    const Point corners[4] = {{rect.getMinX(), rect.getMinY()},
                              {rect.getMaxX(), rect.getMinY()},
                              {rect.getMaxX(), rect.getMaxY()},
                              {rect.getMinX(), rect.getMaxY()}};
    for (int i = 0; i < 4; ++i) {
        q.corners[i].position = nodeToWorld.apply(corners[i]);
        q.corners[i].color = color;
    }
    drawQuad(nullptr, q, blend);
}

} // namespace zx
