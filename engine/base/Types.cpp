#include "engine/base/Types.h"

#include <algorithm>

namespace zx {

AffineTransform AffineTransform::inverted() const {
    const float det = a * d - b * c;
    if (det == 0) {
        // A node scaled to nothing has no inverse and covers no point: send
        // every point far outside any box, so no hit test finds it there.
        constexpr float kFarAway = -1e30f;
        return {0, 0, 0, 0, kFarAway, kFarAway};
    }
    const float k = 1.0f / det;
    return {k * d, -k * b, -k * c, k * a, k * (c * ty - d * tx), k * (b * tx - a * ty)};
}

Rect AffineTransform::applyToRect(const Rect& rect) const {
    const Point p[4] = {
        apply({rect.getMinX(), rect.getMinY()}), apply({rect.getMaxX(), rect.getMinY()}),
        apply({rect.getMinX(), rect.getMaxY()}), apply({rect.getMaxX(), rect.getMaxY()})};
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const Point& q : p) {
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

} // namespace zx
