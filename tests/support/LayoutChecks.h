#pragma once

#include <string>

#include "engine/base/Types.h"
#include "engine/scene/Node.h"

namespace zx::test {

// The questions screenshot tests ask of a layout, in design space.

// Half a unit of rounding is not a layout fault.
inline constexpr float kLayoutSlack = 0.5f;

// The boxes share more than slack on both axes (edges that touch do not).
inline bool Overlap(const Rect& a, const Rect& b, float slack = 0) {
    return a.getMinX() < b.getMaxX() - slack && b.getMinX() < a.getMaxX() - slack &&
           a.getMinY() < b.getMaxY() - slack && b.getMinY() < a.getMaxY() - slack;
}

inline bool Inside(const Rect& inner, const Rect& outer) {
    return inner.getMinX() >= outer.getMinX() - kLayoutSlack &&
           inner.getMaxX() <= outer.getMaxX() + kLayoutSlack &&
           inner.getMinY() >= outer.getMinY() - kLayoutSlack &&
           inner.getMaxY() <= outer.getMaxY() + kLayoutSlack;
}

// Inside across: within the outer box's left and right edges.
inline bool InsideAcross(const Rect& inner, const Rect& outer) {
    return inner.getMinX() >= outer.getMinX() - kLayoutSlack &&
           inner.getMaxX() <= outer.getMaxX() + kLayoutSlack;
}

inline bool IsUnder(const Node* node, const Node* ancestor) {
    for (const Node* p = node; p; p = p->getParent())
        if (p == ancestor)
            return true;
    return false;
}

// Visible through every ancestor (a node scrolled out of its list still is).
inline bool Shown(const Node* node) {
    for (const Node* p = node; p; p = p->getParent())
        if (!p->isVisible())
            return false;
    return true;
}

inline bool HasNonAscii(const std::string& text) {
    for (unsigned char c : text)
        if (c >= 0x80)
            return true;
    return false;
}

} // namespace zx::test
