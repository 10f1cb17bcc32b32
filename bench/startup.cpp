// Start-up of the game with the saves of a player who has been at it for a
// long time (every stage open, every weapon, skill and investment bought, a
// million kills), headless as the desktop program runs it:
//  - Launch: a new process, from its start to the first frame of the title
//    scene (the program re-runs itself as that process); median of 20.
//  - InitMangerAll: every manager loading its record from that store.
//  - SaveDataAll: every record written and made durable.
//  - SaveData: the stage record alone (the largest, written at every run's
//    end), made durable.
// Targets here: launch <= 150 ms, InitMangerAll <= 5 ms, SaveDataAll <= 20 ms.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/MessageBox.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/sdl/HeadlessRunner.h"
#include "game/app/GameApp.h"
#include "game/progression/HeroSkillManager.h"
#include "game/progression/HeroWeaponManager.h"
#include "game/progression/InvestManager.h"
#include "game/progression/MoneyManager.h"
#include "game/progression/StageManager.h"
#include "game/records/StageItem.h"
#include "game/scenes/Intro.h"
#include "game/services/GameHelper.h"
#include "host/desktop/DesktopHost.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kChildFlag = "--launch-child";
constexpr int kLaunches = 20;

fs::path Resources() {
    return ZX_BENCH_RESOURCES;
}

// The engine set up as the headless program sets it up, the store in folder.
void Configure(const fs::path& folder) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    zx::AudioEngine::setDeviceEnabled(false);
    zx::MessageBox::setInteractive(false);
    zx::FileUtils* files = zx::FileUtils::getInstance();
    files->setResourceRoot(Resources().string());
    files->setWritablePath(folder.string());
    zx::UserDefault::resetInstance(folder.string());
}

// The late-game saves, written once into folder.
void WriteLateGameStore(const fs::path& folder) {
    using namespace zx::game;
    fs::remove_all(folder);
    fs::create_directories(folder);
    Configure(folder);
    zx::DesktopHost host(folder.string(), Resources().string(), "en");
    GameApp app(host);
    GameApp::InitMangerAll();
    HeroWeaponManager* weapons = HeroWeaponManager::CreateInstance();
    weapons->GetHeroWeaponData().nNowWeapon =
        static_cast<int>(weapons->GetHeroWeaponData().arWeaponList->count()) - 1;
    HeroSkillManager* skills = HeroSkillManager::CreateInstance();
    skills->GetHeroSkillData().nNowSkill =
        static_cast<int>(skills->GetHeroSkillData().arSkillList->count()) - 1;
    InvestManager* invest = InvestManager::CreateInstance();
    invest->GetInvestData().nNowInvest =
        static_cast<int>(invest->GetInvestData().arInvestList->count());
    StageData& stages = StageManager::CreateInstance()->GetStageData();
    const double kills = 1e6 / static_cast<double>(stages.arStageList->count());
    for (zx::Ref* object : *stages.arStageList) {
        auto* stage = static_cast<StageItem*>(object);
        stage->bIsOpen = true;
        stage->dTotalScore = kills;
        stage->dBestScore = kills / 40;
    }
    stages.nSelectStage = 9;
    MoneyData& money = MoneyManager::CreateInstance()->GetMoneyData();
    money.nCoin = 987654321012.0;
    money.nKey = 345;
    GameHelperData& settings = GameHelper::CreateInstance()->GetGameHelperData();
    settings.nGameCount = 1234;
    settings.nDayCount = 210;
    settings.bUpdateStage = true;
    settings.bReview = true;
    GameApp::SaveDataAll();
}

// The child: launch the game over the store and tell the parent (one byte on
// fd) once the title scene's first frame has run.
int LaunchChild(const fs::path& folder, int fd) {
    Configure(folder);
    zx::DesktopHost host(folder.string(), Resources().string(), "en");
    zx::game::GameApp app(host);
    zx::HeadlessRunner runner;
    if (!runner.launch())
        return 1;
    runner.stepFrame();
    zx::Scene* scene = zx::Director::getInstance()->getRunningScene();
    const bool title = scene && !scene->getChildren().empty() &&
                       dynamic_cast<zx::game::Intro*>(scene->getChildren().front().get());
    const char answer = title ? 'T' : 'X';
    if (::write(fd, &answer, 1) != 1)
        return 1;
    // The measurement is over; the process need not be torn down politely.
    std::_Exit(title ? 0 : 1);
}

fs::path StoreFolder() {
    return fs::temp_directory_path() / ("zx-bench-startup-" + std::to_string(::getpid()));
}

void BM_LaunchToFirstTitleFrame(benchmark::State& state) {
    const fs::path folder = StoreFolder();
    WriteLateGameStore(folder);
    std::error_code error;
    const std::string self = fs::read_symlink("/proc/self/exe", error).string();
    for (auto _ : state) {
        // Every launch starts from the same saves.
        const fs::path run = folder.string() + "-run";
        fs::remove_all(run);
        fs::copy(folder, run, fs::copy_options::recursive);
        int pipeFds[2];
        if (::pipe(pipeFds) != 0) {
            state.SkipWithError("pipe");
            break;
        }
        const std::string fd = std::to_string(pipeFds[1]);
        const std::string where = run.string();
        char* argv[] = {const_cast<char*>(self.c_str()), const_cast<char*>(kChildFlag),
                        const_cast<char*>(where.c_str()), const_cast<char*>(fd.c_str()), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
        // The child logs as the program does, into nothing: a terminal's
        // speed is not the game's.
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const Clock::time_point start = Clock::now();
        pid_t child = 0;
        const int spawned = posix_spawn(&child, self.c_str(), &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(pipeFds[1]);
        char answer = 0;
        const bool heard = spawned == 0 && ::read(pipeFds[0], &answer, 1) == 1;
        const Clock::time_point end = Clock::now();
        ::close(pipeFds[0]);
        int status = 0;
        if (spawned == 0)
            ::waitpid(child, &status, 0);
        if (!heard || answer != 'T') {
            state.SkipWithError("the launch did not reach the title scene");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    fs::remove_all(folder.string() + "-run");
    fs::remove_all(folder);
}
BENCHMARK(BM_LaunchToFirstTitleFrame)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(kLaunches)
    ->ComputeStatistics("max",
                        [](const std::vector<double>& v) {
                            return *std::max_element(v.begin(), v.end());
                        })
    ->ReportAggregatesOnly(true);

// In one process, over the late-game store: the managers' load, then the save.
class Saves : public benchmark::Fixture {
public:
    void SetUp(const benchmark::State&) override {
        folder_ = StoreFolder().string() + "-inproc";
        WriteLateGameStore(folder_);
        host_ = std::make_unique<zx::DesktopHost>(folder_.string(), Resources().string(), "en");
        app_ = std::make_unique<zx::game::GameApp>(*host_);
        zx::game::GameApp::InitMangerAll();
    }
    void TearDown(const benchmark::State&) override {
        app_.reset();
        host_.reset();
        zx::UserDefault::resetInstance();
        fs::remove_all(folder_);
    }

private:
    fs::path folder_;
    std::unique_ptr<zx::DesktopHost> host_;
    std::unique_ptr<zx::game::GameApp> app_;
};

BENCHMARK_DEFINE_F(Saves, InitMangerAll)(benchmark::State& state) {
    for (auto _ : state)
        zx::game::GameApp::InitMangerAll();
}
BENCHMARK_REGISTER_F(Saves, InitMangerAll)->Unit(benchmark::kMillisecond);

BENCHMARK_DEFINE_F(Saves, SaveDataAllDurable)(benchmark::State& state) {
    zx::game::MoneyData& money = zx::game::MoneyManager::CreateInstance()->GetMoneyData();
    for (auto _ : state) {
        money.nCoin += 1; // something changed: the store really writes
        zx::game::GameApp::SaveDataAll();
    }
}
BENCHMARK_REGISTER_F(Saves, SaveDataAllDurable)->Unit(benchmark::kMillisecond);

BENCHMARK_DEFINE_F(Saves, SaveDataStage)(benchmark::State& state) {
    zx::game::StageData& stages = zx::game::StageManager::CreateInstance()->GetStageData();
    auto* first = stages.arStageList->objectAt<zx::game::StageItem>(0);
    for (auto _ : state) {
        first->dTotalScore += 1; // something changed: the store really writes
        stages.SaveData();
    }
}
BENCHMARK_REGISTER_F(Saves, SaveDataStage)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], kChildFlag) == 0)
        return LaunchChild(argv[2], std::atoi(argv[3]));
    zx::Log::setStderrLevel(zx::LogLevel::Warning);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
