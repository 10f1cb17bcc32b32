// The end of a run: the run is recorded (the stage's kills, the leaderboard
// posts, the counters that bring the event stage back, the total-kill
// achievement) and the end-of-run page shows; closing it posts the total and
// returns to the title scene on the map.
#include "game/play/Game.h"

#include <cmath>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/app/Commons.h"
#include "game/play/GameLogicManager.h"
#include "game/progression/HeroSkillManager.h"
#include "game/progression/SafeInt.h"
#include "game/progression/StageManager.h"
#include "game/scenes/Intro.h"
#include "game/services/AdManager.h"
#include "game/services/GameHelper.h"
#include "game/services/SocialManager.h"

namespace zx::game {
namespace {

// Total kills over every stage that earn an achievement when a run passes them.
struct KillAchievement {
    double threshold;
    const char* id;
};
constexpr KillAchievement kKillAchievements[] = {
    {100, "27"}, {1000, "28"}, {10000, "29"}, {100000, "30"}};

} // namespace

void Game::GoBackMain() {
    // However many ways a run is ended (the pause panel's leave button under
    // the page, the offer declined after a fall), it is recorded once: one
    // stage record, one bonus, one post, one count.
    if (bRunRecorded)
        return;
    bRunRecorded = true;
    // Heal mode that was under way never resumes the run.
    UnscheduleHealMode();
    GameHelper* helper = GameHelper::CreateInstance();
    ++helper->nRunsEnded;

    AdManager::CreateInstance()->ReadyFullAd();
    bResultShown = true;
    bGameOver = true;
    const bool event = IsEventRun();
    StageManager* stages = StageManager::CreateInstance();
    const int stage = SelectedStage();
    pLogic->bNewRecord = !event && stages->SetStageRecord(stage, pLogic->GetScore());
    HeroSkillManager::CreateInstance()->bSkillRunning = false;
    if (!event)
        SocialManager::CreateInstance()->RecordScore(Commons::DoubleToString(pLogic->dScore),
                                                     "stage" + Commons::IntToString(stage));
    CreateStory("guide", 2);
    if (!event)
        RecordRun();
}

void Game::RecordRun() {
    GameHelperData& record = GameHelper::CreateInstance()->GetGameHelperData();
    const double score = pLogic->dScore;
    if (score >= 100) {
        if (record.nDogModeCnt < 0)
            record.nDogModeCnt = 1;
        record.nDogModeCnt = SaturatingAdd(record.nDogModeCnt, 1);
    }
    if (score >= 40 && record.nWingModeCnt < 0)
        record.nWingModeCnt = 1;

    // One achievement at most: the first threshold that this run's kills
    // carried the total past (it stood at the threshold or below before).
    const double total = std::floor(StageManager::CreateInstance()->GetTotalZombieKill());
    const double run = std::floor(score);
    for (const KillAchievement& a : kKillAchievements) {
        if (total < a.threshold)
            break;
        if (total <= run + a.threshold) {
            SocialManager::CreateInstance()->AchievementsClear(a.id);
            break;
        }
    }
}

void Game::GoBackRealMain() {
    // The page's button goes with the page; a second call cannot leave twice.
    if (bLeaving)
        return;
    bLeaving = true;
    bGameOver = false;
    SocialManager::CreateInstance()->RecordScore(
        Commons::DoubleToString(StageManager::CreateInstance()->GetTotalZombieKill()), "total");
    GoBack(nullptr);
}

void Game::GoBack(Ref*) {
    AudioEngine* audio = AudioEngine::getInstance();
    audio->setEffectsVolume(1);
    audio->playEffect("btn1.wav");
    // The title scene opens straight on the stage map.
    GameHelper::CreateInstance()->bGoMap = true;
    Director::getInstance()->replaceScene(Intro::scene());
}

} // namespace zx::game
