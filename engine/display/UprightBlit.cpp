#include "engine/display/UprightBlit.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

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

bool ToCorner(const SDL_Vertex& v, const SDL_Surface* page, Corner& out) {
    if (!(std::fabs(v.position.x) < kFarthest && std::fabs(v.position.y) < kFarthest &&
          std::fabs(v.tex_coord.x) < 2 && std::fabs(v.tex_coord.y) < 2))
        return false;
    out.d = {static_cast<std::int64_t>(static_cast<int>(v.position.x)) * 2,
             static_cast<std::int64_t>(static_cast<int>(v.position.y)) * 2};
    out.s = {static_cast<int>(v.tex_coord.x * static_cast<float>(page->w)),
             static_cast<int>(v.tex_coord.y * static_cast<float>(page->h))};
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

// SDL's set-up of one textured triangle. False when its arithmetic would
// overflow (the picture would show pieces of other pictures; SDL is left to
// draw that itself) or the triangle is flat.
bool SetUp(Corner c0, Corner c1, Corner c2, Triangle& t) {
    // SDL interpolates up to the largest texel coordinates included, so it
    // pulls the corners that have them in by one.
    Corner* corners[3] = {&c0, &c1, &c2};
    std::int64_t minX = c0.s.x, maxX = c0.s.x, minY = c0.s.y, maxY = c0.s.y;
    for (const Corner* c : corners) {
        minX = std::min(minX, c->s.x);
        maxX = std::max(maxX, c->s.x);
        minY = std::min(minY, c->s.y);
        maxY = std::max(maxY, c->s.y);
    }
    for (Corner* c : corners) {
        if (maxX > minX && c->s.x == maxX)
            --c->s.x;
        if (maxY > minY && c->s.y == maxY)
            --c->s.y;
    }
    const std::int64_t signedArea = Cross(c0.d, c1.d, c2.d);
    if (signedArea == 0)
        return false;
    const std::int64_t sign = signedArea > 0 ? 1 : -1;
    t.area = signedArea * sign;
    constexpr std::int64_t kIntMax = std::numeric_limits<int>::max();
    if (std::abs(c2.s.x) * t.area > kIntMax || std::abs(c2.s.y) * t.area > kIntMax)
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
    t.u = texel(c0.s.x, c1.s.x, c2.s.x);
    t.v = texel(c0.s.y, c1.s.y, c2.s.y);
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

// SDL's integer blend of a row of source pixels over a row of the target
// (ARGB8888), for one blend mode and modulation.
template <bool Add, bool ModulateColour, bool ModulateAlpha>
void BlendRow(const std::uint8_t* source, const std::ptrdiff_t* offsets, std::uint32_t* row,
              int count, SDL_Color m) {
    for (int i = 0; i < count; ++i) {
        const std::uint8_t* s = source + offsets[i];
        std::uint32_t sr = s[0], sg = s[1], sb = s[2], sa = s[3];
        if constexpr (ModulateColour) {
            sr = sr * m.r / 255;
            sg = sg * m.g / 255;
            sb = sb * m.b / 255;
        }
        if constexpr (ModulateAlpha)
            sa = sa * m.a / 255;
        if (sa == 0)
            continue; // adds nothing, covers nothing
        if (!Add && sa == 255) {
            row[i] = 0xff000000u | (sr << 16) | (sg << 8) | sb;
            continue;
        }
        const std::uint32_t pixel = row[i];
        std::uint32_t dr = (pixel >> 16) & 0xff, dg = (pixel >> 8) & 0xff, db = pixel & 0xff,
                      da = pixel >> 24;
        if (sa < 255) {
            sr = sr * sa / 255;
            sg = sg * sa / 255;
            sb = sb * sa / 255;
        }
        if constexpr (Add) {
            dr = std::min<std::uint32_t>(sr + dr, 255);
            dg = std::min<std::uint32_t>(sg + dg, 255);
            db = std::min<std::uint32_t>(sb + db, 255);
        } else {
            dr = sr + (255 - sa) * dr / 255;
            dg = sg + (255 - sa) * dg / 255;
            db = sb + (255 - sa) * db / 255;
            da = sa + (255 - sa) * da / 255;
        }
        row[i] = (da << 24) | (dr << 16) | (dg << 8) | db;
    }
}

using RowBlender = void (*)(const std::uint8_t*, const std::ptrdiff_t*, std::uint32_t*, int,
                            SDL_Color);

template <bool Add>
RowBlender PickBlender(bool modulateColour, bool modulateAlpha) {
    if (modulateColour)
        return modulateAlpha ? BlendRow<Add, true, true> : BlendRow<Add, true, false>;
    return modulateAlpha ? BlendRow<Add, false, true> : BlendRow<Add, false, false>;
}

} // namespace

bool BlitUprightQuad(SDL_Surface* target, const SDL_Rect& clip, const SDL_Surface* page,
                     const SDL_Vertex corners[4], SDL_BlendMode blend) {
    if (!target || !page || (blend != SDL_BLENDMODE_BLEND && blend != SDL_BLENDMODE_ADD) ||
        target->format->format != SDL_PIXELFORMAT_ARGB8888 ||
        page->format->format != SDL_PIXELFORMAT_RGBA32 || SDL_MUSTLOCK(target) ||
        SDL_MUSTLOCK(page))
        return false;
    const SDL_Color colour = corners[0].color;
    for (int i = 1; i < 4; ++i) {
        const SDL_Color c = corners[i].color;
        if (c.r != colour.r || c.g != colour.g || c.b != colour.b || c.a != colour.a)
            return false;
    }
    Corner c[4];
    for (int i = 0; i < 4; ++i)
        if (!ToCorner(corners[i], page, c[i]))
            return false;
    // An upright rectangle split along the diagonal from corner 0 to 2.
    const IPoint p0 = c[0].d, p2 = c[2].d;
    const bool rectangle =
        p0.x != p2.x && p0.y != p2.y &&
        ((c[1].d.x == p0.x && c[1].d.y == p2.y && c[3].d.x == p2.x && c[3].d.y == p0.y) ||
         (c[1].d.x == p2.x && c[1].d.y == p0.y && c[3].d.x == p0.x && c[3].d.y == p2.y));
    if (!rectangle) {
        // Less than a pixel wide or high after truncation: two flat
        // triangles, which SDL leaves out.
        const bool oneColumn = c[1].d.x == p0.x && p2.x == p0.x && c[3].d.x == p0.x;
        const bool oneRow = c[1].d.y == p0.y && p2.y == p0.y && c[3].d.y == p0.y;
        return oneColumn || oneRow;
    }
    // SDL copies a rectangle split along its top-left to bottom-right
    // diagonal, placed exactly, as a rectangle (another blend arithmetic):
    // that one is SDL's to draw.
    const SDL_FPoint f0 = corners[0].position, f2 = corners[2].position;
    const SDL_FPoint f1 = corners[1].position, f3 = corners[3].position;
    const bool exact = (f1.x == f0.x && f1.y == f2.y && f3.x == f2.x && f3.y == f0.y) ||
                       (f1.x == f2.x && f1.y == f0.y && f3.x == f0.x && f3.y == f2.y);
    if (exact && (p0.x < p2.x) == (p0.y < p2.y))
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
    SDL_Rect area{
        static_cast<int>(std::min(p0.x, p2.x) / 2), static_cast<int>(std::min(p0.y, p2.y) / 2),
        static_cast<int>(std::abs(p2.x - p0.x) / 2), static_cast<int>(std::abs(p2.y - p0.y) / 2)};
    const SDL_Rect whole{0, 0, target->w, target->h};
    SDL_Rect inClip;
    if (clip.w <= 0 || clip.h <= 0 || !SDL_IntersectRect(&area, &whole, &area) ||
        !SDL_IntersectRect(&area, &clip, &inClip))
        return true; // nothing of it is drawn
    area = inClip;

    // Byte offsets into the page: one per target column, one per row.
    const std::int64_t pitch = page->pitch;
    const auto texelAt = [](const Linear& l, std::int64_t px, std::int64_t py, std::int64_t a) {
        return (l.x * px + l.y * py + l.k) / a;
    };
    std::vector<std::ptrdiff_t> columnOffsets(static_cast<std::size_t>(area.w));
    std::vector<std::ptrdiff_t> rowOffsets(static_cast<std::size_t>(area.h));
    for (int i = 0; i < area.w; ++i) {
        const std::int64_t px = 2 * static_cast<std::int64_t>(area.x + i) + 1;
        std::int64_t offset = 0;
        if (uByColumn) {
            const std::int64_t tu = texelAt(u, px, 0, first.area);
            if (tu < 0 || tu >= page->w)
                return false;
            offset += tu * 4;
        }
        if (!vByRow) {
            const std::int64_t tv = texelAt(v, px, 0, first.area);
            if (tv < 0 || tv >= page->h)
                return false;
            offset += tv * pitch;
        }
        columnOffsets[static_cast<std::size_t>(i)] = static_cast<std::ptrdiff_t>(offset);
    }
    for (int j = 0; j < area.h; ++j) {
        const std::int64_t py = 2 * static_cast<std::int64_t>(area.y + j) + 1;
        std::int64_t offset = 0;
        if (!uByColumn) {
            const std::int64_t tu = texelAt(u, 0, py, first.area);
            if (tu < 0 || tu >= page->w)
                return false;
            offset += tu * 4;
        }
        if (vByRow) {
            const std::int64_t tv = texelAt(v, 0, py, first.area);
            if (tv < 0 || tv >= page->h)
                return false;
            offset += tv * pitch;
        }
        rowOffsets[static_cast<std::size_t>(j)] = static_cast<std::ptrdiff_t>(offset);
    }

    const bool modulateColour = colour.r != 255 || colour.g != 255 || colour.b != 255;
    const bool modulateAlpha = colour.a != 255;
    const RowBlender blendRow = blend == SDL_BLENDMODE_ADD
                                    ? PickBlender<true>(modulateColour, modulateAlpha)
                                    : PickBlender<false>(modulateColour, modulateAlpha);
    const auto* texels = static_cast<const std::uint8_t*>(page->pixels);
    for (int j = 0; j < area.h; ++j) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(target->pixels) +
                                                     (area.y + j) * target->pitch) +
                    area.x;
        blendRow(texels + rowOffsets[static_cast<std::size_t>(j)], columnOffsets.data(), row,
                 area.w, colour);
    }
    return true;
}

} // namespace zx
