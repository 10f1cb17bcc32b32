#pragma once

#include <cstdlib>
#include <string>

#include <SDL.h>

#include <benchmark/benchmark.h>

namespace zx::bench {

// The accelerated renderer without a display: a hidden OpenGL window whose
// renderer draws into a target texture of the full size (as the window's
// screenshots are), whatever the offscreen window's drawable turns out to be.
class OffscreenGl final {
public:
    OffscreenGl(const char* title, int width, int height) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error_ = SDL_GetError();
            return;
        }
        window_ =
            SDL_CreateWindow(title, 0, 0, width, height, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
        renderer_ = window_
                        ? SDL_CreateRenderer(window_, -1,
                                             SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE)
                        : nullptr;
        if (!renderer_) {
            error_ = SDL_GetError();
            return;
        }
        target_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET,
                                    width, height);
        SDL_SetRenderTarget(renderer_, target_);
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(renderer_, &info);
        name_ = info.name ? info.name : "?";
    }
    ~OffscreenGl() {
        if (target_)
            SDL_DestroyTexture(target_);
        if (renderer_)
            SDL_DestroyRenderer(renderer_);
        if (window_)
            SDL_DestroyWindow(window_);
    }
    OffscreenGl(const OffscreenGl&) = delete;
    OffscreenGl& operator=(const OffscreenGl&) = delete;

    // Null when no accelerated renderer could be made; error() says why.
    SDL_Renderer* renderer() const { return renderer_; }
    const std::string& error() const { return error_; }
    // The driver's name ("opengl", ...), for the benchmark's label.
    const std::string& name() const { return name_; }

private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* target_ = nullptr;
    std::string error_;
    std::string name_;
};

// A bench program's main(): a hidden window needs no display, and no sound
// is made.
inline int runBenchmarks(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace zx::bench
