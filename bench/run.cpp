// The whole game played by the autoplay player, headless on the virtual
// clock, as the program runs it: a new `zumbrelix --headless --bot` process
// over an empty data folder, from its start until it has saved and exited.
//  - A 10-minute run: the process's wall time (the median of five plays),
//    and game seconds per wall second.
//  - A 30-minute run: the process's peak resident memory (the kernel's
//    high-water mark, read when the process is reaped).
// The program's summary line gives the game time played and the runs.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Played {
    bool ok = false;
    double wallSeconds = 0;
    double peakMegabytes = 0;
    std::string summary;
};

// A number from the summary's JSON line, or -1.
double SummaryNumber(const std::string& summary, const std::string& key) {
    const std::string quoted = "\"" + key + "\":";
    const std::size_t at = summary.find(quoted);
    return at == std::string::npos ? -1 : std::atof(summary.c_str() + at + quoted.size());
}

Played Play(int seconds) {
    Played played;
    const fs::path folder =
        fs::temp_directory_path() / ("zx-bench-run-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path out = folder / "summary.json";
    const std::string data = (folder / "data").string();
    const std::string time = std::to_string(seconds);
    std::vector<std::string> args = {ZX_BENCH_PROGRAM, "--headless", "--bot",
                                     "--seconds",      time,         "--summary",
                                     "--data-dir",     data,         "--start-time",
                                     "1798027200",     "--log",      (folder / "log").string()};
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage{};
    if (spawned == 0 && ::wait4(child, &status, 0, &usage) == child) {
        played.wallSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        played.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0; // KiB
        played.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (std::FILE* file = std::fopen(out.c_str(), "r")) {
            char line[4096];
            while (std::fgets(line, sizeof line, file))
                if (line[0] == '{')
                    played.summary = line;
            std::fclose(file);
        }
    }
    fs::remove_all(folder);
    return played;
}

void Report(benchmark::State& state, const Played& played) {
    const double game = SummaryNumber(played.summary, "game_seconds");
    state.counters["wall_s"] = played.wallSeconds;
    state.counters["game_s"] = game;
    state.counters["game_s_per_wall_s"] = played.wallSeconds > 0 ? game / played.wallSeconds : 0;
    state.counters["loop_wall_s"] = SummaryNumber(played.summary, "wall_seconds");
    state.counters["peak_rss_mb"] = played.peakMegabytes;
    state.counters["runs"] = SummaryNumber(played.summary, "runs");
    state.counters["kills"] = SummaryNumber(played.summary, "kills");
}

// One process's wall time moves with whatever else the machine does and
// with a cold file cache on the first play, so the 10-minute figure is the
// median of several plays (the spread is reported beside it); the same seed
// gives the same play each time.
void BM_BotRun(benchmark::State& state) {
    const int seconds = static_cast<int>(state.range(0));
    const auto plays = static_cast<std::size_t>(state.range(1));
    for (auto _ : state) {
        std::vector<Played> played;
        for (std::size_t i = 0; i < plays; ++i) {
            played.push_back(Play(seconds));
            if (!played.back().ok || played.back().summary.empty()) {
                state.SkipWithError("the program did not play to the end");
                return;
            }
        }
        double peak = 0;
        for (const Played& p : played)
            peak = std::max(peak, p.peakMegabytes);
        std::sort(played.begin(), played.end(),
                  [](const Played& a, const Played& b) { return a.wallSeconds < b.wallSeconds; });
        Played& median = played[played.size() / 2];
        median.peakMegabytes = peak;
        state.SetIterationTime(median.wallSeconds);
        Report(state, median);
        state.counters["plays"] = static_cast<double>(plays);
        state.counters["wall_min_s"] = played.front().wallSeconds;
        state.counters["wall_max_s"] = played.back().wallSeconds;
    }
}
BENCHMARK(BM_BotRun)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->Args({600, 5})
    ->Args({1800, 1});

} // namespace

BENCHMARK_MAIN();
