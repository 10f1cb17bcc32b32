#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include <SDL.h>

namespace zx {

// SDL's software renderer's integer blend of a texel over a target pixel, as
// SoftwareQuad draws it: the source is a page's texel (the bytes r, g, b, a),
// the target an ARGB8888 pixel; the texel is first modulated by the vertex
// colour m where the flags say so (SDL sets them from the colour).
template <bool Add, bool ModulateColour, bool ModulateAlpha>
inline void BlendTexel(const std::uint8_t* s, std::uint32_t& d, SDL_Color m) {
    std::uint32_t sr = s[0], sg = s[1], sb = s[2], sa = s[3];
    if constexpr (ModulateColour) {
        sr = sr * m.r / 255;
        sg = sg * m.g / 255;
        sb = sb * m.b / 255;
    }
    if constexpr (ModulateAlpha)
        sa = sa * m.a / 255;
    if (sa == 0)
        return; // adds nothing, covers nothing
    if (!Add && sa == 255) {
        d = 0xff000000u | (sr << 16) | (sg << 8) | sb;
        return;
    }
    const std::uint32_t pixel = d;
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
    d = (da << 24) | (dr << 16) | (dg << 8) | db;
}

namespace texel_blend {

// Two pixels' channels at a time, one 16-bit lane each (GCC/clang vector
// extensions, so that it builds for any target; the compiler picks the
// instructions).
using Bytes = std::uint8_t __attribute__((vector_size(8)));
using Lanes = std::uint16_t __attribute__((vector_size(16)));

// x / 255 rounded down, exact for every x up to 65534 (a product of two
// bytes is at most 65025), without a division.
inline Lanes Div255(Lanes x) {
    return (x + 1 + (x >> 8)) >> 8;
}

// Each pixel's alpha in all four of its lanes.
inline Lanes AlphaOf(Lanes v) {
    return __builtin_shufflevector(v, v, 3, 3, 3, 3, 7, 7, 7, 7);
}

constexpr Lanes kAlphaLanes = {0, 0, 0, 0xffff, 0, 0, 0, 0xffff};

} // namespace texel_blend

// A row of the target, each pixel's texel at source + offsets[i]: the same
// pixels as BlendTexel on each, two at a time. The blend is worked out for
// every pixel without BlendTexel's shortcuts, which give the same bytes: a
// texel of alpha 0 adds 0 and keeps 255 / 255 of the target, one of alpha
// 255 keeps 255 / 255 of itself and none of the target.
template <bool Add, bool ModulateColour, bool ModulateAlpha>
void BlendTexelRow(const std::uint8_t* source, const std::ptrdiff_t* offsets, std::uint32_t* row,
                   int count, SDL_Color m) {
    using texel_blend::Bytes;
    using texel_blend::Div255;
    using texel_blend::kAlphaLanes;
    using texel_blend::Lanes;
    // The vertex colour in the target's channel order (b, g, r, a); 255
    // where it does not modulate, which leaves a channel as it is.
    const std::uint16_t mr = ModulateColour ? m.r : 255, mg = ModulateColour ? m.g : 255,
                        mb = ModulateColour ? m.b : 255, ma = ModulateAlpha ? m.a : 255;
    [[maybe_unused]] const Lanes modulation = {mb, mg, mr, ma, mb, mg, mr, ma};
    int i = 0;
    for (; i + 2 <= count; i += 2) {
        std::uint32_t texels[2];
        for (int k = 0; k < 2; ++k)
            std::memcpy(&texels[k], source + offsets[i + k], 4);
        Bytes sourceBytes, targetBytes;
        std::memcpy(&sourceBytes, texels, sizeof sourceBytes);
        std::memcpy(&targetBytes, row + i, sizeof targetBytes);
        Lanes s = __builtin_convertvector(sourceBytes, Lanes);
        s = __builtin_shufflevector(s, s, 2, 1, 0, 3, 6, 5, 4, 7);
        const Lanes d = __builtin_convertvector(targetBytes, Lanes);
        if constexpr (ModulateColour || ModulateAlpha)
            s = Div255(s * modulation);
        const Lanes sa = texel_blend::AlphaOf(s);
        // The colour premultiplied by alpha; the alpha lane stays alpha.
        const Lanes premultiplied = (Div255(s * sa) & ~kAlphaLanes) | (s & kAlphaLanes);
        Lanes out;
        if constexpr (Add) {
            const Lanes sum = premultiplied + d;
            const Lanes over = std::bit_cast<Lanes>(sum > 255);
            out = (((sum & ~over) | (over & 255)) & ~kAlphaLanes) | (d & kAlphaLanes);
        } else {
            out = premultiplied + Div255((255 - sa) * d);
        }
        const Bytes outBytes = __builtin_convertvector(out, Bytes);
        std::memcpy(row + i, &outBytes, sizeof outBytes);
    }
    for (; i < count; ++i)
        BlendTexel<Add, ModulateColour, ModulateAlpha>(source + offsets[i], row[i], m);
}

} // namespace zx
