#pragma once

#include <cstdint>

#include "engine/base/Types.h"

namespace zx {

class Texture2D;

// How a quad's colour combines with what is already drawn. Normal is
// non-premultiplied alpha blending; Additive adds the colour weighted by its
// alpha (glows, sparks: particle files with destination blend ONE).
enum class BlendMode { Normal, Additive };

// One corner of a quad: a point in design space (origin bottom left), a
// texture coordinate (0..1, origin at the top left of the picture) and the
// colour that modulates the texture there.
struct QuadVertex {
    Point position;
    float u = 0, v = 0;
    Color4B color;
};

// Corners in the order bottom left, bottom right, top right, top left.
struct Quad {
    QuadVertex corners[4];
};

// What nodes draw through. Node::visit walks the tree with a node-to-design
// transform; draw() implementations turn their pictures into quads and hand
// them here. A renderer maps the design area onto its target by exact fit:
// each axis is stretched on its own, so the 320 x 534 design area fills any
// target size.
//
// Implementations: SdlRenderer (an SDL_Renderer: the window, or a software
// renderer on a surface through SurfaceRenderer for reproducible pictures) and
// HeadlessRenderer (draws nothing). A renderer is used from the main thread
// only.
class Renderer {
public:
    virtual ~Renderer() = default;

    // A frame: beginFrame clears the target and resets the clip stack;
    // endFrame flushes what is queued (and presents, for a window).
    virtual void beginFrame() = 0;
    virtual void endFrame() = 0;

    // A quad of the texture (null: a plain colour fill) in design space.
    virtual void drawQuad(Texture2D* texture, const Quad& quad, BlendMode blend) = 0;

    // Clipping: drawing is limited to the intersection of every pushed
    // rectangle (design space, axis aligned). Pops match pushes; an unmatched
    // pop is ignored.
    virtual void pushClip(const Rect& designRect) = 0;
    virtual void popClip() = 0;

    // The design area mapped onto the target (320 x 534 unless set).
    void setDesignSize(const Size& size);
    const Size& getDesignSize() const { return designSize_; }
    // The target's size in pixels (0 x 0 when nothing is drawn).
    virtual Size getTargetPixelSize() const = 0;
    // Design units to target pixels (origin top left), by exact fit.
    Point designToPixel(const Point& designPoint) const;
    Rect designRectToPixels(const Rect& designRect) const;

    // Helpers that build quads for the nodes' draw().
    //
    // The texture's sourcePixels (origin top left, in texture pixels) drawn
    // over destination (node space) under nodeToWorld, modulated by colour;
    // flips mirror the picture inside the destination.
    void drawTexture(Texture2D* texture, const Rect& sourcePixels, const Rect& destination,
                     const AffineTransform& nodeToWorld, Color4B color, bool flipX = false,
                     bool flipY = false, BlendMode blend = BlendMode::Normal);
    // A plain colour rectangle (node space) under nodeToWorld.
    void fillRect(const Rect& rect, const AffineTransform& nodeToWorld, Color4B color,
                  BlendMode blend = BlendMode::Normal);

    // Since the frame began: quads drawn, and the draw calls they take.
    // Consecutive quads go to the GPU in one call while they keep their
    // texture page (every region of an atlas page counts as the page) and
    // blend mode and no clip changes between them.
    unsigned getQuadCount() const { return quads_; }
    unsigned getDrawCallCount() const { return drawCalls_; }

    // A renderer that only counts what it is asked to draw (and puts no
    // pixels anywhere) reads neither corners nor colours: nodes may skip
    // working them out and count their pictures with countTexture, which
    // counts what drawTexture would.
    bool countsOnly() const { return countsOnly_; }
    void countTexture(const Texture2D* texture, std::uint8_t alpha, BlendMode blend);
    // A renderer asked for nothing at all (nobody reads its counts): a frame
    // is the walk alone, which still sorts children and closes the places of
    // removed ones, and no node draws.
    bool walksOnly() const { return walksOnly_; }

protected:
    Renderer() = default;
    // A renderer that only counts is handed no quads: the helpers count for
    // it without building their corners.
    explicit Renderer(bool countsOnly) : countsOnly_(countsOnly) {}

    // Counts a quad; true when it starts a new call (what was queued before
    // it goes to the GPU first).
    bool countQuad(const Texture2D* texture, BlendMode blend);
    // The next quad starts a new call (a clip changed, or the batch was sent).
    void breakBatch() { batchOpen_ = false; }
    // A new frame.
    void resetCounts();
    void setWalksOnly(bool on) { walksOnly_ = on; }

private:
    const bool countsOnly_ = false;
    bool walksOnly_ = false;
    Size designSize_{320, 534};
    unsigned quads_ = 0;
    unsigned drawCalls_ = 0;
    bool batchOpen_ = false;
    const Texture2D* batchPage_ = nullptr;
    BlendMode batchBlend_ = BlendMode::Normal;
};

} // namespace zx
