#pragma once

#include <SDL.h>

namespace zx {

// Draws one textured quad straight into a 32-bit surface with exactly the
// pixels SDL's software renderer gives the same quad as two triangles
// (SDL_RenderGeometry with indices 0 1 2 and 0 2 3), when the quad is an
// upright rectangle of one vertex colour whose picture is upright, mirrored
// or turned by quarter turns, as nearly every sprite and label is.
//
// SDL works out every pixel's texel with two 64-bit divisions and unpacks
// and packs every pixel through the formats' tables; that was most of the
// time of a software-rendered screenshot. Here the texel column of each
// target column and the texel row of each target row are worked out once,
// with SDL's own integer arithmetic, and the blend is SDL's integer blend.
//
// page: the texture's pixels, RGBA8888 (the bytes r, g, b, a). target: an
// ARGB8888 surface (SurfaceRenderer's). clip: the pixels the
// renderer may draw, in target pixels. blend: SDL_BLENDMODE_BLEND or
// SDL_BLENDMODE_ADD.
//
// False, with nothing drawn, for any quad this cannot promise to draw as
// SDL would (another shape, vertex colours that differ, coordinates where
// SDL's own arithmetic overflows, another blend or format): draw that one
// through SDL.
// A texture page's pixels, or those of a rectangle of it: pixels holds the
// page's texels from (x, y) on; pageWidth x pageHeight is the whole page
// (texture coordinates are fractions of it).
struct TexelView {
    const SDL_Surface* pixels;
    int x, y;
    int pageWidth, pageHeight;
};

// A whole page.
inline TexelView WholePage(const SDL_Surface* page) {
    return {page, 0, 0, page ? page->w : 0, page ? page->h : 0};
}

bool DrawQuadAsSdl(SDL_Surface* target, const SDL_Rect& clip, const TexelView& page,
                   const SDL_Vertex corners[4], SDL_BlendMode blend);

// The texels of a pageWidth x pageHeight page that SDL reads for the quad,
// with one to spare around them, within the page.
SDL_Rect TexelsRead(const SDL_Vertex corners[4], int pageWidth, int pageHeight);

} // namespace zx
