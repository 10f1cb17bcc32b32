// A play scene under load for the benchmarks, built only through the game's
// own code: the records a player would have, the run's own timers and spawns,
// the deck's own calls for skills and angels, and taps through the touch
// dispatcher. Shared by the frame-step, scaling, render and window programs
// so that each of them measures the same field.
//
// The heaviest field: a stage-4 run in hard-core mode with investment 7
// (three bullets from each gun), played for ten minutes of the difficulty
// ramp (the monster periods at their floors, double coins on since the third
// rush), then kept in rush mode, with both angels flying and the sword skill
// (one sword per enemy) cast from the deck's centre button again whenever
// its show ends, while a player taps the lanes four times a second. The
// player keeps three sword balls at hand (as if the command were entered the
// moment the gauge allows), so the command window never stops the field.
//
// A crowd: a fresh stage-4 run whose regular spawning is replaced by the
// game's own lane spawns topping the live enemies up to a number between
// frames, for the per-enemy cost of the frame step. Its balls are kept full
// too, so no command window stops it; it casts nothing.
//
// The house is kept standing by taking the blows' damage away for the frame
// (the strikes still run and call the damage code); otherwise the run would
// end within seconds of the ramp's floors.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/display/Sprite.h"
#include "engine/input/Menu.h"
#include "engine/input/MenuItem.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/app/Commons.h"
#include "game/app/GameApp.h"
#include "game/play/Game.h"
#include "game/play/GameLogicManager.h"
#include "game/progression/HeroSkillManager.h"
#include "game/progression/HeroWeaponManager.h"
#include "game/progression/InvestManager.h"
#include "game/progression/MoneyManager.h"
#include "game/progression/StageManager.h"
#include "game/services/GameHelper.h"
#include "game/ui/MainBtnLayer.h"
#include "host/desktop/DesktopHost.h"

namespace zx::bench {

constexpr float kFrame = 1.0f / 60;
// The sword skill: one sword per enemy on the field.
constexpr int kSwordSkill = 7;

inline int CountNodes(const Node* node) {
    int n = 1;
    for (const auto& child : node->getChildren())
        n += CountNodes(child.get());
    return n;
}

// Seconds this thread has run: what a step costs on one core, even when the
// machine is shared and the thread is put aside for others.
inline double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

inline double Percentile(std::vector<double> v, double q) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const auto at = static_cast<std::size_t>(q * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(at, v.size() - 1)];
}

inline bool IsLiveEnemy(const Node* node) {
    const int tag = node->getTag();
    return tag == game::kTagZombie || tag == game::kTagZombieNoReward ||
           tag == game::kTagZombieGuest;
}

class PlayField {
    // The run's own spawning timers; a crowd is kept by the lane spawns
    // alone.
    static constexpr void (game::Game::*kSpawns[])(float) = {
        &game::Game::MakeMonster,  &game::Game::MakeMonster2, &game::Game::MakeMonster3,
        &game::Game::MakeMonster4, &game::Game::MakeDog,      &game::Game::MakeDog2,
        &game::Game::MakeBoss,     &game::Game::SetRushMode,  &game::Game::SetDogMode};

public:
    enum class Kind { Heaviest, Crowd };

    // crowd: the live enemies a Crowd field keeps (ignored for the heaviest).
    explicit PlayField(Kind kind, int crowd = 0)
        : kind_(kind), crowd_(crowd), folder_(std::filesystem::temp_directory_path() /
                                              ("zx-bench-field-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        Clock::useVirtual(1'798'027'200.0);
        Director* director = Director::getInstance();
        director->reset();
        // The ramp is played without drawing; whatever draws the measured
        // frames (a window's renderer) is put back after it.
        Renderer* drawing = director->getRenderer();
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
        money.nKey = 500;
        if (kind == Kind::Heaviest)
            money.nCash = 5000; // hard-core mode
        game::InvestManager::CreateInstance()->GetInvestData().nNowInvest = 7;
        game::HeroWeaponManager::CreateInstance()->GetHeroWeaponData().nNowWeapon = 3;
        game::GameHelperData& record = game::GameHelper::CreateInstance()->GetGameHelperData();
        record.nGameCount = 10;
        record.nDayCount = 5;
        record.bGuide1 = record.bFirstKey = record.bLostZombie = true;
        record.bFirstSkill = false;
        record.bSkillGuide = true;
        FillSwordBalls();

        scene_ = game::Game::scene();
        run_ = dynamic_cast<game::Game*>(scene_->getChildren().front().get());
        director->runWithScene(scene_);
        if (kind == Kind::Heaviest) {
            for (int f = 0; f < 10 * 60 * 60; ++f) // ten minutes of the ramp
                Step();
            run_->SetRushMode(0);
        } else {
            for (int f = 0; f < 5 * 60; ++f)
                Step();
        }
        director->setRenderer(drawing);
    }
    ~PlayField() {
        run_ = nullptr;
        scene_ = nullptr;
        Director::getInstance()->setRenderer(nullptr);
        Director::getInstance()->reset();
        AutoreleasePool::instance().drain();
        game::Commons::AttachHost(nullptr);
        host_.reset();
        UserDefault::resetInstance();
        std::filesystem::remove_all(folder_);
    }
    PlayField(const PlayField&) = delete;
    PlayField& operator=(const PlayField&) = delete;

    // The player's part between two frames, not counted in the step.
    void Play() {
        ++frame_;
        FillSwordBalls();
        if (kind_ == Kind::Crowd) {
            // The ramp reschedules the spawns every 20 s: keep them off.
            for (auto timer : kSpawns)
                run_->unschedule(timer);
            for (int lane = 1 + static_cast<int>(frame_ % 3); LiveEnemies() < crowd_;
                 lane = lane % 3 + 1)
                run_->MakeMonsters(lane);
            return;
        }
        if (frame_ % 15 == 0)
            Tap(Point(60.0f + static_cast<float>((frame_ * 37) % 200),
                      260.0f + static_cast<float>((frame_ * 13) % 60)));
        if (!measuring_)
            return;
        // Rush mode stays on.
        run_->unschedule(&game::Game::SetDisableRushMode);
        game::HeroSkillManager* skills = game::HeroSkillManager::CreateInstance();
        if (!run_->bSkillOn && !skills->bSkillRunning && !run_->bGameOver)
            if (auto* deck =
                    dynamic_cast<game::MainBtnLayer*>(run_->getChildByTag(game::kTagMainBtnLayer));
                deck && deck->pCenterBtn && !deck->bWindowOpen) {
                const Size size = deck->pCenterBtn->getContentSize();
                Tap(deck->pCenterBtn->convertToWorldSpace({size.width / 2, size.height / 2}));
            }
        SendAngels();
    }

    // One frame of the run after the player's part; returns the seconds the
    // frame step took on the wall clock, and in cpu the seconds this thread
    // ran.
    double Step(double* cpu = nullptr) {
        Play();
        const float damage = run_->fEnemyDamage;
        run_->fEnemyDamage = 0;
        const double cpuStart = ThreadSeconds();
        const auto start = std::chrono::steady_clock::now();
        Director::getInstance()->mainLoop(kFrame);
        const double elapsed =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (cpu)
            *cpu = ThreadSeconds() - cpuStart;
        run_->fEnemyDamage += damage;
        return elapsed;
    }

    // From now on the field is kept at its heaviest (rush, skill, angels).
    void StartMeasuring() { measuring_ = true; }

    // Leaves the run for the title scene on the map as the run's own way out
    // does; the field holds the play scene no longer, and run() is null.
    void Leave() {
        run_->GoBack(nullptr);
        run_ = nullptr;
        scene_ = nullptr;
    }

    game::Game* run() const { return run_; }
    Scene* scene() const { return scene_.get(); }
    int Nodes() const { return scene_ ? CountNodes(scene_.get()) : 0; }
    int LiveEnemies() const {
        return static_cast<int>(std::count_if(run_->arZombie.begin(), run_->arZombie.end(),
                                              [](const auto& n) { return IsLiveEnemy(n.get()); }));
    }
    int AngelsFlying() const { return flying_; }

private:
    void Tap(Point at) {
        TouchDispatcher* touches = Director::getInstance()->getTouchDispatcher();
        touches->beginTouch(0, at);
        touches->endTouch(0, at);
    }

    // Three sword balls in the deck's slots: the gauge stays still while they
    // are full, and the centre button casts the oldest.
    static void FillSwordBalls() {
        game::HeroSkillManager* skills = game::HeroSkillManager::CreateInstance();
        while (!skills->IsFullSkill())
            skills->MakeSkill(kSwordSkill);
        skills->bBallFull = true;
    }

    // Both angels bought and sent as a player sends them: the deck's call
    // puts them on the field, a tap on each one's button makes it fly. An
    // angel whose flight has ended is bought again.
    void SendAngels() {
        game::GameLogicManager* logic = run_->pLogic;
        if (!run_->bHealAngelOn || !run_->bAttackAngelOn) {
            logic->bHealAngelBusy = true;
            logic->bAttackAngelBusy = true;
            run_->MakeAngel();
        }
        flying_ = 0;
        for (Sprite* angel : {run_->pHealAngel.get(), run_->pAttackAngel.get()}) {
            if (!angel)
                continue;
            Menu* button = FirstMenu(angel);
            if (!button) {
                ++flying_;
                continue;
            }
            for (const auto& item : button->getChildren()) {
                const Rect box = item->boundingBox();
                const Point centre = button->convertToWorldSpace({box.getMidX(), box.getMidY()});
                Tap(centre);
                break;
            }
        }
    }
    static Menu* FirstMenu(Node* node) {
        for (const auto& child : node->getChildren())
            if (auto* menu = dynamic_cast<Menu*>(child.get()))
                return menu;
        return nullptr;
    }

    Kind kind_;
    int crowd_;
    std::filesystem::path folder_;
    std::unique_ptr<DesktopHost> host_;
    RefPtr<Scene> scene_;
    game::Game* run_ = nullptr;
    unsigned long long frame_ = 0;
    bool measuring_ = false;
    int flying_ = 0;
};

} // namespace zx::bench
