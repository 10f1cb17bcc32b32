#pragma once

#include <string>
#include <vector>

#include <SDL.h>

namespace zx {

// Decodes only some rectangles of a PNG file's pixels, row by row: just
// those pixels are kept (as RGBA8888 surfaces, one per rectangle, the bytes
// r, g, b, a), and no row below the lowest rectangle is decoded. The pixels
// are those IMG_Load gives for the same places (an opaque picture's alpha is
// 255). For 8-bit RGB and RGBA files without interlacing, as the game's
// pictures are; any other file, or one that does not decode, gives nothing
// (decode it whole instead). The caller frees the surfaces.
std::vector<SDL_Surface*> DecodePngRects(const std::string& file,
                                         const std::vector<SDL_Rect>& rects);

} // namespace zx
