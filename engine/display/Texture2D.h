#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

struct SDL_Surface;
struct SDL_Rect;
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
// A texture may also be a region of another, its page (an atlas page built
// with the game's pictures, or a page of labels): it shows the page's pixels
// in its rectangle and draws from the page's GPU copy, so that quads of
// pictures on one page go to the GPU in one batch. A region keeps its page
// alive and has the size, name and points of the picture it stands for.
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
    // The same for a surface just loaded, which the texture takes (keeping
    // its pixels when they are RGBA8888 already, which saves a copy of a
    // whole atlas page); it is freed when the texture cannot be made.
    static Texture2D* createWithLoadedSurface(SDL_Surface* surface, const std::string& name);
    // The same for an RGBA8888 surface decoded from a PNG file whose header
    // says whether the picture has alpha (see PngHeader): an opaque picture
    // keeps its own format, as one loaded without an alpha channel does.
    static Texture2D* createWithDecodedPng(SDL_Surface* rgba, const std::string& name,
                                           bool hasAlpha);
    // A picture from a PNG file whose header has been read (see PngHeader):
    // its pixels are decoded the first time something needs them (a draw, a
    // pixel read, an edit). Size and alpha come from the header; the pixel
    // format is settled now, as for any texture made now. A body that will
    // not decode after all shows as transparent pixels, with a log line.
    static Texture2D* createDeferred(std::string file, int width, int height, bool hasAlpha,
                                     const std::string& name);
    // Whether the texture cache loads PNG files that way. A headless game
    // draws almost none of its pictures, and decoding every atlas page at
    // each scene change took most of its time and memory; a window draws
    // what it loads, so it keeps decoding at once (never during a frame).
    // Off by default.
    static void setDecodeOnDemand(bool on);
    static bool decodeOnDemand();
    // Whether the pixels (the page's, for a region) are in memory.
    bool isDecoded() const;
    // Straight RGBA bytes, row after row, width x height pixels.
    static Texture2D* createWithPixels(const std::uint8_t* rgba, int width, int height,
                                       const std::string& name);
    // A transparent RGBA8888 picture to draw into (see editPixels); null
    // when SDL cannot make one.
    static Texture2D* createBlank(int width, int height, const std::string& name);
    // The pixels (x, y, width, height) of the page as a picture of its own;
    // null when they do not lie inside the page or the page is a region.
    static Texture2D* createRegion(Texture2D* page, int x, int y, int width, int height,
                                   const std::string& name);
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

    // The texture that holds the pixels (the page of a region, else this
    // one) and where this picture lies in it, in its pixels.
    Texture2D* getPage() { return page_ ? page_.get() : this; }
    const Texture2D* getPage() const { return page_ ? page_.get() : this; }
    int getPageX() const { return pageX_; }
    // The page's pixels for reading (decoded first if need be): RGBA8888.
    const SDL_Surface* pagePixels() const { return getPage()->pixels(); }
    // For a page not decoded yet (see createDeferred): decodes just these
    // rectangles of it (those no part decoded before holds), which the page
    // keeps until it goes, is decoded whole or edited. Nothing for a page
    // decoded already, or one whose file does not decode by parts (see
    // DecodePngRects).
    void decodeParts(std::vector<SDL_Rect> rects) const;
    // A decoded part holding the rectangle of the page, and where it lies;
    // null when none does.
    const SDL_Surface* partHolding(const SDL_Rect& rect, SDL_Rect& where) const;
    int getPageY() const { return pageY_; }

    // Drawing into the picture, for a texture's only owner (a label redrawing
    // its text in place): the first of getPixelsHigh() rows of getPixelsWide()
    // pixels, getPitch() bytes apart, straight RGBA. GPU copies take the new
    // pixels when next drawn.
    std::uint8_t* editPixels();
    int getPitch() const;
    // After drawing into a region whose page keeps a border around it (label
    // pages): repeats its edge pixels into the border, so that linear
    // filtering at its edges shows what a texture of its own would show.
    void repeatEdges();

    // Space handed out on a page (LabelPages): told when a region of the page
    // goes, so that its rectangle can be used again.
    class Space {
    public:
        virtual ~Space() = default;
        // Pixels the page keeps around each region for its repeated edges.
        virtual int getBorder() const = 0;
        virtual void release(int x, int y, int width, int height) = 0;
    };
    void setSpace(std::unique_ptr<Space> space);
    Space* getSpace() const { return space_.get(); }

    // Pixels drawn only when something first needs them. A label lays its
    // text out at once (its size is known) but a headless game reads almost
    // none of its pictures, so the text is drawn into the picture when its
    // pixels, or its page's, are first read: a draw by a renderer that puts
    // pixels somewhere, a screenshot, a pixel read, an upload. A new painter
    // replaces one that has not run yet.
    class Painter {
    public:
        virtual ~Painter() = default;
        virtual void paint(Texture2D& picture) = 0;
    };
    void paintLater(std::unique_ptr<Painter> painter);

    // What every texel of a rectangle of this page (not a region; pixels, in
    // the page) has in common: whether each is opaque, or fully transparent,
    // and the one colour they all are, if they are. Worked out once per
    // rectangle, again after the pixels change. A renderer uses it to draw
    // what cannot show through without blending, pictures of one colour
    // without a texture, and nothing for pictures that show nothing.
    struct TexelSummary {
        bool opaque = false;
        bool transparent = false;
        bool uniform = false;
        Color4B colour;
    };
    TexelSummary summarise(const SDL_Rect& rect) const;
    // The GPU texture for a renderer, made on first use (the page's, for a
    // region); null if it cannot be made. serial identifies the renderer (see
    // SdlRenderer).
    SDL_Texture* textureFor(SDL_Renderer* renderer, unsigned serial);
    // Forgets the GPU copies made for a renderer that is going away.
    static void forgetRenderer(unsigned serial);

private:
    Texture2D(SDL_Surface* surface, const std::string& name, PixelFormat format, bool hasAlpha);
    Texture2D(Texture2D* page, int x, int y, int width, int height, const std::string& name);
    // Takes an RGBA8888 surface, quantised when the default alpha format
    // says so.
    static Texture2D* adopt(SDL_Surface* rgba, const std::string& name, bool applyDefaultFormat,
                            bool alpha);
    Texture2D(std::string file, int width, int height, const std::string& name, PixelFormat format,
              bool hasAlpha);
    // The pixels of this texture (not a region), decoded and painted first
    // if need be.
    SDL_Surface* pixels() const;
    void paintWaiting() const;
    void setSize(int width, int height);
    // Pixels changed in the rectangle: every GPU copy takes them when next
    // drawn.
    void touch(int x, int y, int width, int height);

    // A GPU copy and the rectangle of kept pixels it has not taken yet.
    struct GpuCopy {
        unsigned serial;
        SDL_Texture* texture;
        int staleX0, staleY0, staleX1, staleY1;
    };
    void upload(GpuCopy& copy) const;

    // Null for a region, and for a deferred picture until it is decoded.
    mutable SDL_Surface* surface_;
    // The surface's pixels when the texture allocated them (a blank one).
    struct FreeMemory {
        void operator()(void* memory) const { std::free(memory); }
    };
    std::unique_ptr<void, FreeMemory> ownPixels_;
    // A deferred picture's file, until it is decoded.
    mutable std::string encoded_;
    // Rectangles of a deferred page decoded on their own (decodeParts).
    struct Part {
        int x, y, width, height; // on the page
        SDL_Surface* pixels;
    };
    mutable std::vector<Part> parts_;
    void dropParts() const;
    std::string name_;
    PixelFormat format_;
    bool hasAlpha_;
    int width_, height_;
    float scale_;
    Size contentSize_;
    std::vector<GpuCopy> copies_;
    // summarise()'s answers by rectangle, until the pixels change.
    mutable std::unordered_map<std::uint64_t, TexelSummary> summaries_;
    RefPtr<Texture2D> page_;
    int pageX_ = 0, pageY_ = 0;
    std::unique_ptr<Space> space_;
    // A painter not run yet; on a page, the pictures (its regions, or
    // itself) whose painters wait for its pixels to be read.
    std::unique_ptr<Painter> painter_;
    mutable std::vector<Texture2D*> waiting_;
    // Whether a region's pixels were ever edited: one that never was still
    // shows the transparent black its page keeps where no picture lies.
    bool edited_ = false;
};

} // namespace zx
