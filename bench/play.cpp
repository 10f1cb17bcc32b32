// The play scene's frame step on the heaviest field (see PlayField.h):
// median and 99th percentile over 10,000 frames, on the wall clock and in
// this thread's CPU time, with the node counts; and the frame step against
// the number of live enemies, to show what one more enemy costs.
//
// The frame step is the director's main loop without drawing: the action
// manager, the per-frame hit resolution (updateGame), the counters and every
// timer of the run (spawning, guns, ramp), then the release of what left.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/Offscreen.h"
#include "bench/PlayField.h"

namespace {

using namespace zx;
using bench::Percentile;
using bench::PlayField;

void BM_PlayFrameStep(benchmark::State& state) {
    PlayField heavy(PlayField::Kind::Heaviest);
    heavy.StartMeasuring();
    std::vector<double> times, cpuTimes;
    times.reserve(10000);
    cpuTimes.reserve(10000);
    std::size_t enemies = 0, shots = 0;
    int nodes = 0, angels = 0, skills = 0;
    bool skillOn = false;
    for (auto _ : state) {
        double cpu = 0;
        const double elapsed = heavy.Step(&cpu);
        state.SetIterationTime(elapsed);
        times.push_back(elapsed);
        cpuTimes.push_back(cpu);
        enemies = std::max(enemies, heavy.run()->arZombie.size());
        shots = std::max(shots, heavy.run()->arShot.size());
        angels = std::max(angels, heavy.AngelsFlying());
        if (heavy.run()->bSkillOn && !skillOn)
            ++skills;
        skillOn = heavy.run()->bSkillOn;
        if (times.size() % 500 == 0)
            nodes = std::max(nodes, heavy.Nodes());
    }
    state.counters["median_us"] = Percentile(times, 0.5) * 1e6;
    state.counters["p99_us"] = Percentile(times, 0.99) * 1e6;
    state.counters["max_us"] = Percentile(times, 1.0) * 1e6;
    state.counters["cpu_median_us"] = Percentile(cpuTimes, 0.5) * 1e6;
    state.counters["cpu_p99_us"] = Percentile(cpuTimes, 0.99) * 1e6;
    state.counters["nodes"] = nodes;
    state.counters["enemies"] = static_cast<double>(enemies);
    state.counters["shots"] = static_cast<double>(shots);
    state.counters["angels_flying"] = angels;
    state.counters["skill_shows"] = skills;
    state.counters["double_coin"] = heavy.run()->bDoubleCoin ? 1 : 0;
    state.counters["monster_period_s"] = heavy.run()->fMonsterPeriod;
    state.counters["wave"] = heavy.run()->nWave;
    state.counters["kills"] = game::GameLogicManager::CreateInstance()->dScore;
}
BENCHMARK(BM_PlayFrameStep)->UseManualTime()->Iterations(10000)->Unit(benchmark::kMicrosecond);

// The frame step with a crowd of live enemies kept by the game's own lane
// spawns: the median in CPU time over 2,000 frames, and that per live enemy.
void BM_PlayFrameStepCrowd(benchmark::State& state) {
    const int crowd = static_cast<int>(state.range(0));
    PlayField field(PlayField::Kind::Crowd, crowd);
    std::vector<double> cpuTimes;
    cpuTimes.reserve(2000);
    double live = 0;
    int nodes = 0;
    for (auto _ : state) {
        double cpu = 0;
        state.SetIterationTime(field.Step(&cpu));
        cpuTimes.push_back(cpu);
        live += field.LiveEnemies();
        if (cpuTimes.size() % 500 == 0)
            nodes = std::max(nodes, field.Nodes());
    }
    live /= static_cast<double>(std::max<std::size_t>(1, cpuTimes.size()));
    const double median = Percentile(cpuTimes, 0.5) * 1e6;
    state.counters["cpu_median_us"] = median;
    state.counters["cpu_p99_us"] = Percentile(cpuTimes, 0.99) * 1e6;
    state.counters["live_enemies"] = live;
    state.counters["us_per_enemy"] = live > 0 ? median / live : 0;
    state.counters["nodes"] = nodes;
}
BENCHMARK(BM_PlayFrameStepCrowd)
    ->UseManualTime()
    ->Iterations(2000)
    ->Unit(benchmark::kMicrosecond)
    ->Arg(10)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->Arg(400);

} // namespace

int main(int argc, char** argv) {
    return zx::bench::runBenchmarks(argc, argv);
}
