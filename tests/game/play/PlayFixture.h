#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/display/Sprite.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/app/GameApp.h"
#include "game/play/Game.h"
#include "game/play/GameLogicManager.h"
#include "game/progression/HeroSkillManager.h"
#include "game/progression/HeroWeaponManager.h"
#include "game/progression/InvestManager.h"
#include "game/progression/MoneyManager.h"
#include "game/progression/StageManager.h"
#include "game/services/GameHelper.h"
#include "tests/support/GameFixture.h"

namespace zx::test {

// A play scene on the virtual clock over a clean store: the managers loaded
// as at launch, a returning player (some coins, a few runs behind them) on the
// chosen stage, frames of 1/60 s, touches through the touch dispatcher.
class PlayTest : public GameFixture {
protected:
    static constexpr float kFrame = 1.0f / 60;

    struct Player {
        int stage = 1;
        double coins = 100;
        int cash = 0; // 5000: hard-core mode
        int keys = 0;
        int weapon = 0;
        int invest = 1;
        int games = 3; // runs started before this one
        int days = 2;  // play days (below 2 the guns fire half as often)
        bool event = false;
    };

    void SetUp() override {
        GameFixture::SetUp();
        // The records' info lines would drown the failures; warnings are kept.
        Log::setStderrLevel(LogLevel::Warning);
        previousSink_ = Log::setSink([this](LogLevel level, std::string_view line) {
            if (level >= LogLevel::Warning)
                warnings.emplace_back(line);
        });
        game::GameApp::ConfigureEngine();
        game::GameApp::InitMangerAll();
    }
    void TearDown() override {
        made_.clear();
        game_ = nullptr;
        scene_ = nullptr;
        GameFixture::TearDown();
        Log::setSink(previousSink_);
        Log::setStderrLevel(LogLevel::Info);
        warnings.clear();
    }

    // A clean store and new managers for the next case of a table.
    void NextCase() {
        TearDown();
        SetUp();
    }

    static game::MoneyData& Money() { return game::MoneyManager::CreateInstance()->GetMoneyData(); }
    static game::GameHelper* Helper() { return game::GameHelper::CreateInstance(); }
    static game::GameLogicManager* Logic() { return game::GameLogicManager::CreateInstance(); }
    static game::InvestManager* Invest() { return game::InvestManager::CreateInstance(); }

    static void Apply(const Player& p) {
        game::StageManager::CreateInstance()->GetStageData().nSelectStage = p.stage;
        Money().nCoin = p.coins;
        Money().nCash = p.cash;
        Money().nKey = p.keys;
        game::HeroWeaponManager::CreateInstance()->GetHeroWeaponData().nNowWeapon = p.weapon;
        Invest()->GetInvestData().nNowInvest = p.invest;
        game::GameHelperData& record = Helper()->GetGameHelperData();
        record.nGameCount = p.games;
        record.nDayCount = p.days;
        // The one-time guides have been seen: their pages would pause the run.
        record.bGuide1 = true;
        record.bFirstKey = true;
        record.bLostZombie = true;
        Helper()->bDogMode = p.event;
        // The skill gauge holds still as with three balls waiting: a full
        // gauge would pause the run for its command window.
        game::HeroSkillManager::CreateInstance()->bBallFull = true;
    }

    // Applies the player and runs a new play scene.
    game::Game* Start(const Player& p) {
        Apply(p);
        return Run();
    }
    game::Game* Start(int stage) {
        Player p;
        p.stage = stage;
        return Start(p);
    }
    game::Game* Run() {
        scene_ = game::Game::scene();
        EXPECT_TRUE(scene_);
        if (!scene_)
            return nullptr;
        Director::getInstance()->runWithScene(scene_);
        game_ = dynamic_cast<game::Game*>(scene_->getChildren().front().get());
        return game_.get();
    }
    game::Game* game() const { return game_.get(); }

    // A run in which nothing spawns (and, unless asked, the guns hold
    // fire), so a test sets the field itself.
    game::Game* QuietStart(const Player& p, bool guns = true) {
        using game::Game;
        Game* run = Start(p);
        for (auto timer :
             {&Game::MakeMonster, &Game::MakeMonster2, &Game::MakeMonster3, &Game::MakeMonster4,
              &Game::MakeDog2, &Game::MakeBoss, &Game::SetRushMode, &Game::SetDogMode})
            run->unschedule(timer);
        run->unschedule(static_cast<void (Game::*)(float)>(&Game::MakeDog));
        if (!guns)
            run->unschedule(&Game::ShootGun);
        return run;
    }
    game::Game* QuietStart(int stage = 1, bool guns = true) {
        Player p;
        p.stage = stage;
        return QuietStart(p, guns);
    }

    // --- time ------------------------------------------------------------------------
    static void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Director::getInstance()->mainLoop(kFrame);
    }
    static void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
    // Frames in which blows take nothing from the house, so a long run never
    // falls; the ramp still hardens the blows as it would.
    void SecondsKeepingHouse(double s, const std::function<void()>& eachFrame = {}) {
        const int frames = static_cast<int>(s * 60 + 0.5);
        for (int i = 0; i < frames; ++i) {
            const float damage = game_->fEnemyDamage;
            game_->fEnemyDamage = 0;
            Director::getInstance()->mainLoop(kFrame);
            game_->fEnemyDamage += damage;
            if (eachFrame)
                eachFrame();
        }
    }

    // --- touches ---------------------------------------------------------------------
    static void Tap(Point at, int id = 0) {
        TouchDispatcher* touches = Director::getInstance()->getTouchDispatcher();
        touches->beginTouch(id, at);
        touches->endTouch(id, at);
    }

    // --- the field -------------------------------------------------------------------
    // The play layer's children with a tag.
    std::vector<Node*> ChildrenTagged(int tag) const {
        std::vector<Node*> found;
        for (const auto& child : game_->getChildren())
            if (child->getTag() == tag)
                found.push_back(child.get());
        return found;
    }
    std::size_t CountTagged(int tag) const { return ChildrenTagged(tag).size(); }
    // The play layer's children made from a picture.
    std::vector<Node*> ChildrenWithPicture(const std::string& picture) const {
        std::vector<Node*> found;
        for (const auto& child : game_->getChildren())
            if (child->getPictureName() == picture)
                found.push_back(child.get());
        return found;
    }
    std::size_t CountPicture(const std::string& picture) const {
        return ChildrenWithPicture(picture).size();
    }

    // An enemy standing still at a point: made by the game's own maker, then
    // stopped where the test wants it. What these makers return stays alive
    // until the case ends, so a test may look at it after it left the field.
    Sprite* StandingZombie(Point at, int lane = 1) {
        game_->MakeMonsters(lane);
        auto* zombie = dynamic_cast<Sprite*>(game_->arZombie.back().get());
        zombie->stopAllActions();
        zombie->setPosition(at);
        made_.emplace_back(zombie);
        return zombie;
    }
    // A projectile of the player's side with the tag, standing at a point.
    Sprite* StandingShot(Point at, int tag) {
        Sprite* shot = Sprite::create("bullet.png");
        shot->setAnchorPoint(Point(0, 0));
        shot->setPosition(at);
        shot->setTag(tag);
        game_->addChild(shot, 4);
        game_->arShot.emplace_back(shot);
        made_.emplace_back(shot);
        return shot;
    }

    // Warning and error lines logged during the case.
    std::vector<std::string> warnings;

private:
    Log::Sink previousSink_;
    std::vector<RefPtr<Node>> made_;
    RefPtr<Scene> scene_;
    RefPtr<game::Game> game_;
};

} // namespace zx::test
