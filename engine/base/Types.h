/*
 * Plain value types for geometry and colour, copied freely and owning nothing. Rect is built from
 * a Point and a Size and derives its edges on demand, so there is no second copy to keep in step.
 * AffineTransform maps points, and through them whole rectangles, between coordinate spaces.
 * Equality compares the members exactly, without a tolerance for float rounding.
 */
#pragma once

#include <algorithm>
#include <cstdint>

namespace zx {

// A point or a vector in design units (the 320 x 534 screen, origin bottom left).
struct Point {
    float x = 0, y = 0;

    constexpr Point() = default;
    constexpr Point(float px, float py) : x(px), y(py) {}

    constexpr Point operator+(Point o) const { return {x + o.x, y + o.y}; }
    constexpr Point operator-(Point o) const { return {x - o.x, y - o.y}; }
    constexpr Point operator*(float s) const { return {x * s, y * s}; }
    constexpr Point& operator+=(Point o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Point& operator-=(Point o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr bool operator==(const Point&) const = default;
};

struct Size {
    float width = 0, height = 0;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(const Size&) const = default;
};

// The size is expected to be non-negative: with a negative width getMinX() exceeds getMaxX(), and
// containsPoint is false for every point.
struct Rect {
    Point origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}

    constexpr float getMinX() const { return origin.x; }
    constexpr float getMaxX() const { return origin.x + size.width; }
    constexpr float getMidX() const { return origin.x + size.width / 2; }
    constexpr float getMinY() const { return origin.y; }
    constexpr float getMaxY() const { return origin.y + size.height; }
    constexpr float getMidY() const { return origin.y + size.height / 2; }

    // Edges count as inside, as the classic engine's hit tests do.
    constexpr bool containsPoint(Point p) const {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    // True when the rectangles overlap or touch; used by the per-frame hit tests.
    constexpr bool intersectsRect(const Rect& r) const {
        // Tests for a gap on each side and negates the result. The strict comparisons make
        // touching count: spans 0..10 and 10..20 meet because 10 < 10 is false.
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
    constexpr bool operator==(const Rect&) const = default;
};

struct Color3B {
    std::uint8_t r = 255, g = 255, b = 255;

    constexpr Color3B() = default;
    constexpr Color3B(std::uint8_t pr, std::uint8_t pg, std::uint8_t pb) : r(pr), g(pg), b(pb) {}
    constexpr bool operator==(const Color3B&) const = default;

    static constexpr Color3B white() { return {255, 255, 255}; }
    static constexpr Color3B black() { return {0, 0, 0}; }
};

struct Color4B {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;

    constexpr Color4B() = default;
    constexpr Color4B(std::uint8_t pr, std::uint8_t pg, std::uint8_t pb, std::uint8_t pa)
        : r(pr), g(pg), b(pb), a(pa) {}
    constexpr Color4B(Color3B c, std::uint8_t pa) : r(c.r), g(c.g), b(c.b), a(pa) {}
    constexpr bool operator==(const Color4B&) const = default;
};

// Colour with float channels in 0..1 (particles interpolate in this space).
struct Color4F {
    float r = 1, g = 1, b = 1, a = 1;

    constexpr Color4F() = default;
    constexpr Color4F(float pr, float pg, float pb, float pa) : r(pr), g(pg), b(pb), a(pa) {}
    constexpr bool operator==(const Color4F&) const = default;

    Color4B toColor4B() const {
        auto byte = [](float v) {
            // The clamp comes first because converting a float outside the byte range is
            // undefined. Adding 0.5 turns truncation into rounding: 0.5 gives 127.5 + 0.5 = 128,
            // and 1.0 gives 255.5, cut to 255.
            return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
        };
        return {byte(r), byte(g), byte(b), byte(a)};
    }
};

// 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
    // The defaults are the identity, which is why identity() can return an empty initialiser.
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static constexpr AffineTransform identity() { return {}; }

    constexpr Point apply(Point p) const {
        return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty};
    }
    // this after other: first other, then this.
    constexpr AffineTransform concat(const AffineTransform& parent) const {
        // The result sends a point through this transform and then through parent, so a node's own
        // transform goes on the left. Moving by (10, 0) with a parent that scales by 2 gives a = 2
        // and tx = 20: x = 1 becomes 22, the same as (1 + 10) * 2. Swapping the two would give 12.
        return {a * parent.a + b * parent.c,
                a * parent.b + b * parent.d,
                c * parent.a + d * parent.c,
                c * parent.b + d * parent.d,
                tx * parent.a + ty * parent.c + parent.tx,
                tx * parent.b + ty * parent.d + parent.ty};
    }
    // There is no failure result: when a*d - b*c is 0, the returned transform sends every point to
    // (-1e30, -1e30).
    AffineTransform inverted() const;
    // The axis-aligned box that holds rect under this transform.
    Rect applyToRect(const Rect& rect) const;
};

} // namespace zx
