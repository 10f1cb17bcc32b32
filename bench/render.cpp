// Drawing the heaviest field (see PlayField.h) at the game's window size,
// 640 x 1068, offscreen: through the accelerated renderer (OpenGL on a hidden
// offscreen window; llvmpipe on a machine without a GPU, which draws on as
// many threads as it is given) and through the software renderer. Each
// iteration steps a frame of the run (not timed) and draws it (timed): the
// scene visited, every quad sent to SDL and one pixel read back so that the
// GPU's work is counted. Reports ms per frame, draw calls, quads, and the
// cores the process may use.
//
// With ZX_RENDER_DUMP=DIR set, every 50th frame is also read back whole (not
// timed) and written to DIR as raw RGBA bytes, so that the pictures of two
// builds can be compared byte for byte.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <SDL.h>
#include <sched.h>

#include <benchmark/benchmark.h>

#include "bench/Offscreen.h"
#include "bench/PlayField.h"
#include "engine/display/SdlRenderer.h"
#include "engine/display/SurfaceRenderer.h"

namespace {

using namespace zx;
using bench::PlayField;

constexpr int kWidth = 640, kHeight = 1068;
constexpr int kFrames = 600;

int UsableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    return sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 1;
}

// Writes the whole target as raw RGBA bytes to DIR/PREFIX-FRAME.rgba.
void DumpFrame(SdlRenderer& renderer, const char* dir, const char* prefix, int frame) {
    const Size size = renderer.getTargetPixelSize();
    const int w = static_cast<int>(size.width), h = static_cast<int>(size.height);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    if (SDL_RenderReadPixels(renderer.getSdlRenderer(), nullptr, SDL_PIXELFORMAT_RGBA32,
                             pixels.data(), w * 4) != 0)
        return;
    const std::string path =
        std::string(dir) + "/" + prefix + "-" + std::to_string(frame) + ".rgba";
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(pixels.data(), 1, pixels.size(), f);
        std::fclose(f);
    }
}

void DrawFrames(benchmark::State& state, PlayField& field, SdlRenderer& renderer,
                const char* prefix) {
    Director* director = Director::getInstance();
    const char* dumpDir = std::getenv("ZX_RENDER_DUMP");
    int frame = 0;
    std::vector<double> times;
    times.reserve(kFrames);
    std::uint32_t pixel = 0;
    const SDL_Rect one{0, 0, 1, 1};
    for (auto _ : state) {
        director->setRenderer(nullptr);
        field.Step();
        director->setRenderer(&renderer);
        const auto start = std::chrono::steady_clock::now();
        director->drawScene();
        SDL_RenderReadPixels(renderer.getSdlRenderer(), &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
        const double elapsed =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(pixel);
        state.SetIterationTime(elapsed);
        times.push_back(elapsed);
        if (dumpDir && frame % 50 == 0)
            DumpFrame(renderer, dumpDir, prefix, frame);
        ++frame;
    }
    director->setRenderer(nullptr);
    state.counters["median_ms"] = bench::Percentile(times, 0.5) * 1e3;
    state.counters["p99_ms"] = bench::Percentile(times, 0.99) * 1e3;
    state.counters["calls"] = renderer.getDrawCallCount();
    state.counters["quads"] = renderer.getQuadCount();
    state.counters["nodes"] = field.Nodes();
    state.counters["cores"] = UsableCores();
}

void BM_RenderHeaviestAccelerated(benchmark::State& state) {
    bench::OffscreenGl gl("render", kWidth, kHeight);
    if (!gl.renderer()) {
        state.SkipWithError(gl.error().c_str());
        return;
    }
    {
        PlayField field(PlayField::Kind::Heaviest);
        field.StartMeasuring();
        SdlRenderer renderer(gl.renderer(), false);
        DrawFrames(state, field, renderer, "accelerated");
    }
    const char* threads = std::getenv("LP_NUM_THREADS");
    state.SetLabel(gl.name() +
                   (threads ? std::string(", LP_NUM_THREADS=") + threads : std::string()));
}

void BM_RenderHeaviestSoftware(benchmark::State& state) {
    PlayField field(PlayField::Kind::Heaviest);
    field.StartMeasuring();
    auto renderer = SurfaceRenderer::create(kWidth, kHeight);
    if (!renderer) {
        state.SkipWithError("no software renderer");
        return;
    }
    DrawFrames(state, field, *renderer, "software");
    state.SetLabel("software");
}

BENCHMARK(BM_RenderHeaviestAccelerated)
    ->UseManualTime()
    ->Iterations(kFrames)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderHeaviestSoftware)
    ->UseManualTime()
    ->Iterations(kFrames)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return zx::bench::runBenchmarks(argc, argv);
}
