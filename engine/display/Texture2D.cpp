/*
 * Holds pictures as RGBA bytes in memory and hands each renderer a GPU copy made on demand. A
 * picture either owns its pixels, perhaps still encoded until pixels() is called, or is a region
 * whose pixels lie on another texture, its page. Edits go through touch(), which widens the stale
 * rectangle of each GPU copy; textureFor() uploads that rectangle before it returns the copy.
 * Painting can be put off with paintLater() and is done when the page's pixels or GPU copy are
 * next asked for. Regions must therefore reach pixels, copies and waiting painters through their
 * page.
 */
#include "engine/display/Texture2D.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/base/Log.h"
#include "engine/display/PngRects.h"
#include "engine/scene/Director.h"

namespace zx {
namespace {

// Read when a texture is made; changing it leaves existing textures as they are.
Texture2D::PixelFormat gDefaultAlphaFormat = Texture2D::PixelFormat::RGBA8888;
bool gDecodeOnDemand = false;

// Every texture alive, so that a renderer going away can drop its GPU copies.
std::vector<Texture2D*>& liveTextures() {
    // Regions are not listed, because their GPU copies are kept by the page.
    static std::vector<Texture2D*> textures;
    return textures;
}

// Judges what the surface can hold, not its pixels: a format with an alpha channel counts even if
// the whole picture is opaque. Palette colours and a colour key are the other two ways to be
// transparent.
bool surfaceHasAlpha(SDL_Surface* s) {
    if (SDL_ISPIXELFORMAT_ALPHA(s->format->format))
        return true;
    if (s->format->palette) {
        for (int i = 0; i < s->format->palette->ncolors; ++i)
            if (s->format->palette->colors[i].a != 255)
                return true;
    }
    return SDL_HasColorKey(s) == SDL_TRUE;
}

// The byte a 16-bit texture shows for a channel: it keeps the top four bits
// and widens them back by repeating them (times 17), as SDL converts.
std::uint8_t to4Bits(std::uint8_t v) {
    // For example 171 has the top bits 10 and becomes 170, while 0 and 255 stay as they are.
    return static_cast<std::uint8_t>((v >> 4) * 17);
}

// Each channel as a 16-bit texture shows it.
void quantise(SDL_Surface* rgba) {
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        auto* row = static_cast<std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
        // Alpha is the fourth byte of each pixel and is reduced like the colours.
        for (int i = 0; i < rgba->w * 4; ++i)
            row[i] = to4Bits(row[i]);
    }
    SDL_UnlockSurface(rgba);
}

// The format a picture with or without alpha takes when made now.
Texture2D::PixelFormat formatForNew(bool applyDefaultFormat, bool alpha) {
    return applyDefaultFormat && alpha && gDefaultAlphaFormat == Texture2D::PixelFormat::RGBA4444
               ? Texture2D::PixelFormat::RGBA4444
               : Texture2D::PixelFormat::RGBA8888;
}

} // namespace

void Texture2D::setDecodeOnDemand(bool on) {
    gDecodeOnDemand = on;
}

bool Texture2D::decodeOnDemand() {
    return gDecodeOnDemand;
}

void Texture2D::setDefaultAlphaPixelFormat(PixelFormat format) {
    gDefaultAlphaFormat = format;
}

Texture2D::PixelFormat Texture2D::defaultAlphaPixelFormat() {
    return gDefaultAlphaFormat;
}

// Works on a converted copy, so the caller still owns the surface passed in.
Texture2D* Texture2D::createWithSurface(SDL_Surface* surface, const std::string& name,
                                        bool applyDefaultFormat) {
    if (!surface || surface->w <= 0 || surface->h <= 0) {
        ZX_LOGE("Texture2D: no pixels for \"%s\"", name.c_str());
        return nullptr;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) {
        ZX_LOGE("Texture2D: cannot convert \"%s\": %s", name.c_str(), SDL_GetError());
        return nullptr;
    }
    // Alpha is judged on the original surface: the converted one has an alpha channel in every
    // case and would always answer yes.
    return adopt(rgba, name, applyDefaultFormat, surfaceHasAlpha(surface));
}

// Takes the surface over. One that is already plain RGBA is kept without a copy; any other is
// converted and then freed here, also when the conversion fails.
Texture2D* Texture2D::createWithLoadedSurface(SDL_Surface* surface, const std::string& name) {
    if (surface && surface->format->format == SDL_PIXELFORMAT_RGBA32 && !SDL_MUSTLOCK(surface) &&
        surface->w > 0 && surface->h > 0)
        return adopt(surface, name, true, true);
    Texture2D* texture = createWithSurface(surface, name);
    SDL_FreeSurface(surface);
    return texture;
}

// Takes over rgba, which must be a valid RGBA32 surface: its size is read without a check.
Texture2D* Texture2D::createWithDecodedPng(SDL_Surface* rgba, const std::string& name,
                                           bool hasAlpha) {
    return adopt(rgba, name, true, hasAlpha);
}

// Quantising changes the bytes in place, so the surface must already belong to the texture.
Texture2D* Texture2D::adopt(SDL_Surface* rgba, const std::string& name, bool applyDefaultFormat,
                            bool alpha) {
    const PixelFormat format = formatForNew(applyDefaultFormat, alpha);
    if (format == PixelFormat::RGBA4444)
        quantise(rgba);
    return autoreleased(new Texture2D(rgba, name, format, alpha));
}

// The string holds the encoded image itself, not a path. The size comes from the caller, so the
// texture can be measured and laid out before anything is decoded.
Texture2D* Texture2D::createDeferred(std::string file, int width, int height, bool hasAlpha,
                                     const std::string& name) {
    if (file.empty() || width <= 0 || height <= 0)
        return nullptr;
    return autoreleased(new Texture2D(std::move(file), width, height, name,
                                      formatForNew(true, hasAlpha), hasAlpha));
}

Texture2D* Texture2D::createWithPixels(const std::uint8_t* rgba, int width, int height,
                                       const std::string& name) {
    if (!rgba || width <= 0 || height <= 0)
        return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        ZX_LOGE("Texture2D: cannot make %d x %d pixels: %s", width, height, SDL_GetError());
        return nullptr;
    }
    // The input rows are packed at width * 4 bytes, while the surface may pad its rows, so they
    // are copied one by one.
    for (int y = 0; y < height; ++y)
        std::memcpy(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch, rgba + y * width * 4,
                    static_cast<std::size_t>(width) * 4);
    return autoreleased(new Texture2D(s, name, PixelFormat::RGBA8888, true));
}

Texture2D* Texture2D::createBlank(int width, int height, const std::string& name) {
    // The upper limit keeps width * 4 within an int.
    if (width <= 0 || height <= 0 || width > std::numeric_limits<int>::max() / 4)
        return nullptr;
    // Zeroed memory of its own, where SDL would clear every byte at once: a
    // large picture (a page of labels) then takes memory only where
    // something is drawn into it.
    const int pitch = width * 4;
    void* memory = std::calloc(static_cast<std::size_t>(height), static_cast<std::size_t>(pitch));
    SDL_Surface* s = memory ? SDL_CreateRGBSurfaceWithFormatFrom(memory, width, height, 32, pitch,
                                                                 SDL_PIXELFORMAT_RGBA32)
                            : nullptr;
    if (!s) {
        std::free(memory);
        ZX_LOGE("Texture2D: cannot make %d x %d pixels: %s", width, height, SDL_GetError());
        return nullptr;
    }
    auto* texture = new Texture2D(s, name, PixelFormat::RGBA8888, true);
    // SDL does not free memory it was merely given, so the texture keeps it. The destructor's body
    // frees the surface first, and this member goes after it.
    texture->ownPixels_.reset(memory);
    return autoreleased(texture);
}

Texture2D* Texture2D::createRegion(Texture2D* page, int x, int y, int width, int height,
                                   const std::string& name) {
    // A region cannot serve as a page itself. The bounds subtract instead of adding, so a large x
    // cannot overflow: on a page 256 wide, a picture 64 wide may start at 192 at most.
    if (!page || page->page_ || width <= 0 || height <= 0 || x < 0 || y < 0 ||
        x > page->width_ - width || y > page->height_ - height) {
        ZX_LOGE("Texture2D: \"%s\" does not lie on its page", name.c_str());
        return nullptr;
    }
    return autoreleased(new Texture2D(page, x, y, width, height, name));
}

Texture2D::Texture2D(SDL_Surface* surface, const std::string& name, PixelFormat format,
                     bool hasAlpha)
    : surface_(surface), name_(name), format_(format), hasAlpha_(hasAlpha) {
    setSize(surface->w, surface->h);
    liveTextures().push_back(this);
}

Texture2D::Texture2D(std::string file, int width, int height, const std::string& name,
                     PixelFormat format, bool hasAlpha)
    : surface_(nullptr), encoded_(std::move(file)), name_(name), format_(format),
      hasAlpha_(hasAlpha) {
    setSize(width, height);
    liveTextures().push_back(this);
}

bool Texture2D::isDecoded() const {
    return getPage()->surface_ != nullptr;
}

// Brings the pixels up to date and returns them, decoding at the first call. A region has neither
// a surface nor encoded bytes and would get null here, so callers ask its page.
SDL_Surface* Texture2D::pixels() const {
    if (!waiting_.empty())
        paintWaiting();
    if (surface_ || encoded_.empty())
        return surface_;
    // A null result falls through to SDL_image, which loads from the same bytes.
    SDL_Surface* rgba = DecodeWholePngInBands(encoded_);
    if (!rgba) {
        SDL_RWops* rw = SDL_RWFromConstMem(encoded_.data(), static_cast<int>(encoded_.size()));
        // Kept as loaded when it is RGBA8888 already (no copy of a whole page).
        rgba = rw ? IMG_Load_RW(rw, 1) : nullptr;
    }
    // The rest of the class reads four bytes per pixel straight from the surface, so other layouts
    // and surfaces that need locking are converted.
    if (rgba && (rgba->format->format != SDL_PIXELFORMAT_RGBA32 || SDL_MUSTLOCK(rgba))) {
        SDL_Surface* loaded = rgba;
        rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
    }
    // Bounds are checked against the size announced at creation. A picture of another size would
    // break them, so a blank one of the announced size takes its place.
    if (!rgba || rgba->w != width_ || rgba->h != height_) {
        ZX_LOGE("Texture2D: \"%s\" does not decode as its header says (%s); shown transparent",
                name_.c_str(), rgba ? "another size" : IMG_GetError());
        SDL_FreeSurface(rgba);
        rgba = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32);
    } else if (format_ == PixelFormat::RGBA4444) {
        quantise(rgba);
    }
    surface_ = rgba;
    // Swapping with an empty string releases the memory, which clear() could keep. Being empty
    // also tells later calls that there is nothing left to decode.
    std::string().swap(encoded_);
    // The full picture now covers whatever the parts held.
    dropParts();
    return surface_;
}

void Texture2D::paintLater(std::unique_ptr<Painter> painter) {
    if (!painter)
        return;
    // A picture joins its page's list once; a second painter given before the painting replaces
    // the first.
    if (!painter_)
        getPage()->waiting_.push_back(this);
    painter_ = std::move(painter);
}

void Texture2D::paintWaiting() const {
    // Painting reads and edits these pixels: the list is taken first.
    std::vector<Texture2D*> waiting;
    waiting.swap(waiting_);
    // The painter is moved out before it runs, so a picture that calls paintLater() while being
    // painted finds painter_ empty and is queued again.
    for (Texture2D* picture : waiting)
        if (std::unique_ptr<Painter> painter = std::move(picture->painter_))
            painter->paint(*picture);
}

// Decodes just the given rectangles of a page that is still encoded, so that drawing a few
// pictures need not decode the whole. Does nothing for a region or a page already decoded.
void Texture2D::decodeParts(std::vector<SDL_Rect> rects) const {
    if (page_ || surface_ || encoded_.empty())
        return;
    SDL_Rect where;
    // Rectangles that lie within a part decoded earlier need no work; the value left in where is
    // not used.
    rects.erase(std::remove_if(rects.begin(), rects.end(),
                               [&](const SDL_Rect& r) { return partHolding(r, where); }),
                rects.end());
    // Overlapping rectangles are decoded as the one around them when that
    // is no larger than the two (the same picture drawn twice, pieces of one
    // quad); neighbours on the page, whose borders overlap, stay apart.
    const auto area = [](const SDL_Rect& r) { return static_cast<long>(r.w) * r.h; };
    // Starts over after each merge, since the grown rectangle may now meet one it missed before.
    // Each merge removes an entry, so the loop ends.
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < rects.size() && !merged; ++i)
            for (std::size_t j = i + 1; j < rects.size(); ++j) {
                SDL_Rect around;
                SDL_UnionRect(&rects[i], &rects[j], &around);
                // Two 10 x 10 squares 5 apart in x fit in 15 x 10 = 150, less than their 200, and
                // merge. Shifted by 9 both ways they need 19 x 19 = 361 and stay apart.
                if (SDL_HasIntersection(&rects[i], &rects[j]) &&
                    area(around) <= area(rects[i]) + area(rects[j])) {
                    rects[i] = around;
                    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
                    merged = true;
                    break;
                }
            }
    }
    if (rects.empty())
        return;
    const std::vector<SDL_Surface*> decoded = DecodePngRects(encoded_, rects);
    for (std::size_t i = 0; i < decoded.size(); ++i) {
        if (format_ == PixelFormat::RGBA4444)
            quantise(decoded[i]);
        // The part takes over the decoded surface, and dropParts() frees it.
        parts_.push_back({rects[i].x, rects[i].y, rects[i].w, rects[i].h, decoded[i]});
    }
}

// The rectangle must lie wholly inside one part; spanning two does not count. The argument where
// is written only when a part is found.
const SDL_Surface* Texture2D::partHolding(const SDL_Rect& rect, SDL_Rect& where) const {
    for (const Part& p : parts_)
        if (rect.x >= p.x && rect.y >= p.y && rect.x + rect.w <= p.x + p.width &&
            rect.y + rect.h <= p.y + p.height) {
            where = {p.x, p.y, p.width, p.height};
            return p.pixels;
        }
    return nullptr;
}

void Texture2D::dropParts() const {
    for (const Part& part : parts_)
        SDL_FreeSurface(part.pixels);
    parts_.clear();
}

// Borrows the page's format and alpha flag and has no surface of its own. It stays out of
// liveTextures(), and so the destructor returns early for it.
Texture2D::Texture2D(Texture2D* page, int x, int y, int width, int height, const std::string& name)
    : surface_(nullptr), name_(name), format_(page->format_), hasAlpha_(page->hasAlpha_),
      page_(page), pageX_(x), pageY_(y) {
    setSize(width, height);
}

void Texture2D::setSize(int width, int height) {
    width_ = width;
    height_ = height;
    scale_ = Director::getInstance()->getContentScaleFactor();
    // Written as a negation so that NaN is caught along with zero and negative values. With scale
    // 2, 200 pixels measure 100 points.
    if (!(scale_ > 0))
        scale_ = 1;
    contentSize_ = {width_ / scale_, height_ / scale_};
}

Texture2D::~Texture2D() {
    if (page_) {
        // The page's list holds plain pointers, so a picture that dies unpainted must leave it.
        if (painter_)
            std::erase(page_->waiting_, this);
        if (Space* space = page_->space_.get()) {
            // What no picture shows stays transparent, so that the next
            // pictures placed here start from nothing. (Its own pixels only:
            // the other pictures of the page may still wait for theirs.)
            const int b = space->getBorder();
            // A picture never edited has written nothing to clear. The surface is read directly,
            // because pixels() would run the painters still waiting.
            if (SDL_Surface* s = page_->surface_; s && edited_) {
                // The border is cleared too, since repeatEdges() may have filled it: a picture 20
                // wide with a border of 1 clears 22 * 4 = 88 bytes in each row. Marking the area
                // carries the clearing to the GPU copies.
                page_->touch(pageX_ - b, pageY_ - b, width_ + 2 * b, height_ + 2 * b);
                for (int y = pageY_ - b; y < pageY_ + height_ + b; ++y)
                    std::memset(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch +
                                    (pageX_ - b) * 4,
                                0, static_cast<std::size_t>(width_ + 2 * b) * 4);
            }
            // The space is given back last, once its old pixels are gone.
            space->release(pageX_, pageY_, width_, height_);
        }
        return;
    }
    auto& live = liveTextures();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    // An entry without a texture records a failed upload.
    for (const GpuCopy& copy : copies_)
        if (copy.texture)
            SDL_DestroyTexture(copy.texture);
    SDL_FreeSurface(surface_);
    dropParts();
}

Color4B Texture2D::pixelAt(int x, int y) const {
    // Checked against the picture's own size, so a region never reads its neighbours on the page.
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return {0, 0, 0, 0};
    const Texture2D* page = getPage();
    const SDL_Surface* s = page->pixels();
    const auto* p =
        static_cast<const std::uint8_t*>(s->pixels) + (pageY_ + y) * s->pitch + (pageX_ + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

void Texture2D::setSpace(std::unique_ptr<Space> space) {
    space_ = std::move(space);
}

// Returns the picture's first pixel; step down by getPitch(), because a region's rows are as far
// apart as the page's. The area is marked changed before the caller writes, so writing must be
// finished before the next textureFor(), and a later edit needs a new call.
std::uint8_t* Texture2D::editPixels() {
    edited_ = true;
    Texture2D* page = getPage();
    page->touch(pageX_, pageY_, width_, height_);
    SDL_Surface* s = page->pixels();
    return static_cast<std::uint8_t*>(s->pixels) + pageY_ * s->pitch + pageX_ * 4;
}

// Copies the outermost pixels into the border around a region. GPU copies are scaled with linear
// filtering, which would otherwise mix in what lies next to the picture. Call it after the
// picture's pixels are written.
void Texture2D::repeatEdges() {
    if (!page_ || !page_->space_)
        return;
    const int b = page_->space_->getBorder();
    if (b <= 0)
        return;
    edited_ = true;
    SDL_Surface* s = page_->pixels();
    auto at = [s](int x, int y) {
        return static_cast<std::uint8_t*>(s->pixels) + y * s->pitch + x * 4;
    };
    page_->touch(pageX_ - b, pageY_ - b, width_ + 2 * b, height_ + 2 * b);
    const int right = pageX_ + width_ - 1, bottom = pageY_ + height_ - 1;
    // The side columns come first: the rows copied below then include them, and the corners are
    // filled as well.
    for (int y = pageY_; y <= bottom; ++y)
        for (int k = 1; k <= b; ++k) {
            std::memcpy(at(pageX_ - k, y), at(pageX_, y), 4);
            std::memcpy(at(right + k, y), at(right, y), 4);
        }
    const std::size_t row = static_cast<std::size_t>(width_ + 2 * b) * 4;
    for (int k = 1; k <= b; ++k) {
        std::memcpy(at(pageX_ - b, pageY_ - k), at(pageX_ - b, pageY_), row);
        std::memcpy(at(pageX_ - b, bottom + k), at(pageX_ - b, bottom), row);
    }
}

int Texture2D::getPitch() const {
    return getPage()->pixels()->pitch;
}

// Call it for each change of the pixels. Decoded parts and summaries describe the old bytes and
// are dropped; each GPU copy remembers what it has to fetch.
void Texture2D::touch(int x, int y, int width, int height) {
    dropParts();
    summaries_.clear();
    for (GpuCopy& copy : copies_) {
        // An empty range in x means that nothing is stale, so the new rectangle is taken as it is.
        // Otherwise the two are joined into one box: 0..10 by 0..10 with 20..30 by 5..15 gives
        // 0..30 by 0..15.
        if (copy.staleX0 >= copy.staleX1) {
            copy.staleX0 = x;
            copy.staleY0 = y;
            copy.staleX1 = x + width;
            copy.staleY1 = y + height;
        } else {
            copy.staleX0 = std::min(copy.staleX0, x);
            copy.staleY0 = std::min(copy.staleY0, y);
            copy.staleX1 = std::max(copy.staleX1, x + width);
            copy.staleY1 = std::max(copy.staleY1, y + height);
        }
    }
}

// Tells whether the texels in a rectangle are all opaque, all transparent or all the same, and
// remembers the answer until the next touch(). A region or a rectangle beyond the edges gets the
// default summary, which is not stored.
Texture2D::TexelSummary Texture2D::summarise(const SDL_Rect& rect) const {
    TexelSummary summary;
    if (page_ || rect.x < 0 || rect.y < 0 || rect.w <= 0 || rect.h <= 0 ||
        rect.x + rect.w > width_ || rect.y + rect.h > height_)
        return summary;
    const auto field = [](int v) { return static_cast<std::uint64_t>(v) & 0xffff; };
    // The four numbers take 16 bits each, x lowest: x = 1 and y = 2 give 0x20001 in the lower
    // half.
    const std::uint64_t key =
        field(rect.x) | field(rect.y) << 16 | field(rect.w) << 32 | field(rect.h) << 48;
    if (const auto found = summaries_.find(key); found != summaries_.end())
        return found->second;
    const SDL_Surface* s = pixels();
    const auto* first =
        static_cast<const std::uint8_t*>(s->pixels) + rect.y * s->pitch + rect.x * 4;
    // All three start true and one texel can disprove each; once all are false, the remaining rows
    // are skipped. The colour is the first texel's, which speaks for the whole rectangle only when
    // uniform is true.
    summary.opaque = summary.transparent = summary.uniform = true;
    summary.colour = {first[0], first[1], first[2], first[3]};
    for (int y = 0; y < rect.h && (summary.opaque || summary.transparent || summary.uniform); ++y) {
        const std::uint8_t* p = first + y * s->pitch;
        for (int x = 0; x < rect.w; ++x, p += 4) {
            summary.opaque = summary.opaque && p[3] == 255;
            summary.transparent = summary.transparent && p[3] == 0;
            summary.uniform = summary.uniform && std::memcmp(p, first, 4) == 0;
        }
    }
    summaries_.emplace(key, summary);
    return summary;
}

void Texture2D::upload(GpuCopy& copy) const {
    const SDL_Rect rect{copy.staleX0, copy.staleY0, copy.staleX1 - copy.staleX0,
                        copy.staleY1 - copy.staleY0};
    // Marked as up to date before the checks below, so a copy without a texture does not stay
    // stale.
    copy.staleX0 = copy.staleX1 = 0;
    if (!copy.texture || rect.w <= 0 || rect.h <= 0)
        return;
    const SDL_Surface* s = this->pixels();
    const auto* pixels =
        static_cast<const std::uint8_t*>(s->pixels) + rect.y * s->pitch + rect.x * 4;
    Uint32 format = 0;
    SDL_QueryTexture(copy.texture, &format, nullptr, nullptr, nullptr);
    if (format == SDL_PIXELFORMAT_RGBA32) {
        SDL_UpdateTexture(copy.texture, &rect, pixels, s->pitch);
        return;
    }
    // The renderer chose its own layout when the copy was made.
    static std::vector<std::uint8_t> converted;
    const int pitch = rect.w * SDL_BYTESPERPIXEL(format);
    converted.resize(static_cast<std::size_t>(pitch) * static_cast<std::size_t>(rect.h));
    if (SDL_ConvertPixels(rect.w, rect.h, SDL_PIXELFORMAT_RGBA32, pixels, s->pitch, format,
                          converted.data(), pitch) == 0)
        SDL_UpdateTexture(copy.texture, &rect, converted.data(), pitch);
}

// Returns null if the upload failed. For a region this is the whole page's texture, so the caller
// must add the region's place on the page. Renderers are told apart by serial, as a later one
// could get the same address.
SDL_Texture* Texture2D::textureFor(SDL_Renderer* renderer, unsigned serial) {
    if (page_)
        return page_->textureFor(renderer, serial);
    // Pictures painted now mark what the GPU copy has not taken yet.
    if (!waiting_.empty())
        paintWaiting();
    for (GpuCopy& copy : copies_) {
        if (copy.serial != serial)
            continue;
        if (copy.staleX0 < copy.staleX1)
            upload(copy);
        return copy.texture;
    }
    // A new copy takes the current pixels in full, so its stale rectangle starts empty.
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, pixels());
    if (!t) {
        ZX_LOGE("Texture2D: cannot upload \"%s\": %s", name_.c_str(), SDL_GetError());
        // Remember the failure so that it is not retried (and logged) every frame.
    }
    if (t)
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    copies_.push_back({serial, t, 0, 0, 0, 0});
    return t;
}

// Must run while the SDL renderer still exists: destroying it frees its textures, and destroying
// them again here would be invalid.
void Texture2D::forgetRenderer(unsigned serial) {
    for (Texture2D* texture : liveTextures()) {
        auto& copies = texture->copies_;
        for (auto it = copies.begin(); it != copies.end();) {
            if (it->serial == serial) {
                if (it->texture)
                    SDL_DestroyTexture(it->texture);
                // Erasing returns the next entry, so the iterator advances by hand only in the
                // other branch.
                it = copies.erase(it);
            } else {
                ++it;
            }
        }
    }
}

} // namespace zx
