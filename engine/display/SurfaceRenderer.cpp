/*
 * Renders into an SDL surface in memory and reads the result back as single pixels, a copy or an
 * image file. The surface is made first and the software renderer on top of it; both belong to the
 * object and are released in the opposite order. Drawing may still be queued, so each way of
 * reading the pixels flushes before it touches the surface. Saving picks the encoder from the
 * path's extension.
 */
#include "engine/display/SurfaceRenderer.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include <SDL_image.h>

#include "engine/base/Log.h"
#include "engine/display/JpegFile.h"

namespace zx {
namespace {

constexpr int kJpegQuality = 90;

std::string lowerExtension(const std::string& path) {
    const auto dot = path.find_last_of('.');
    const auto slash = path.find_last_of('/');
    // A dot before the last slash belongs to a directory: "shots.v2/screen" has its dot at 5 and
    // its slash at 8, so it has no extension and is saved as PNG.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    std::string ext = path.substr(dot);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char may hold.
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext;
}

} // namespace

bool savePicture(SDL_Surface* surface, const std::string& path) {
    if (!surface || path.empty()) {
        ZX_LOGE("savePicture: nothing to save to \"%s\"", path.c_str());
        return false;
    }
    const std::string ext = lowerExtension(path);
    // JPEG has no alpha: the RGB channels as drawn.
    if (ext == ".jpg" || ext == ".jpeg")
        return WriteJpeg(surface, path, kJpegQuality);
    if (IMG_SavePNG(surface, path.c_str()) != 0) {
        ZX_LOGE("savePicture: cannot write \"%s\": %s", path.c_str(), IMG_GetError());
        return false;
    }
    return true;
}

std::unique_ptr<SurfaceRenderer> SurfaceRenderer::create(int width, int height) {
    if (width <= 0 || height <= 0) {
        ZX_LOGE("SurfaceRenderer: bad size %d x %d", width, height);
        return nullptr;
    }
    // ARGB8888 is the format SDL's software blitters are fastest on.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        ZX_LOGE("SurfaceRenderer: cannot make a %d x %d surface: %s", width, height,
                SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        ZX_LOGE("SurfaceRenderer: no software renderer: %s", SDL_GetError());
        // No SurfaceRenderer exists yet to own the surface, so it is freed here.
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return std::unique_ptr<SurfaceRenderer>(new SurfaceRenderer(surface, renderer));
}

SurfaceRenderer::SurfaceRenderer(SDL_Surface* surface, SDL_Renderer* renderer)
    : SdlRenderer(renderer, false, true), surface_(surface) {
    drawDirectlyInto(surface_);
}

void SurfaceRenderer::setDirectBlits(bool on) {
    // A null target turns direct drawing off, and the quads then go through SDL.
    drawDirectlyInto(on ? surface_ : nullptr);
}

SurfaceRenderer::~SurfaceRenderer() {
    // The renderer draws into the surface: it goes first.
    destroyRenderer();
    SDL_FreeSurface(surface_);
}

Color4B SurfaceRenderer::pixelAt(int x, int y) {
    flush();
    // Outside the surface the answer is transparent black, not an error.
    if (x < 0 || y < 0 || x >= surface_->w || y >= surface_->h)
        return {0, 0, 0, 0};
    // Rows are pitch bytes apart, which may be more than 4 * width.
    const auto* row = static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch;
    std::uint32_t value;
    std::memcpy(&value, row + x * 4, 4);
    std::uint8_t r, g, b, a;
    SDL_GetRGBA(value, surface_->format, &r, &g, &b, &a);
    return {r, g, b, a};
}

Color4B SurfaceRenderer::pixelAtDesign(const Point& designPoint) {
    const Point p = designToPixel(designPoint);
    // The cast drops the fraction, so 12.9 reads pixel 12.
    return pixelAt(static_cast<int>(p.x), static_cast<int>(p.y));
}

SDL_Surface* SurfaceRenderer::copySurface() {
    flush();
    return SDL_ConvertSurfaceFormat(surface_, SDL_PIXELFORMAT_RGBA32, 0);
}

bool SurfaceRenderer::saveToFile(const std::string& path) {
    const std::string ext = lowerExtension(path);
    if (ext == ".jpg" || ext == ".jpeg") {
        // JPEG keeps no alpha: the drawn pixels are encoded as they are,
        // with no copy of the picture.
        flush();
        return savePicture(surface_, path);
    }
    SDL_Surface* copy = copySurface();
    // If the copy failed, savePicture logs the null surface and returns false, and SDL_FreeSurface
    // accepts null.
    const bool ok = savePicture(copy, path);
    SDL_FreeSurface(copy);
    return ok;
}

} // namespace zx
