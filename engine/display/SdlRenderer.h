#pragma once

#include <map>
#include <vector>

#include <SDL.h>

#include "engine/base/Ref.h"
#include "engine/display/Renderer.h"
#include "engine/display/SoftwareQuad.h"

namespace zx {

// Draws through an SDL_Renderer with SDL_RenderGeometry: each quad is four
// vertices and two triangles with vertex colours (colour and opacity
// modulation), and consecutive quads of the same texture page and blend mode
// go to SDL in one call (see Renderer::getDrawCallCount). The window runner makes one over its
// SDL_Renderer; SurfaceRenderer makes one over a software renderer on a surface.
//
// The SDL_Renderer is borrowed unless ownsRenderer is set. Destroy this object
// before the SDL_Renderer: it drops the GPU copies of textures made for it.
// Do not give the SDL_Renderer a logical size: the design area is mapped onto
// its output (or its render target) by this class.
class SdlRenderer : public Renderer {
public:
    explicit SdlRenderer(SDL_Renderer* renderer, bool presentOnEnd = true,
                         bool ownsRenderer = false);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void beginFrame() override;
    void endFrame() override;
    void drawQuad(Texture2D* texture, const Quad& quad, BlendMode blend) override;
    void pushClip(const Rect& designRect) override;
    void popClip() override;
    Size getTargetPixelSize() const override;

    // Sends what is queued to SDL now (before reading pixels or switching the
    // render target).
    void flush();
    // The target size is read at each beginFrame; call this after changing
    // the render target in between.
    void refreshTargetSize();
    void setClearColor(Color4B color) { clearColor_ = color; }

    SDL_Renderer* getSdlRenderer() const { return renderer_; }

    // On a GPU (on by default): quads that hide what they cover are drawn
    // without blending, and quads whose texels are all one colour without
    // their texture, where either gives the same pixels. Off, every quad
    // goes to SDL as given.
    void setGpuShortcuts(bool on) { gpuShortcuts_ = on; }

    // Quads and clips are kept instead of drawn until playRecording(), which
    // draws them in order. Drawing straight into a surface, it first decodes
    // just the texels the quads read of pages not decoded yet (see
    // Texture2D::createDeferred and decodeParts): a picture of a whole scene
    // then never holds all its pages decoded.
    void startRecording();
    void playRecording();
    unsigned getSerial() const { return serial_; }

protected:
    // Quads that SoftwareQuad can draw exactly as SDL's software renderer
    // would are drawn straight into the renderer's target surface, from the
    // texture's own pixels: no GPU copy of the page is made for them. Null
    // (the default) sends everything to SDL.
    void drawDirectlyInto(SDL_Surface* target) { directTarget_ = target; }

    // Drops the GPU copies made for this renderer and, when owned, destroys
    // the SDL_Renderer; nothing is drawn afterwards.
    void destroyRenderer();

private:
    void applyClip();
    // Sends the queued quads in one call.
    void sendBatch();
    // Draws the quad (or a piece of one) directly, else adds its vertices
    // and triangles to the batch; false when its texture cannot be uploaded.
    bool drawPiece(Texture2D* texture, const Quad& quad, float sx, float sy, BlendMode blend);
    // For a GPU: a quad whose texels are all one colour is drawn without its
    // texture when that gives the same pixels, and opaqueTexels_ says whether
    // the texels it reads are all opaque. False when the quad changes no
    // pixel (no alpha anywhere): it need not be drawn.
    bool simplify(Texture2D* texture, SDL_Texture*& sdlTexture, SDL_Vertex corners[4]);
    void toVertices(const Quad& quad, float sx, float sy, SDL_Vertex out[4]) const;
    // The pixels SDL may draw now, in target pixels.
    SDL_Rect directClip() const;
    void noteTexelsRead(Texture2D* texture, const SDL_Vertex corners[4]);
    // The decoded part of the texture's page that holds the texels the quad
    // reads; no pixels when there is none.
    TexelView decodedPart(Texture2D* texture, const SDL_Vertex corners[4]) const;

    SDL_Renderer* renderer_;
    bool presentOnEnd_;
    bool ownsRenderer_;
    bool software_ = false; // SDL's software rasteriser draws the triangles
    unsigned serial_;
    Size targetSize_;
    Color4B clearColor_{0, 0, 0, 255};
    std::vector<SDL_Rect> clips_;

    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    SDL_Texture* batchTexture_ = nullptr;
    BlendMode batchBlend_ = BlendMode::Normal;
    bool batchOpaque_ = false; // every quad of the batch hides what it covers
    bool opaqueTexels_ = false;
    bool gpuShortcuts_ = true;
    SDL_Surface* directTarget_ = nullptr;
    bool counted_ = false; // the quad being drawn has been counted

    struct Recorded {
        enum class Kind { Quad, PushClip, PopClip } kind;
        RefPtr<Texture2D> texture;
        Quad quad;
        BlendMode blend;
        Rect clip;
    };
    std::vector<Recorded> recorded_;
    bool recording_ = false;
    bool planning_ = false; // playing only to learn which texels are read
    std::map<const Texture2D*, std::vector<SDL_Rect>> wanted_;
};

} // namespace zx
