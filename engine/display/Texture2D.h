#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

struct SDL_Surface;
struct SDL_Renderer;
struct SDL_Texture;

namespace zx {

// A picture in memory. It keeps its pixels (RGBA8888, straight alpha) so that
// a GPU texture can be made for any SDL_Renderer when it is first drawn there,
// and dropped again when that renderer goes (SdlRenderer tells every live
// texture). Sizes in points are pixels / the director's content scale factor
// at the time the texture was made (2.0 in the game: pictures are drawn at
// twice the design size).
//
// Pixel formats: the default alpha format applies to pictures with an alpha
// channel whose texture is made while it is set. Under RGBA4444 each channel
// keeps its top four bits, shown times 17 (240 -> 255, 31 -> 17), which is
// what a 16-bit texture shows; the SDL software and OpenGL renderers have no
// native 4444 format, so the GPU copy is still stored in 32 bits.
class Texture2D final : public Ref {
public:
    enum class PixelFormat { RGBA8888, RGBA4444 };

    // A copy of the surface's pixels in RGBA8888 (quantised as the default
    // alpha format says when the picture has alpha); null on failure. name is
    // what the texture was loaded from (a file name, or a label's text).
    static Texture2D* createWithSurface(SDL_Surface* surface, const std::string& name,
                                        bool applyDefaultFormat = true);
    // Straight RGBA bytes, row after row, width x height pixels.
    static Texture2D* createWithPixels(const std::uint8_t* rgba, int width, int height,
                                       const std::string& name);
    // A transparent RGBA8888 picture to draw into (see editPixels); null
    // when SDL cannot make one.
    static Texture2D* createBlank(int width, int height, const std::string& name);
    ~Texture2D() override;

    static void setDefaultAlphaPixelFormat(PixelFormat format);
    static PixelFormat defaultAlphaPixelFormat();

    PixelFormat getPixelFormat() const { return format_; }
    bool hasAlpha() const { return hasAlpha_; }
    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    // Size in points.
    Size getContentSize() const { return contentSize_; }
    float getScale() const { return scale_; }
    const std::string& getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }
    // The pixel at (x, y), origin top left; transparent black outside.
    Color4B pixelAt(int x, int y) const;
    // The kept pixels as an RGBA8888 surface (owned by the texture).
    SDL_Surface* getSurface() const { return surface_; }

    // Drawing into the picture, for a texture's only owner (a label redrawing
    // its text in place): the first of getPixelsHigh() rows of getPitch()
    // bytes, straight RGBA. GPU copies take the new pixels when next drawn.
    std::uint8_t* editPixels();
    int getPitch() const;

    // The GPU texture for a renderer, made on first use; null if it cannot be
    // made. serial identifies the renderer (see SdlRenderer).
    SDL_Texture* textureFor(SDL_Renderer* renderer, unsigned serial);
    // Forgets the GPU copies made for a renderer that is going away.
    static void forgetRenderer(unsigned serial);

private:
    Texture2D(SDL_Surface* surface, const std::string& name, PixelFormat format, bool hasAlpha);
    // Brings a GPU copy up to date with the kept pixels.
    void upload(SDL_Texture* texture) const;

    struct GpuCopy {
        unsigned serial;
        SDL_Texture* texture;
        bool stale;
    };

    SDL_Surface* surface_;
    std::string name_;
    PixelFormat format_;
    bool hasAlpha_;
    int width_, height_;
    float scale_;
    Size contentSize_;
    std::vector<GpuCopy> copies_;
};

} // namespace zx
