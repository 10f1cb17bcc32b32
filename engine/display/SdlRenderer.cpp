#include "engine/display/SdlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/base/Log.h"
#include "engine/display/SoftwareQuad.h"
#include "engine/display/Texture2D.h"

namespace zx {
namespace {

unsigned gNextSerial = 1;

SDL_BlendMode sdlBlend(BlendMode mode) {
    return mode == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

// The smallest upright rectangle around the quad, in design units.
Rect DesignBounds(const Quad& quad) {
    float x0 = quad.corners[0].position.x, x1 = x0;
    float y0 = quad.corners[0].position.y, y1 = y0;
    for (const QuadVertex& c : quad.corners) {
        x0 = std::min(x0, c.position.x);
        x1 = std::max(x1, c.position.x);
        y0 = std::min(y0, c.position.y);
        y1 = std::max(y1, c.position.y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

// The longest side, in target pixels, of a piece of a big quad for the
// software rasteriser: its area times a coordinate on a page up to 4096
// pixels wide stays well inside 32 bits.
constexpr float kLongestPiece = 128;
constexpr int kMostPiecesPerSide = 32;

int PiecesPerSide(const Quad& quad, const Rect& bounds, float sx, float sy) {
    // An upright quad of one colour is copied as a rectangle, not rasterised.
    const QuadVertex* c = quad.corners;
    const bool upright = c[0].position.y == c[1].position.y && c[3].position.y == c[2].position.y &&
                         c[0].position.x == c[3].position.x && c[1].position.x == c[2].position.x;
    const auto same = [](Color4B a, Color4B b) {
        return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
    };
    if (upright && same(c[0].color, c[1].color) && same(c[0].color, c[2].color) &&
        same(c[0].color, c[3].color))
        return 1;
    const float longest = std::max(bounds.size.width * sx, bounds.size.height * sy);
    return std::clamp(static_cast<int>(std::ceil(longest / kLongestPiece)), 1, kMostPiecesPerSide);
}

std::uint8_t Mix(std::uint8_t a, std::uint8_t b, float t) {
    return static_cast<std::uint8_t>(std::lround(a + (b - a) * t));
}

QuadVertex Mix(const QuadVertex& a, const QuadVertex& b, float t) {
    QuadVertex v;
    v.position = {a.position.x + (b.position.x - a.position.x) * t,
                  a.position.y + (b.position.y - a.position.y) * t};
    v.u = a.u + (b.u - a.u) * t;
    v.v = a.v + (b.v - a.v) * t;
    v.color = Color4B(Mix(a.color.r, b.color.r, t), Mix(a.color.g, b.color.g, t),
                      Mix(a.color.b, b.color.b, t), Mix(a.color.a, b.color.a, t));
    return v;
}

// The point of the quad at (fx, fy) of the way from its bottom-left corner
// along its bottom and left edges.
QuadVertex Inside(const Quad& quad, float fx, float fy) {
    return Mix(Mix(quad.corners[0], quad.corners[1], fx), Mix(quad.corners[3], quad.corners[2], fx),
               fy);
}

// The texels of a page that linear filtering may read for the quad (the
// texels around each pixel centre's coordinate), with one to spare; empty
// when the coordinates are not finite.
SDL_Rect TexelsFiltered(const SDL_Vertex corners[4], int pageWidth, int pageHeight) {
    float u0 = corners[0].tex_coord.x, u1 = u0, v0 = corners[0].tex_coord.y, v1 = v0;
    for (int i = 1; i < 4; ++i) {
        u0 = std::min(u0, corners[i].tex_coord.x);
        u1 = std::max(u1, corners[i].tex_coord.x);
        v0 = std::min(v0, corners[i].tex_coord.y);
        v1 = std::max(v1, corners[i].tex_coord.y);
    }
    if (!std::isfinite(u0) || !std::isfinite(u1) || !std::isfinite(v0) || !std::isfinite(v1))
        return {0, 0, 0, 0};
    const auto texel = [](float t, int size, float round(float), int spare) {
        const float at = round(std::clamp(t, -1.0f, 2.0f) * static_cast<float>(size)) + spare;
        return std::clamp(static_cast<int>(at), 0, size);
    };
    const int x0 = texel(u0, pageWidth, std::floor, -1), x1 = texel(u1, pageWidth, std::ceil, 1);
    const int y0 = texel(v0, pageHeight, std::floor, -1), y1 = texel(v1, pageHeight, std::ceil, 1);
    return {x0, y0, x1 - x0, y1 - y0};
}

// The channel a texel of value t shows modulated by a vertex colour of value
// c, when that does not depend on how the GPU rounds the product; -1 when it
// may.
int ExactProduct(std::uint8_t t, std::uint8_t c) {
    if (t == 0 || c == 0)
        return 0;
    if (t == 255)
        return c;
    if (c == 255)
        return t;
    return -1;
}

bool SameColour(const SDL_Color& a, const SDL_Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

} // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, bool presentOnEnd, bool ownsRenderer)
    : renderer_(renderer), presentOnEnd_(presentOnEnd), ownsRenderer_(ownsRenderer),
      serial_(gNextSerial++) {
    SDL_RendererInfo info;
    software_ = renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 &&
                (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    vertices_.reserve(4 * 512);
    indices_.reserve(6 * 512);
    refreshTargetSize();
}

SdlRenderer::~SdlRenderer() {
    destroyRenderer();
}

void SdlRenderer::destroyRenderer() {
    if (!renderer_)
        return;
    Texture2D::forgetRenderer(serial_);
    if (ownsRenderer_)
        SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
}

void SdlRenderer::refreshTargetSize() {
    int w = 0, h = 0;
    if (!renderer_) {
        targetSize_ = {};
        return;
    }
    if (SDL_Texture* target = SDL_GetRenderTarget(renderer_))
        SDL_QueryTexture(target, nullptr, nullptr, &w, &h);
    else
        SDL_GetRendererOutputSize(renderer_, &w, &h);
    targetSize_ = {static_cast<float>(w), static_cast<float>(h)};
}

Size SdlRenderer::getTargetPixelSize() const {
    return targetSize_;
}

void SdlRenderer::beginFrame() {
    vertices_.clear();
    indices_.clear();
    resetCounts();
    if (!renderer_)
        return;
    refreshTargetSize();
    clips_.clear();
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, clearColor_.r, clearColor_.g, clearColor_.b, clearColor_.a);
    SDL_RenderClear(renderer_);
}

void SdlRenderer::endFrame() {
    flush();
    if (renderer_ && presentOnEnd_)
        SDL_RenderPresent(renderer_);
}

void SdlRenderer::drawQuad(Texture2D* texture, const Quad& quad, BlendMode blend) {
    if (!renderer_)
        return;
    if (recording_) {
        recorded_.push_back({Recorded::Kind::Quad, texture, quad, blend, {}});
        return;
    }
    counted_ = false;
    const float sx = targetSize_.width / getDesignSize().width;
    const float sy = targetSize_.height / getDesignSize().height;
    // A quad that covers no pixel of the target (or of the clip) changes
    // nothing: it is left out before its picture is decoded or uploaded.
    // Enemies walk in from beyond the edges, and a scroll view's rows lie
    // mostly outside its clip.
    const Rect bounds = DesignBounds(quad);
    {
        const float left = bounds.getMinX() * sx, right = bounds.getMaxX() * sx;
        const float top = targetSize_.height - bounds.getMaxY() * sy;
        const float bottom = targetSize_.height - bounds.getMinY() * sy;
        float clipX0 = 0, clipY0 = 0, clipX1 = targetSize_.width, clipY1 = targetSize_.height;
        if (!clips_.empty()) {
            const SDL_Rect& clip = clips_.back();
            clipX0 = std::max(clipX0, static_cast<float>(clip.x));
            clipY0 = std::max(clipY0, static_cast<float>(clip.y));
            clipX1 = std::min(clipX1, static_cast<float>(clip.x + clip.w));
            clipY1 = std::min(clipY1, static_cast<float>(clip.y + clip.h));
        }
        if (right <= clipX0 || left >= clipX1 || bottom <= clipY0 || top >= clipY1)
            return;
    }
    // SDL's software rasteriser works a pixel's texture coordinate out in
    // 32 bits, from the triangle's area times the coordinate on the page: a
    // picture drawn big from a wide atlas page overflows it and shows pieces
    // of other pictures. Such a quad is drawn as a grid of smaller ones; the
    // quad is a parallelogram, so the grid's corners are exact.
    const int pieces = software_ ? PiecesPerSide(quad, bounds, sx, sy) : 1;
    if (pieces == 1) {
        drawPiece(texture, quad, sx, sy, blend);
        return;
    }
    const float step = 1.0f / static_cast<float>(pieces);
    for (int row = 0; row < pieces; ++row)
        for (int column = 0; column < pieces; ++column) {
            const float x0 = static_cast<float>(column) * step, x1 = x0 + step;
            const float y0 = static_cast<float>(row) * step, y1 = y0 + step;
            if (!drawPiece(texture,
                           {{Inside(quad, x0, y0), Inside(quad, x1, y0), Inside(quad, x1, y1),
                             Inside(quad, x0, y1)}},
                           sx, sy, blend))
                return;
        }
}

bool SdlRenderer::drawPiece(Texture2D* texture, const Quad& quad, float sx, float sy,
                            BlendMode blend) {
    SDL_Vertex corners[4];
    toVertices(quad, sx, sy, corners);
    if (texture && directTarget_) {
        if (planning_) {
            noteTexelsRead(texture, corners);
            return true;
        }
        // What SDL has queued is drawn first, to keep the drawing order.
        sendBatch();
        SDL_RenderFlush(renderer_);
        const TexelView part = decodedPart(texture, corners);
        if ((part.pixels &&
             DrawQuadAsSdl(directTarget_, directClip(), part, corners, sdlBlend(blend))) ||
            DrawQuadAsSdl(directTarget_, directClip(), WholePage(texture->pagePixels()), corners,
                          sdlBlend(blend))) {
            if (!counted_) {
                counted_ = true;
                countQuad(texture, blend);
            }
            return true;
        }
    }
    SDL_Texture* sdlTexture = nullptr;
    if (texture) {
        sdlTexture = texture->textureFor(renderer_, serial_);
        if (!sdlTexture)
            return false;
    }
    opaqueTexels_ = false;
    if (!software_ && gpuShortcuts_ && !simplify(texture, sdlTexture, corners)) {
        // Counted as every renderer counts it, but nothing is sent.
        if (!counted_) {
            counted_ = true;
            countQuad(texture, blend);
        }
        return true;
    }
    const bool opaque = gpuShortcuts_ && !software_ && blend == BlendMode::Normal &&
                        corners[0].color.a == 255 && corners[1].color.a == 255 &&
                        corners[2].color.a == 255 && corners[3].color.a == 255 &&
                        (!sdlTexture || opaqueTexels_);
    const bool newBatch = !counted_ && countQuad(texture, blend);
    counted_ = true;
    if (newBatch || sdlTexture != batchTexture_ || blend != batchBlend_) {
        sendBatch();
        batchTexture_ = sdlTexture;
        batchBlend_ = blend;
        batchOpaque_ = true;
    }
    batchOpaque_ = batchOpaque_ && opaque;
    const int base = static_cast<int>(vertices_.size());
    vertices_.insert(vertices_.end(), corners, corners + 4);
    const int order[6] = {0, 1, 2, 0, 2, 3};
    for (int i : order)
        indices_.push_back(base + i);
    return true;
}

bool SdlRenderer::simplify(Texture2D* texture, SDL_Texture*& sdlTexture, SDL_Vertex corners[4]) {
    // Drawn with no alpha, in either blend, a quad leaves every pixel as it
    // was.
    if (corners[0].color.a == 0 && corners[1].color.a == 0 && corners[2].color.a == 0 &&
        corners[3].color.a == 0)
        return false;
    if (!texture)
        return true;
    const Texture2D* page = texture->getPage();
    const Texture2D::TexelSummary summary =
        page->summarise(TexelsFiltered(corners, page->getPixelsWide(), page->getPixelsHigh()));
    if (summary.transparent)
        return false;
    opaqueTexels_ = summary.opaque;
    if (!summary.uniform || !SameColour(corners[0].color, corners[1].color) ||
        !SameColour(corners[0].color, corners[2].color) ||
        !SameColour(corners[0].color, corners[3].color))
        return true;
    const SDL_Color c = corners[0].color;
    const Color4B t = summary.colour;
    const int r = ExactProduct(t.r, c.r), g = ExactProduct(t.g, c.g);
    const int b = ExactProduct(t.b, c.b), a = ExactProduct(t.a, c.a);
    if (r < 0 || g < 0 || b < 0 || a < 0)
        return true;
    // Every pixel shows the same colour: it needs no texture look-ups.
    sdlTexture = nullptr;
    for (int i = 0; i < 4; ++i)
        corners[i].color = {static_cast<Uint8>(r), static_cast<Uint8>(g), static_cast<Uint8>(b),
                            static_cast<Uint8>(a)};
    return true;
}

void SdlRenderer::toVertices(const Quad& quad, float sx, float sy, SDL_Vertex out[4]) const {
    for (int i = 0; i < 4; ++i) {
        const QuadVertex& c = quad.corners[i];
        out[i].position = {c.position.x * sx, targetSize_.height - c.position.y * sy};
        out[i].color = {c.color.r, c.color.g, c.color.b, c.color.a};
        out[i].tex_coord = {c.u, c.v};
    }
    // SDL's software renderer redraws an upright quad of one colour as a
    // rectangle copy, which keeps flips but not a quarter turn of the picture
    // (a quad whose bottom edge stands vertical). A 1/1024 pixel nudge keeps
    // such quads on the triangle path; it rounds away when rasterised.
    if (out[0].position.x == out[1].position.x)
        out[0].position.x += 1.0f / 1024;
}

void SdlRenderer::startRecording() {
    recording_ = true;
}

void SdlRenderer::playRecording() {
    recording_ = false;
    const auto play = [this] {
        for (const Recorded& r : recorded_) {
            if (r.kind == Recorded::Kind::Quad)
                drawQuad(r.texture.get(), r.quad, r.blend);
            else if (r.kind == Recorded::Kind::PushClip)
                pushClip(r.clip);
            else
                popClip();
        }
    };
    // First only which texels of pages not decoded yet the quads read (the
    // same culling, clips and pieces as drawing), then those are decoded and
    // the quads drawn from them.
    if (directTarget_) {
        planning_ = true;
        play();
        planning_ = false;
        for (auto& [page, rects] : wanted_)
            page->decodeParts(std::move(rects));
        wanted_.clear();
    }
    play();
    recorded_.clear();
}

void SdlRenderer::noteTexelsRead(Texture2D* texture, const SDL_Vertex corners[4]) {
    const Texture2D* page = texture->getPage();
    if (page->isDecoded())
        return;
    wanted_[page].push_back(TexelsRead(corners, page->getPixelsWide(), page->getPixelsHigh()));
}

TexelView SdlRenderer::decodedPart(Texture2D* texture, const SDL_Vertex corners[4]) const {
    const Texture2D* page = texture->getPage();
    SDL_Rect where;
    const SDL_Surface* part =
        page->partHolding(TexelsRead(corners, page->getPixelsWide(), page->getPixelsHigh()), where);
    return {part, where.x, where.y, page->getPixelsWide(), page->getPixelsHigh()};
}

SDL_Rect SdlRenderer::directClip() const {
    if (clips_.empty())
        return {0, 0, static_cast<int>(targetSize_.width), static_cast<int>(targetSize_.height)};
    return clips_.back();
}

void SdlRenderer::flush() {
    sendBatch();
    breakBatch();
}

void SdlRenderer::sendBatch() {
    if (vertices_.empty() || !renderer_) {
        vertices_.clear();
        indices_.clear();
        return;
    }
    // Quads that hide what lies under them look the same blended or not;
    // unblended, the GPU neither reads nor mixes what they cover.
    const SDL_BlendMode mode = batchOpaque_ ? SDL_BLENDMODE_NONE : sdlBlend(batchBlend_);
    if (batchTexture_)
        SDL_SetTextureBlendMode(batchTexture_, mode);
    else
        SDL_SetRenderDrawBlendMode(renderer_, mode);
    if (SDL_RenderGeometry(renderer_, batchTexture_, vertices_.data(),
                           static_cast<int>(vertices_.size()), indices_.data(),
                           static_cast<int>(indices_.size())) != 0) {
        static bool logged = false;
        if (!logged) {
            logged = true;
            ZX_LOGE("SdlRenderer: drawing failed: %s", SDL_GetError());
        }
    }
    vertices_.clear();
    indices_.clear();
}

void SdlRenderer::pushClip(const Rect& designRect) {
    if (recording_) {
        recorded_.push_back({Recorded::Kind::PushClip, nullptr, {}, BlendMode::Normal, designRect});
        return;
    }
    flush();
    const Rect px = designRectToPixels(designRect);
    // Whole pixels that the rectangle covers at least half of.
    const int x0 = static_cast<int>(std::lround(px.getMinX()));
    const int y0 = static_cast<int>(std::lround(px.getMinY()));
    const int x1 = static_cast<int>(std::lround(px.getMaxX()));
    const int y1 = static_cast<int>(std::lround(px.getMaxY()));
    SDL_Rect r{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    if (!clips_.empty()) {
        SDL_Rect out;
        if (SDL_IntersectRect(&clips_.back(), &r, &out) == SDL_TRUE)
            r = out;
        else
            r = {0, 0, 0, 0};
    }
    clips_.push_back(r);
    applyClip();
}

void SdlRenderer::popClip() {
    if (recording_) {
        recorded_.push_back({Recorded::Kind::PopClip, nullptr, {}, BlendMode::Normal, {}});
        return;
    }
    if (clips_.empty())
        return;
    flush();
    clips_.pop_back();
    applyClip();
}

void SdlRenderer::applyClip() {
    if (!renderer_)
        return;
    if (clips_.empty()) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    SDL_Rect r = clips_.back();
    if (r.w <= 0 || r.h <= 0) {
        // SDL reads an empty clip rectangle as "no clipping": clip to a pixel
        // outside the target instead.
        r = {-2, -2, 1, 1};
    }
    SDL_RenderSetClipRect(renderer_, &r);
}

} // namespace zx
