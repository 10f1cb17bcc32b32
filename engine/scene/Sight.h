#pragma once

#include <cstdint>

#include "engine/base/Types.h"

namespace zx {

class Node;
class Sprite;

// What a player sees of a node on the screen, for the screen probe of the
// tests and the autoplay player, which both read the running scene as drawn.

// The node's box (0, 0, content size) in design space.
Rect worldBoxOf(const Node* node);
// The part of that box on the screen and inside every clipping scroll view
// that holds the node; zero-sized when none is.
Rect visibleBoxOf(const Node* node);
// The part of a design-space box on the screen, before any clipping view:
// where visibleBoxOf begins.
Rect onScreenPartOf(const Rect& box);
// The overlap of two rectangles, zero-sized (at the nearer corner) when they
// do not overlap.
Rect overlapOf(const Rect& a, const Rect& b);
inline bool isEmptyRect(const Rect& r) {
    return r.size.width <= 0 || r.size.height <= 0;
}
// The node and every ancestor are visible.
bool isVisibleThroughAncestors(const Node* node);
// The node puts pixels on the screen: a sprite or label with a picture, seen
// through its ancestors and not fully transparent.
bool drawsPixels(const Node* node);
// The same for a walk of the tree that already knows the sprite's displayed
// opacity and whether it is visible through its ancestors.
bool drawsPixels(const Sprite& sprite, std::uint8_t displayedOpacity, bool visibleThroughAncestors);

} // namespace zx
