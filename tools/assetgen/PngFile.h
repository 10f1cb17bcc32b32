#pragma once

#include <string>

#include <cairo.h>

namespace zx::assetgen {

// Rows per band in the game's picture files (see WriteGamePng).
constexpr int kPngBandRows = 32;

// Writes a picture the game loads as a PNG file: the pixels cairo writes,
// with rows filtered only by "none", "sub" or "up". The game decodes its
// pages whenever it takes a picture of the screen headless, and undoing the
// Paeth filter cairo's writer often picks was most of that decoding.
//
// The compressed pixels are cut into bands of bandRows rows, so that the
// game can inflate just the bands a picture of the screen shows, each on its
// own with a fast whole-buffer inflater: each band is one IDAT chunk, the
// compressor's window is emptied at each band's end (no match reaches into
// an earlier band), and a band's first row never reads the row above it.
// A private chunk "zxBD" before the IDATs gives the band height (4 bytes,
// big-endian); any other decoder skips it, and the file stays a standard PNG.
cairo_status_t WriteGamePng(cairo_surface_t* surface, const std::string& path,
                            int bandRows = kPngBandRows);

} // namespace zx::assetgen
