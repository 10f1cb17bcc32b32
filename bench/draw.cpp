// Drawing cost of a busy screen: 2,000 tinted, faded 80 x 120-pixel sprites a
// frame at the game's window size (640 x 1068), through an accelerated SDL
// renderer on a hidden offscreen window (OpenGL, llvmpipe here) and through
// the software renderer on a surface. Reports milliseconds per frame; each
// frame ends by reading a pixel back so that the GPU's work is counted.
#include <cstdlib>
#include <memory>
#include <vector>

#include <SDL.h>

#include <benchmark/benchmark.h>

#include "bench/Offscreen.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/display/SdlRenderer.h"
#include "engine/display/Sprite.h"
#include "engine/display/SurfaceRenderer.h"
#include "engine/display/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace {

using namespace zx;

constexpr int kWidth = 640, kHeight = 1068;

// A scene of `count` sprites of one 80 x 120-pixel picture with soft edges,
// each tinted and faded differently.
RefPtr<Scene> busyScene(int count) {
    Director* director = Director::getInstance();
    director->reset();
    director->setContentScaleFactor(2);
    std::vector<std::uint8_t> pixels(80 * 120 * 4);
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 80; ++x) {
            std::uint8_t* p = &pixels[static_cast<std::size_t>((y * 80 + x) * 4)];
            p[0] = static_cast<std::uint8_t>(x * 3);
            p[1] = static_cast<std::uint8_t>(y * 2);
            p[2] = 200;
            p[3] = (x < 4 || y < 4 || x > 75 || y > 115) ? 0 : 255;
        }
    Texture2D* texture = Texture2D::createWithPixels(pixels.data(), 80, 120, "bench");
    RefPtr<Scene> scene = Scene::create();
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    for (int i = 0; i < count; ++i) {
        Sprite* s = Sprite::createWithTexture(texture);
        s->setPosition(static_cast<float>(next() % 320), static_cast<float>(next() % 534));
        s->setColor({static_cast<std::uint8_t>(128 + next() % 128),
                     static_cast<std::uint8_t>(128 + next() % 128),
                     static_cast<std::uint8_t>(128 + next() % 128)});
        s->setOpacity(static_cast<std::uint8_t>(96 + next() % 160));
        scene->addChild(s);
    }
    AutoreleasePool::instance().drain();
    return scene;
}

void drawFrames(benchmark::State& state, SdlRenderer& renderer, Scene* scene) {
    std::uint32_t pixel = 0;
    const SDL_Rect one{0, 0, 1, 1};
    for (auto _ : state) {
        renderer.beginFrame();
        scene->visit(renderer, AffineTransform::identity());
        renderer.flush();
        SDL_RenderReadPixels(renderer.getSdlRenderer(), &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
        benchmark::DoNotOptimize(pixel);
    }
    state.counters["quads"] = renderer.getQuadCount();
    state.counters["calls"] = renderer.getDrawCallCount();
}

void BM_DrawSpritesSoftware(benchmark::State& state) {
    RefPtr<Scene> scene = busyScene(static_cast<int>(state.range(0)));
    auto renderer = SurfaceRenderer::create(kWidth, kHeight);
    if (!renderer) {
        state.SkipWithError("no software renderer");
        return;
    }
    drawFrames(state, *renderer, scene.get());
    state.SetLabel("software");
}

void BM_DrawSpritesAccelerated(benchmark::State& state) {
    RefPtr<Scene> scene = busyScene(static_cast<int>(state.range(0)));
    bench::OffscreenGl gl("bench", kWidth, kHeight);
    if (!gl.renderer()) {
        state.SkipWithError(gl.error().c_str());
        return;
    }
    {
        SdlRenderer renderer(gl.renderer(), false);
        drawFrames(state, renderer, scene.get());
    }
    state.SetLabel(gl.name());
}

BENCHMARK(BM_DrawSpritesAccelerated)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DrawSpritesSoftware)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    return zx::bench::runBenchmarks(argc, argv);
}
