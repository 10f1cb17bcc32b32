#pragma once

#include <memory>
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

struct SDL_Surface;
struct SDL_Texture;

namespace zx {

class Node;
class Renderer;
class SdlRenderer;
class SurfaceRenderer;
class Texture2D;

// An offscreen RGBA8888 picture that nodes are drawn into: screenshots of the
// running scene and pictures of single nodes. The size is given in points and
// made at the director's content scale factor; the design area is mapped
// onto it by exact fit. When the director draws through an SDL renderer that
// can render to textures (the window), the picture is drawn there, into a
// target texture, between frames; otherwise (headless) through the software
// renderer on a surface.
class RenderTexture final : public Ref {
public:
    // Null (and a log line) when no target can be made.
    static RenderTexture* create(float widthPoints, float heightPoints);
    ~RenderTexture() override;

    // Clears to transparent black and starts drawing; visit nodes through
    // getRenderer() between begin and end. Call between frames.
    void begin();
    void end();
    Renderer& getRenderer();
    // Draws the node where it stands on screen (its parents' transforms
    // applied), or the running scene.
    void renderNode(Node* node);
    void renderScene();

    // Writes what was drawn as PNG or JPEG, by the extension (".jpg"/".jpeg"
    // JPEG, anything else PNG), into the writable folder, or to the path
    // itself when it is absolute. False and a log line on failure.
    bool saveToFile(const std::string& fileName);
    // The full path saveToFile writes for the name.
    static std::string pathForSaving(const std::string& fileName);
    // The running scene at the design size, saved as saveToFile does (the
    // screenshot that sharing sends).
    static bool saveScreenshot(const std::string& fileName);

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    // A copy of the drawn pixels (RGBA8888); the caller frees it.
    SDL_Surface* newSurface();
    // The drawn pixels as a texture (for a sprite).
    Texture2D* newTexture(const std::string& name);

private:
    RenderTexture(int width, int height);
    bool init();

    int width_, height_;
    std::unique_ptr<SurfaceRenderer> surface_;
    SdlRenderer* window_ = nullptr;
    SDL_Texture* target_ = nullptr;
    SDL_Texture* previousTarget_ = nullptr;
    bool drawing_ = false;
};

} // namespace zx
