#pragma once

#include <string>
#include <vector>

#include <SDL.h>

namespace zx {

// Decodes only some rectangles of a PNG file's pixels: just those pixels are
// kept (as RGBA8888 surfaces, one per rectangle, the bytes r, g, b, a). The
// pixels are those IMG_Load gives for the same places (an opaque picture's
// alpha is 255). For 8-bit RGB and RGBA files without interlacing, as the
// game's pictures are; any other file, or one that does not decode, gives
// nothing (decode it whole instead). The caller frees the surfaces.
//
// A file written in bands, as the game's own pictures are (see assetgen's
// WriteGamePng), is inflated band by band and only the bands holding a
// rectangle's rows are read; any other file is read row by row with libpng,
// down to the lowest rectangle. The bands' chunk CRCs and the pixels' sum are
// not checked again: the game's files were checked as they were loaded
// (PngHeader), and a damaged file still gives nothing or wrong pixels, never
// a read outside it.
std::vector<SDL_Surface*> DecodePngRects(const std::string& file,
                                         const std::vector<SDL_Rect>& rects);

// The band decoding alone: nothing when the file is not laid out in bands
// exactly as the game writes them, or a band does not inflate to exactly its
// rows.
std::vector<SDL_Surface*> DecodePngBands(const std::string& file,
                                         const std::vector<SDL_Rect>& rects);
// The whole picture of a file in bands, as one surface; null for any other
// file (IMG_Load decodes those as it always has).
SDL_Surface* DecodeWholePngInBands(const std::string& file);

} // namespace zx
