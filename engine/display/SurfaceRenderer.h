#pragma once

#include <memory>
#include <string>

#include "engine/display/SdlRenderer.h"

namespace zx {

// Draws into a picture in memory through SDL's software renderer, so that the
// same scene always gives the same pixels: test pictures, headless
// screenshots and render textures. Slow with colour modulation; the window
// uses an accelerated renderer instead.
class SurfaceRenderer final : public SdlRenderer {
public:
    // A width x height pixel target; null (and a log line) when SDL cannot
    // make one.
    static std::unique_ptr<SurfaceRenderer> create(int width, int height);
    ~SurfaceRenderer() override;

    // The drawn pixels (flushes first). Origin top left.
    Color4B pixelAt(int x, int y);
    // The pixel under a design point.
    Color4B pixelAtDesign(const Point& designPoint);
    // A copy of the picture as an RGBA8888 surface; the caller frees it.
    SDL_Surface* copySurface();
    // Whether quads SDL would rasterise as two triangles are drawn straight
    // into the surface instead, with the same pixels (see SoftwareQuad). On
    // by default; off sends everything through SDL.
    void setDirectBlits(bool on);
    // PNG or JPEG by the path's extension (".jpg"/".jpeg", anything else PNG).
    bool saveToFile(const std::string& path);

private:
    SurfaceRenderer(SDL_Surface* surface, SDL_Renderer* renderer);

    SDL_Surface* surface_;
};

// Writes a surface as PNG or JPEG by the path's extension; false and a log
// line on failure.
bool savePicture(SDL_Surface* surface, const std::string& path);

} // namespace zx
