// The play scene's frame step on a heavy field, built by the game itself: a
// stage-4 run in hard-core mode with investment 7 (three bullets from each
// gun), played for ten minutes of the difficulty ramp (the monster periods
// at their floors, double coins on), then measured for 10,000 frames in rush
// mode while a player taps the lanes four times a second.
//
// The frame step is the director's main loop without drawing: the action
// manager, the per-frame hit resolution (updateGame), the counters and every
// timer of the run (spawning, guns, ramp), then the release of what left.
//
// The house is kept standing by taking the blows' damage away for the frame
// (the strikes still run and call the damage code); otherwise the run would
// end within seconds of the ramp's floors.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/app/Commons.h"
#include "game/app/GameApp.h"
#include "game/play/Game.h"
#include "game/play/GameLogicManager.h"
#include "game/progression/HeroWeaponManager.h"
#include "game/progression/InvestManager.h"
#include "game/progression/MoneyManager.h"
#include "game/progression/StageManager.h"
#include "game/services/GameHelper.h"
#include "host/desktop/DesktopHost.h"

namespace {

using namespace zx;
using game::Game;
using Steady = std::chrono::steady_clock;

constexpr float kFrame = 1.0f / 60;

int CountNodes(const Node* node) {
    int n = 1;
    for (const auto& child : node->getChildren())
        n += CountNodes(child.get());
    return n;
}

double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double Percentile(std::vector<double> v, double q) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const auto at = static_cast<std::size_t>(q * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(at, v.size() - 1)];
}

// A run on the heavy field, its store in a folder of its own.
class HeavyRun {
public:
    HeavyRun() : folder_(std::filesystem::temp_directory_path() / "zx-bench-play") {
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        Clock::useVirtual(1'798'027'200.0);
        Director* director = Director::getInstance();
        director->reset();
        director->setRenderer(nullptr);
        FileUtils::getInstance()->setResourceRoot(ZX_BENCH_RESOURCES);
        FileUtils::getInstance()->setWritablePath((folder_ / "data").string());
        UserDefault::resetInstance(folder_.string());
        // The host the desktop program plays with: the saves after each key
        // bubble encode and write the records as they do in a real run.
        host_ =
            std::make_unique<DesktopHost>((folder_ / "data").string(), ZX_BENCH_RESOURCES, "en");
        game::Commons::AttachHost(host_.get());
        game::GameApp::ConfigureEngine();
        game::GameApp::InitMangerAll();

        game::StageManager::CreateInstance()->GetStageData().nSelectStage = 4;
        game::MoneyData& money = game::MoneyManager::CreateInstance()->GetMoneyData();
        money.nCoin = 1234567;
        money.nCash = 5000; // hard-core mode
        game::InvestManager::CreateInstance()->GetInvestData().nNowInvest = 7;
        game::HeroWeaponManager::CreateInstance()->GetHeroWeaponData().nNowWeapon = 3;
        game::GameHelperData& record = game::GameHelper::CreateInstance()->GetGameHelperData();
        record.nGameCount = 10;
        record.nDayCount = 5;
        record.bGuide1 = record.bFirstKey = record.bLostZombie = true;

        scene_ = Game::scene();
        run_ = dynamic_cast<Game*>(scene_->getChildren().front().get());
        director->runWithScene(scene_);
        // Ten minutes of the ramp.
        for (int f = 0; f < 10 * 60 * 60; ++f)
            Step();
        run_->SetRushMode(0);
    }
    ~HeavyRun() {
        run_ = nullptr;
        scene_ = nullptr;
        Director::getInstance()->reset();
        AutoreleasePool::instance().drain();
        game::Commons::AttachHost(nullptr);
        host_.reset();
        UserDefault::resetInstance();
        std::filesystem::remove_all(folder_);
    }

    // One frame of the run, with the player's taps between frames; returns
    // the seconds the frame step took on the wall clock, and in cpu the
    // seconds this thread ran (what the step costs when the machine is shared
    // and the thread is put aside for others).
    double Step(double* cpu = nullptr) {
        ++frame_;
        if (frame_ % 15 == 0) {
            TouchDispatcher* touches = Director::getInstance()->getTouchDispatcher();
            const Point at(60.0f + static_cast<float>((frame_ * 37) % 200),
                           260.0f + static_cast<float>((frame_ * 13) % 60));
            touches->beginTouch(0, at);
            touches->endTouch(0, at);
        }
        // Rush mode stays on while the frames are measured.
        run_->unschedule(&Game::SetDisableRushMode);
        const float damage = run_->fEnemyDamage;
        run_->fEnemyDamage = 0;
        const double cpuStart = ThreadSeconds();
        const auto start = Steady::now();
        Director::getInstance()->mainLoop(kFrame);
        const double elapsed = std::chrono::duration<double>(Steady::now() - start).count();
        if (cpu)
            *cpu = ThreadSeconds() - cpuStart;
        run_->fEnemyDamage += damage;
        return elapsed;
    }

    Game* run() const { return run_; }
    int Nodes() const { return CountNodes(scene_.get()); }

private:
    std::filesystem::path folder_;
    std::unique_ptr<DesktopHost> host_;
    RefPtr<Scene> scene_;
    Game* run_ = nullptr;
    unsigned long long frame_ = 0;
};

void BM_PlayFrameStep(benchmark::State& state) {
    HeavyRun heavy;
    std::vector<double> times, cpuTimes;
    times.reserve(10000);
    cpuTimes.reserve(10000);
    std::size_t enemies = 0, shots = 0;
    int nodes = 0;
    for (auto _ : state) {
        double cpu = 0;
        const double elapsed = heavy.Step(&cpu);
        state.SetIterationTime(elapsed);
        times.push_back(elapsed);
        cpuTimes.push_back(cpu);
        enemies = std::max(enemies, heavy.run()->arZombie.size());
        shots = std::max(shots, heavy.run()->arShot.size());
        if (times.size() % 1000 == 0)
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
    state.counters["monster_period_s"] = heavy.run()->fMonsterPeriod;
    state.counters["wave"] = heavy.run()->nWave;
    state.counters["kills"] = game::GameLogicManager::CreateInstance()->dScore;
}

BENCHMARK(BM_PlayFrameStep)->UseManualTime()->Iterations(10000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
