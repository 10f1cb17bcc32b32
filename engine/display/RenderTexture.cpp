/*
 * Draws nodes into an offscreen picture that can be saved or copied out as a surface or texture.
 * After a successful init exactly one of window_ and surface_ is set, and the other methods choose
 * their path by it: the window's renderer turned for a while onto target_, or a software renderer
 * of its own. The window path borrows a shared renderer, so begin must be paired with end, which
 * gives the previous render target back. renderNode opens and closes the drawing itself unless the
 * caller has already begun.
 */
#include "engine/display/RenderTexture.h"

#include <cmath>

#include <SDL.h>

#include "engine/base/Log.h"
#include "engine/display/SurfaceRenderer.h"
#include "engine/display/Texture2D.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace zx {

RenderTexture* RenderTexture::create(float widthPoints, float heightPoints) {
    float scale = Director::getInstance()->getContentScaleFactor();
    // Written as a negation so that a NaN scale also falls back to 1.
    if (!(scale > 0))
        scale = 1;
    // Rounded to the nearest pixel: 320 x 534 points at scale 2 make 640 x 1068, while 0.2 points
    // at scale 1 round to 0 and are refused below.
    const int w = static_cast<int>(std::lround(widthPoints * scale));
    const int h = static_cast<int>(std::lround(heightPoints * scale));
    if (w <= 0 || h <= 0) {
        ZX_LOGE("RenderTexture: bad size %g x %g points", widthPoints, heightPoints);
        return nullptr;
    }
    RefPtr<RenderTexture> rt = new RenderTexture(w, h);
    if (!rt->init())
        return nullptr;
    return autoreleased(rt.get());
}

RenderTexture::RenderTexture(int width, int height) : width_(width), height_(height) {}

RenderTexture::~RenderTexture() {
    // Ending first puts the window's previous target back before the texture it was drawing to is
    // destroyed.
    if (drawing_)
        end();
    if (target_)
        SDL_DestroyTexture(target_);
}

bool RenderTexture::init() {
    auto* sdl = dynamic_cast<SdlRenderer*>(Director::getInstance()->getRenderer());
    // A SurfaceRenderer also passes the cast to SdlRenderer, so it is ruled out by name to keep
    // headless drawing on the software path.
    if (sdl && sdl->getSdlRenderer() && !dynamic_cast<SurfaceRenderer*>(sdl) &&
        SDL_RenderTargetSupported(sdl->getSdlRenderer())) {
        target_ = SDL_CreateTexture(sdl->getSdlRenderer(), SDL_PIXELFORMAT_RGBA32,
                                    SDL_TEXTUREACCESS_TARGET, width_, height_);
        if (target_) {
            // Set only once the texture exists: after a failed creation window_ stays null, and
            // the software path below is taken.
            window_ = sdl;
            return true;
        }
        ZX_LOGW("RenderTexture: no target texture (%s); drawing in software", SDL_GetError());
    }
    surface_ = SurfaceRenderer::create(width_, height_);
    return surface_ != nullptr;
}

Renderer& RenderTexture::getRenderer() {
    if (window_)
        return *window_;
    return *surface_;
}

void RenderTexture::begin() {
    if (drawing_)
        return;
    drawing_ = true;
    const Size design = Director::getInstance()->getWinSize();
    if (window_) {
        // Quads still queued belong to the old target, so they are sent before the switch.
        window_->flush();
        SDL_Renderer* r = window_->getSdlRenderer();
        previousTarget_ = SDL_GetRenderTarget(r);
        SDL_SetRenderTarget(r, target_);
        window_->setDesignSize(design);
        window_->setClearColor({0, 0, 0, 0});
        // beginFrame clears at once, so the transparent colour is needed only around this call;
        // opaque black is set again afterwards for the window's own frames. It also drops the
        // clips and counts, hence the rule to begin between frames.
        window_->beginFrame();
        window_->setClearColor({0, 0, 0, 255});
    } else {
        surface_->setDesignSize(design);
        surface_->setClearColor({0, 0, 0, 0});
        surface_->beginFrame();
    }
}

void RenderTexture::end() {
    if (!drawing_)
        return;
    drawing_ = false;
    if (window_) {
        // Only a flush, since endFrame could also present the window. It must come before the
        // target changes, or the last quads would land in the previous one.
        window_->flush();
        SDL_SetRenderTarget(window_->getSdlRenderer(), previousTarget_);
        // The renderer caches its target's size, which is still this picture's until it is read
        // again.
        window_->refreshTargetSize();
    } else {
        surface_->endFrame();
    }
}

void RenderTexture::renderNode(Node* node) {
    if (!node)
        return;
    // Between a caller's begin and end, several nodes can share one picture: begin then returns
    // without clearing, and the drawing is left open.
    const bool wasDrawing = drawing_;
    begin();
    const Node* parent = node->getParent();
    // Drawn in software, the scene is kept first and drawn in one go, which
    // lets the renderer decode only what it shows of pages not decoded yet.
    if (surface_)
        surface_->startRecording();
    node->visit(getRenderer(),
                parent ? parent->nodeToWorldTransform() : AffineTransform::identity());
    if (surface_)
        surface_->playRecording();
    if (!wasDrawing)
        end();
}

void RenderTexture::renderScene() {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene) {
        // With no scene running, the pair still clears the picture to transparent, unless drawing
        // was already open.
        begin();
        end();
        return;
    }
    renderNode(scene);
}

SDL_Surface* RenderTexture::newSurface() {
    if (!window_)
        return surface_->copySurface();
    SDL_Surface* out =
        SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32);
    if (!out)
        return nullptr;
    SDL_Renderer* r = window_->getSdlRenderer();
    // Sends quads still queued, so that a copy taken between begin and end includes them.
    window_->flush();
    SDL_Texture* previous = SDL_GetRenderTarget(r);
    SDL_SetRenderTarget(r, target_);
    if (SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, out->pixels, out->pitch) != 0) {
        ZX_LOGE("RenderTexture: cannot read pixels: %s", SDL_GetError());
        SDL_FreeSurface(out);
        out = nullptr;
    }
    SDL_SetRenderTarget(r, previous);
    window_->refreshTargetSize();
    return out;
}

Texture2D* RenderTexture::newTexture(const std::string& name) {
    SDL_Surface* s = newSurface();
    Texture2D* t = s ? Texture2D::createWithSurface(s, name, false) : nullptr;
    // The surface is freed whether or not a texture was made; SDL_FreeSurface ignores null.
    SDL_FreeSurface(s);
    return t;
}

std::string RenderTexture::pathForSaving(const std::string& fileName) {
    if (!fileName.empty() && fileName[0] == '/')
        return fileName;
    return FileUtils::getInstance()->getWritablePath() + fileName;
}

bool RenderTexture::saveToFile(const std::string& fileName) {
    if (fileName.empty()) {
        ZX_LOGE("RenderTexture: no file name to save to");
        return false;
    }
    if (!window_)
        return surface_->saveToFile(pathForSaving(fileName));
    SDL_Surface* s = newSurface();
    const bool ok = savePicture(s, pathForSaving(fileName));
    SDL_FreeSurface(s);
    return ok;
}

bool RenderTexture::saveScreenshot(const std::string& fileName) {
    const Size design = Director::getInstance()->getWinSize();
    RefPtr<RenderTexture> rt = create(design.width, design.height);
    if (!rt)
        return false;
    rt->renderScene();
    return rt->saveToFile(fileName);
}

} // namespace zx
