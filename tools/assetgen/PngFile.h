#pragma once

#include <string>

#include <cairo.h>

namespace zx::assetgen {

// Writes a picture the game loads as a PNG file: the pixels cairo writes,
// with rows filtered only by "none", "sub" or "up". The game decodes its
// pages whenever it takes a picture of the screen headless, and undoing the
// Paeth filter cairo's writer often picks was most of that decoding.
cairo_status_t WriteGamePng(cairo_surface_t* surface, const std::string& path);

} // namespace zx::assetgen
