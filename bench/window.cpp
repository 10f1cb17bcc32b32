// The game in a real window on the heaviest field (see PlayField.h): the
// desktop runner's window and accelerated renderer, every frame drawn and
// presented, for one minute of game time after the ramp. Needs a display
// (scripts/bench starts a virtual X server for it). Reports the process's
// peak resident memory, and ms per frame (step and draw together, no vsync).
#include <chrono>
#include <cstdlib>
#include <vector>

#include <SDL.h>
#include <sys/resource.h>

#include <benchmark/benchmark.h>

#include "bench/PlayField.h"
#include "engine/sdl/SdlRunner.h"

namespace {

using namespace zx;
using bench::PlayField;

void BM_WindowHeaviestField(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no display");
        return;
    }
    SdlRunner::Options options;
    options.title = "Zumbrelix bench";
    options.scale = 2;
    options.vsync = false;
    SdlRunner runner(options);
    if (!runner.open()) {
        state.SkipWithError("no window");
        return;
    }
    std::vector<double> times;
    int nodes = 0;
    {
        PlayField field(PlayField::Kind::Heaviest);
        field.StartMeasuring();
        for (auto _ : state) {
            SDL_Event event;
            while (SDL_PollEvent(&event)) {
            }
            const auto start = std::chrono::steady_clock::now();
            field.Step(); // the director draws and the window presents
            const double elapsed =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            state.SetIterationTime(elapsed);
            times.push_back(elapsed);
        }
        nodes = field.Nodes();
    }
    runner.close();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    state.counters["median_ms"] = bench::Percentile(times, 0.5) * 1e3;
    state.counters["p99_ms"] = bench::Percentile(times, 0.99) * 1e3;
    state.counters["nodes"] = nodes;
}
BENCHMARK(BM_WindowHeaviestField)
    ->UseManualTime()
    ->Iterations(60 * 60)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
