#pragma once

#include <string>

#include <SDL.h>

namespace zx {

// Writes a picture as a baseline JPEG of the given quality (1-100): the same
// file IMG_SaveJPG writes after converting the picture to RGB24, but read
// straight from 32-bit pixels (libjpeg-turbo converts a row at a time), so
// that a screenshot needs no RGB copy of itself. Alpha is ignored, as the
// conversion drops it. Other formats are converted to RGB24 first.
// False and a log line when the picture or the file cannot be written.
bool WriteJpeg(const SDL_Surface* picture, const std::string& path, int quality);

} // namespace zx
