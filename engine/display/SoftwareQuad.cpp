#include "engine/display/SoftwareQuad.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/display/TexelBlend.h"

namespace zx {
namespace {

struct IPoint {
    std::int64_t x, y;
};

// A vertex as SDL's software renderer keeps it: its position in whole
// pixels, doubled (one bit of fixed point, so that pixel centres are whole
// numbers), and its texel in whole texels. Both are truncated toward zero,
// as SDL's casts do.
struct Corner {
    IPoint d, s;
};

// Farther than this from the target's corner, SDL's 32-bit edge arithmetic
// could overflow: such quads go to SDL as they are.
constexpr float kFarthest = 4096;

// A texel as SDL works it out from a texture coordinate: in float, rounded
// toward zero.
std::int64_t Texel(float t, int size) {
    return static_cast<int>(t * static_cast<float>(size));
}

bool ToCorner(const SDL_Vertex& v, const TexelView& page, Corner& out) {
    if (!(std::fabs(v.position.x) < kFarthest && std::fabs(v.position.y) < kFarthest &&
          std::fabs(v.tex_coord.x) < 2 && std::fabs(v.tex_coord.y) < 2))
        return false;
    out.d = {static_cast<std::int64_t>(static_cast<int>(v.position.x)) * 2,
             static_cast<std::int64_t>(static_cast<int>(v.position.y)) * 2};
    out.s = {Texel(v.tex_coord.x, page.pageWidth), Texel(v.tex_coord.y, page.pageHeight)};
    return true;
}

std::int64_t Cross(const IPoint& a, const IPoint& b, const IPoint& c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// One texel coordinate over a triangle, as SDL works it out at a pixel
// centre P (doubled coordinates): (x * P.x + y * P.y + k) / area, the
// division rounding toward zero.
struct Linear {
    std::int64_t x, y, k;
};

struct Triangle {
    std::int64_t area; // positive
    Linear u, v;
};

// The smallest box around three points.
struct Bounds {
    std::int64_t x0, y0, x1, y1;
};

Bounds BoundsOf(const IPoint (&p)[3]) {
    Bounds b{p[0].x, p[0].y, p[0].x, p[0].y};
    for (const IPoint& q : p) {
        b.x0 = std::min(b.x0, q.x);
        b.y0 = std::min(b.y0, q.y);
        b.x1 = std::max(b.x1, q.x);
        b.y1 = std::max(b.y1, q.y);
    }
    return b;
}

// SDL interpolates up to the largest texel coordinates included, so it
// pulls the corners that have them in by one.
void PullIn(IPoint (&texels)[3]) {
    const Bounds b = BoundsOf(texels);
    for (IPoint& t : texels) {
        if (b.x1 > b.x0 && t.x == b.x1)
            --t.x;
        if (b.y1 > b.y0 && t.y == b.y1)
            --t.y;
    }
}

// SDL multiplies the last corner's texel by the triangle's area in 32 bits.
bool FitsSdl(const IPoint& lastTexel, std::int64_t area) {
    constexpr std::int64_t kIntMax = std::numeric_limits<int>::max();
    return std::abs(lastTexel.x) * area <= kIntMax && std::abs(lastTexel.y) * area <= kIntMax;
}

// SDL's set-up of one textured triangle. False when its arithmetic would
// overflow (the picture would show pieces of other pictures; SDL is left to
// draw that itself) or the triangle is flat.
bool SetUp(const Corner& c0, const Corner& c1, const Corner& c2, Triangle& t) {
    IPoint s[3] = {c0.s, c1.s, c2.s};
    PullIn(s);
    const std::int64_t signedArea = Cross(c0.d, c1.d, c2.d);
    if (signedArea == 0)
        return false;
    const std::int64_t sign = signedArea > 0 ? 1 : -1;
    t.area = signedArea * sign;
    if (!FitsSdl(s[2], t.area))
        return false;
    // The edge functions w0 = cross(d1, d2, P) and w1 = cross(d2, d0, P) as
    // linear functions of P, turned for a triangle drawn anticlockwise.
    const auto edge = [sign](const IPoint& a, const IPoint& b) {
        return Linear{-(b.y - a.y) * sign, (b.x - a.x) * sign,
                      ((b.y - a.y) * a.x - (b.x - a.x) * a.y) * sign};
    };
    const Linear w0 = edge(c1.d, c2.d), w1 = edge(c2.d, c0.d);
    const auto texel = [&](std::int64_t s0, std::int64_t s1, std::int64_t s2) {
        return Linear{w0.x * (s0 - s2) + w1.x * (s1 - s2), w0.y * (s0 - s2) + w1.y * (s1 - s2),
                      w0.k * (s0 - s2) + w1.k * (s1 - s2) + s2 * t.area};
    };
    t.u = texel(s[0].x, s[1].x, s[2].x);
    t.v = texel(s[0].y, s[1].y, s[2].y);
    return true;
}

__extension__ typedef __int128 Wide;

// Whether two triangles give every pixel the same texel coordinate.
bool SameRatio(const Linear& a, std::int64_t areaA, const Linear& b, std::int64_t areaB) {
    const auto cross = [&](std::int64_t p, std::int64_t q) {
        return static_cast<Wide>(p) * areaB == static_cast<Wide>(q) * areaA;
    };
    return cross(a.x, b.x) && cross(a.y, b.y) && cross(a.k, b.k);
}

using RowBlender = void (*)(const std::uint8_t*, const std::ptrdiff_t*, std::uint32_t*, int,
                            SDL_Color);
using PixelBlender = void (*)(const std::uint8_t*, std::uint32_t&, SDL_Color);

// The blend for a mode and the modulation flags SDL sets from the colours.
struct Blenders {
    RowBlender row;
    PixelBlender pixel;
};

template <bool Add, bool ModulateColour, bool ModulateAlpha>
constexpr Blenders kBlenders{BlendTexelRow<Add, ModulateColour, ModulateAlpha>,
                             BlendTexel<Add, ModulateColour, ModulateAlpha>};

Blenders PickBlenders(bool add, bool modulateColour, bool modulateAlpha) {
    if (add) {
        if (modulateColour)
            return modulateAlpha ? kBlenders<true, true, true> : kBlenders<true, true, false>;
        return modulateAlpha ? kBlenders<true, false, true> : kBlenders<true, false, false>;
    }
    if (modulateColour)
        return modulateAlpha ? kBlenders<false, true, true> : kBlenders<false, true, false>;
    return modulateAlpha ? kBlenders<false, false, true> : kBlenders<false, false, false>;
}

bool SameColour(SDL_Color a, SDL_Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// SDL copies a quad of one colour that is an exact upright rectangle split
// along its top-left to bottom-right diagonal as a rectangle, with another
// blend arithmetic: that one is SDL's to draw.
bool SdlCopiesAsRectangle(const SDL_Vertex corners[4]) {
    for (int i = 1; i < 4; ++i)
        if (!SameColour(corners[i].color, corners[0].color))
            return false;
    const SDL_FPoint f0 = corners[0].position, f1 = corners[1].position;
    const SDL_FPoint f2 = corners[2].position, f3 = corners[3].position;
    const bool exact = (f1.x == f0.x && f1.y == f2.y && f3.x == f2.x && f3.y == f0.y) ||
                       (f1.x == f2.x && f1.y == f0.y && f3.x == f0.x && f3.y == f2.y);
    return exact && f0.x != f2.x && f0.y != f2.y && (f0.x < f2.x) == (f0.y < f2.y);
}

SDL_Rect Intersection(SDL_Rect a, const SDL_Rect& b) {
    SDL_Rect out{0, 0, 0, 0};
    if (a.w > 0 && a.h > 0 && b.w > 0 && b.h > 0 && SDL_IntersectRect(&a, &b, &out))
        return out;
    return {0, 0, 0, 0};
}

// An upright rectangle of one colour, its texel columns and rows worked out
// once each. False when the quad is not one (nothing drawn).
bool DrawUpright(SDL_Surface* target, const SDL_Rect& clip, const TexelView& page,
                 const Corner c[4], SDL_Color colour, bool add) {
    // An upright rectangle split along the diagonal from corner 0 to 2.
    const IPoint p0 = c[0].d, p2 = c[2].d;
    const bool rectangle =
        p0.x != p2.x && p0.y != p2.y &&
        ((c[1].d.x == p0.x && c[1].d.y == p2.y && c[3].d.x == p2.x && c[3].d.y == p0.y) ||
         (c[1].d.x == p2.x && c[1].d.y == p0.y && c[3].d.x == p0.x && c[3].d.y == p2.y));
    if (!rectangle)
        return false;
    Triangle first, second;
    if (!SetUp(c[0], c[1], c[2], first) || !SetUp(c[0], c[2], c[3], second) ||
        !SameRatio(first.u, first.area, second.u, second.area) ||
        !SameRatio(first.v, first.area, second.v, second.area))
        return false;
    // Each texel coordinate must follow the target's columns or its rows
    // alone (a picture drawn upright, mirrored or by quarter turns).
    const Linear& u = first.u;
    const Linear& v = first.v;
    const bool uByColumn = u.y == 0, vByRow = v.x == 0;
    if (!(uByColumn || u.x == 0) || !(vByRow || v.y == 0))
        return false;

    // Every pixel whose centre lies in the rectangle belongs to exactly one
    // of the two triangles (SDL's top-left rule settles the diagonal).
    const SDL_Rect area = Intersection(Intersection({static_cast<int>(std::min(p0.x, p2.x) / 2),
                                                     static_cast<int>(std::min(p0.y, p2.y) / 2),
                                                     static_cast<int>(std::abs(p2.x - p0.x) / 2),
                                                     static_cast<int>(std::abs(p2.y - p0.y) / 2)},
                                                    {0, 0, target->w, target->h}),
                                       clip);
    if (area.w <= 0 || area.h <= 0)
        return true; // nothing of it is drawn

    // Byte offsets into the page: one per target column, one per row.
    const std::int64_t pitch = page.pixels->pitch;
    const auto texelAt = [](const Linear& l, std::int64_t px, std::int64_t py, std::int64_t a) {
        return (l.x * px + l.y * py + l.k) / a;
    };
    std::vector<std::ptrdiff_t> columnOffsets(static_cast<std::size_t>(area.w));
    std::vector<std::ptrdiff_t> rowOffsets(static_cast<std::size_t>(area.h));
    for (int i = 0; i < area.w; ++i) {
        const std::int64_t px = 2 * static_cast<std::int64_t>(area.x + i) + 1;
        std::int64_t offset = 0;
        if (uByColumn) {
            const std::int64_t tu = texelAt(u, px, 0, first.area) - page.x;
            if (tu < 0 || tu >= page.pixels->w)
                return false;
            offset += tu * 4;
        }
        if (!vByRow) {
            const std::int64_t tv = texelAt(v, px, 0, first.area) - page.y;
            if (tv < 0 || tv >= page.pixels->h)
                return false;
            offset += tv * pitch;
        }
        columnOffsets[static_cast<std::size_t>(i)] = static_cast<std::ptrdiff_t>(offset);
    }
    for (int j = 0; j < area.h; ++j) {
        const std::int64_t py = 2 * static_cast<std::int64_t>(area.y + j) + 1;
        std::int64_t offset = 0;
        if (!uByColumn) {
            const std::int64_t tu = texelAt(u, 0, py, first.area) - page.x;
            if (tu < 0 || tu >= page.pixels->w)
                return false;
            offset += tu * 4;
        }
        if (vByRow) {
            const std::int64_t tv = texelAt(v, 0, py, first.area) - page.y;
            if (tv < 0 || tv >= page.pixels->h)
                return false;
            offset += tv * pitch;
        }
        rowOffsets[static_cast<std::size_t>(j)] = static_cast<std::ptrdiff_t>(offset);
    }

    const RowBlender blendRow =
        PickBlenders(add, colour.r != 255 || colour.g != 255 || colour.b != 255, colour.a != 255)
            .row;
    const auto* texels = static_cast<const std::uint8_t*>(page.pixels->pixels);
    for (int j = 0; j < area.h; ++j) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(target->pixels) +
                                                     (area.y + j) * target->pitch) +
                    area.x;
        blendRow(texels + rowOffsets[static_cast<std::size_t>(j)], columnOffsets.data(), row,
                 area.w, colour);
    }
    return true;
}

// Any textured triangle, pixel by pixel as SDL's generic triangle blitter
// goes: edge functions stepped across the triangle's box, SDL's top-left
// rule, the texel and the vertex colour of each pixel by its 64-bit
// divisions.
class AnyTriangle {
public:
    // False when SDL's own arithmetic could overflow or it would read
    // beyond the page: SDL is left to draw the quad.
    bool setUp(const Corner& a, const Corner& b, const Corner& c, const SDL_Color colours[3],
               const TexelView& page, const SDL_Rect& box) {
        d_[0] = a.d;
        d_[1] = b.d;
        d_[2] = c.d;
        s_[0] = a.s;
        s_[1] = b.s;
        s_[2] = c.s;
        std::copy(colours, colours + 3, colours_);
        const std::int64_t signedArea = Cross(d_[0], d_[1], d_[2]);
        if (signedArea == 0) {
            flat_ = true; // SDL draws nothing
            return true;
        }
        PullIn(s_);
        // Texels are convex mixes of the corners' (rounded toward zero).
        for (const IPoint& t : s_)
            if (t.x < page.x || t.y < page.y || t.x - page.x >= page.pixels->w ||
                t.y - page.y >= page.pixels->h)
                return false;
        clockwise_ = signedArea > 0;
        area_ = clockwise_ ? signedArea : -signedArea;
        if (!FitsSdl(s_[2], area_))
            return false;
        const Bounds around = BoundsOf(d_);
        box_ = Intersection({static_cast<int>(around.x0 >> 1), static_cast<int>(around.y0 >> 1),
                             static_cast<int>((around.x1 - around.x0) >> 1),
                             static_cast<int>((around.y1 - around.y0) >> 1)},
                            box);
        return true;
    }

    void draw(SDL_Surface* target, const TexelView& page, bool add) const {
        if (flat_ || box_.w <= 0 || box_.h <= 0)
            return;
        const IPoint &d0 = d_[0], &d1 = d_[1], &d2 = d_[2];
        const std::int64_t turn = clockwise_ ? 1 : -1;
        // Steps of the edge functions per pixel to the right and down.
        const std::int64_t w0x = (d1.y - d2.y) * 2 * turn, w1x = (d2.y - d0.y) * 2 * turn,
                           w2x = (d0.y - d1.y) * 2 * turn;
        const std::int64_t w0y = (d2.x - d1.x) * 2 * turn, w1y = (d0.x - d2.x) * 2 * turn,
                           w2y = (d1.x - d0.x) * 2 * turn;
        // At the centre of the box's first pixel.
        const IPoint start{static_cast<std::int64_t>(box_.x) * 2 + 1,
                           static_cast<std::int64_t>(box_.y) * 2 + 1};
        std::int64_t w0Row = Cross(d1, d2, start) * turn, w1Row = Cross(d2, d0, start) * turn,
                     w2Row = Cross(d0, d1, start) * turn;
        const std::int64_t bias0 = topLeft(d1, d2) ? 0 : -1, bias1 = topLeft(d2, d0) ? 0 : -1,
                           bias2 = topLeft(d0, d1) ? 0 : -1;
        const IPoint &s0 = s_[0], &s1 = s_[1], &s2 = s_[2];
        const SDL_Color &c0 = colours_[0], &c1 = colours_[1], &c2 = colours_[2];
        const bool uniform = SameColour(c0, c1) && SameColour(c1, c2);
        const bool modulateColour = c0.r != 255 || c1.r != 255 || c2.r != 255 || c0.g != 255 ||
                                    c1.g != 255 || c2.g != 255 || c0.b != 255 || c1.b != 255 ||
                                    c2.b != 255;
        const bool modulateAlpha = c0.a != 255 || c1.a != 255 || c2.a != 255;
        const PixelBlender blend = PickBlenders(add, modulateColour, modulateAlpha).pixel;
        const auto* texels = static_cast<const std::uint8_t*>(page.pixels->pixels);
        const std::int64_t pitch = page.pixels->pitch;
        for (int y = 0; y < box_.h; ++y) {
            std::int64_t w0 = w0Row, w1 = w1Row, w2 = w2Row;
            auto* row =
                reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(target->pixels) +
                                                 (box_.y + y) * target->pitch) +
                box_.x;
            for (int x = 0; x < box_.w; ++x, w0 += w0x, w1 += w1x, w2 += w2x) {
                if (w0 + bias0 < 0 || w1 + bias1 < 0 || w2 + bias2 < 0)
                    continue;
                const std::int64_t u =
                    (w0 * (s0.x - s2.x) + w1 * (s1.x - s2.x) + s2.x * area_) / area_;
                const std::int64_t v =
                    (w0 * (s0.y - s2.y) + w1 * (s1.y - s2.y) + s2.y * area_) / area_;
                SDL_Color m = c0;
                if (!uniform) {
                    const auto mix = [&](std::uint8_t a, std::uint8_t b, std::uint8_t c) {
                        return static_cast<std::uint8_t>((w0 * a + w1 * b + w2 * c) / area_);
                    };
                    m = {mix(c0.r, c1.r, c2.r), mix(c0.g, c1.g, c2.g), mix(c0.b, c1.b, c2.b),
                         mix(c0.a, c1.a, c2.a)};
                }
                blend(texels + (v - page.y) * pitch + (u - page.x) * 4, row[x], m);
            }
            w0Row += w0y;
            w1Row += w1y;
            w2Row += w2y;
        }
    }

private:
    // SDL's top-left rule: which edges own the pixel centres lying on them.
    bool topLeft(const IPoint& a, const IPoint& b) const {
        if (clockwise_)
            return (a.y == b.y && a.x < b.x) || b.y < a.y;
        return (a.y == b.y && b.x < a.x) || a.y < b.y;
    }

    IPoint d_[3], s_[3];
    SDL_Color colours_[3];
    std::int64_t area_ = 0;
    bool clockwise_ = false, flat_ = false;
    SDL_Rect box_{0, 0, 0, 0};
};

} // namespace

SDL_Rect TexelsRead(const SDL_Vertex corners[4], int pageWidth, int pageHeight) {
    std::int64_t x0 = pageWidth, y0 = pageHeight, x1 = 0, y1 = 0;
    for (int i = 0; i < 4; ++i) {
        const float u = std::clamp(corners[i].tex_coord.x, -1.0f, 2.0f);
        const float v = std::clamp(corners[i].tex_coord.y, -1.0f, 2.0f);
        x0 = std::min(x0, Texel(u, pageWidth) - 1);
        y0 = std::min(y0, Texel(v, pageHeight) - 1);
        x1 = std::max(x1, Texel(u, pageWidth) + 2);
        y1 = std::max(y1, Texel(v, pageHeight) + 2);
    }
    x0 = std::max<std::int64_t>(x0, 0);
    y0 = std::max<std::int64_t>(y0, 0);
    x1 = std::min<std::int64_t>(x1, pageWidth);
    y1 = std::min<std::int64_t>(y1, pageHeight);
    if (x1 <= x0 || y1 <= y0)
        return {0, 0, 0, 0};
    return {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0),
            static_cast<int>(y1 - y0)};
}

bool DrawQuadAsSdl(SDL_Surface* target, const SDL_Rect& clip, const TexelView& page,
                   const SDL_Vertex corners[4], SDL_BlendMode blend) {
    if (!target || !page.pixels || (blend != SDL_BLENDMODE_BLEND && blend != SDL_BLENDMODE_ADD) ||
        target->format->format != SDL_PIXELFORMAT_ARGB8888 ||
        page.pixels->format->format != SDL_PIXELFORMAT_RGBA32 || SDL_MUSTLOCK(target) ||
        SDL_MUSTLOCK(page.pixels) || SdlCopiesAsRectangle(corners))
        return false;
    Corner c[4];
    for (int i = 0; i < 4; ++i)
        if (!ToCorner(corners[i], page, c[i]))
            return false;
    const bool add = blend == SDL_BLENDMODE_ADD;
    const SDL_Color colour = corners[0].color;
    if (SameColour(corners[1].color, colour) && SameColour(corners[2].color, colour) &&
        SameColour(corners[3].color, colour) && DrawUpright(target, clip, page, c, colour, add))
        return true;
    const SDL_Rect box = Intersection({0, 0, target->w, target->h}, clip);
    AnyTriangle first, second;
    const SDL_Color firstColours[3] = {corners[0].color, corners[1].color, corners[2].color};
    const SDL_Color secondColours[3] = {corners[0].color, corners[2].color, corners[3].color};
    if (!first.setUp(c[0], c[1], c[2], firstColours, page, box) ||
        !second.setUp(c[0], c[2], c[3], secondColours, page, box))
        return false;
    first.draw(target, page, add);
    second.draw(target, page, add);
    return true;
}

} // namespace zx
