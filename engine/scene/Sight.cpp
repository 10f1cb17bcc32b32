/*
 * Works out a node's world box, the part of it left by the screen and clipping scroll views, and
 * whether a sprite draws anything. The visible box ignores visibility flags and opacity;
 * drawsPixels checks those.
 */
#include "engine/scene/Sight.h"

#include <algorithm>

#include "engine/display/Sprite.h"
#include "engine/input/ScrollView.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"

namespace zx {

Rect worldBoxOf(const Node* node) {
    const Size size = node->getContentSize();
    return node->nodeToWorldTransform().applyToRect(Rect(0, 0, size.width, size.height));
}

Rect overlapOf(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.getMinX(), b.getMinX());
    const float y0 = std::max(a.getMinY(), b.getMinY());
    const float x1 = std::min(a.getMaxX(), b.getMaxX());
    const float y1 = std::min(a.getMaxY(), b.getMaxY());
    // Touching edges count as no overlap: spans 0 to 10 and 10 to 20 give x0 = x1 = 10, so both
    // sizes become zero.
    if (x1 <= x0 || y1 <= y0)
        return Rect(x0, y0, 0, 0);
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

Rect onScreenPartOf(const Rect& box) {
    const Size win = Director::getInstance()->getWinSize();
    return overlapOf(box, Rect(0, 0, win.width, win.height));
}

Rect visibleBoxOf(const Node* node) {
    Rect box = onScreenPartOf(worldBoxOf(node));
    // Nested clips add up, and an empty box stays empty. Starting at the parent keeps a scroll
    // view from clipping itself.
    for (const Node* p = node->getParent(); p; p = p->getParent())
        if (const auto* view = dynamic_cast<const ScrollView*>(p))
            if (view->isClippingToBounds())
                box = overlapOf(box, view->getViewRect());
    return box;
}

bool isVisibleThroughAncestors(const Node* node) {
    for (const Node* p = node; p; p = p->getParent())
        if (!p->isVisible())
            return false;
    return true;
}

bool drawsPixels(const Node* node) {
    const auto* sprite = dynamic_cast<const Sprite*>(node);
    // Displayed opacity divides as integers: 1 under an opacity-cascading parent displayed at 128
    // gives 0, so nothing is drawn.
    return sprite &&
           drawsPixels(*sprite, sprite->getDisplayedOpacity(), isVisibleThroughAncestors(node));
}

bool drawsPixels(const Sprite& sprite, std::uint8_t displayedOpacity,
                 bool visibleThroughAncestors) {
    return sprite.getTexture() && displayedOpacity != 0 && visibleThroughAncestors;
}

} // namespace zx
