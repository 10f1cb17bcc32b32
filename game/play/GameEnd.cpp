// The end of a run.
#include "game/play/Game.h"

#include "engine/audio/AudioEngine.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/app/Commons.h"
#include "game/play/GameLogicManager.h"
#include "game/progression/HeroSkillManager.h"
#include "game/progression/StageManager.h"
#include "game/scenes/FirstScene.h"
#include "game/services/GameHelper.h"
#include "game/services/SocialManager.h"

namespace zx::game {

void Game::ReadyHealMode(float) {
    // Heal mode is not part of this build of the play scene: a fall ends the
    // run at once.
    GoBackMain();
}

void Game::GoBackMain() {
    // The end-of-run page shows once, however the run ended.
    if (bResultShown && bGameOver)
        return;
    bResultShown = true;
    bGameOver = true;
    GameHelper* helper = GameHelper::CreateInstance();
    ++helper->nRunsEnded;
    // The run's kills join the stage's record (an event run records nothing).
    GameLogicManager* logic = GameLogicManager::CreateInstance();
    logic->bNewRecord = !helper->bDogMode && StageManager::CreateInstance()->SetStageRecord(
                                                 SelectedStage(), logic->GetScore());
    HeroSkillManager::CreateInstance()->bSkillRunning = false;
    CreateStory("guide", 2);
}

void Game::GoBackRealMain() {
    bGameOver = false;
    SocialManager::CreateInstance()->RecordScore(
        Commons::DoubleToString(StageManager::CreateInstance()->GetTotalZombieKill()), "total");
    GoBack(nullptr);
}

void Game::GoBack(Ref*) {
    AudioEngine* audio = AudioEngine::getInstance();
    audio->setEffectsVolume(1);
    audio->playEffect("btn1.wav");
    GameHelper::CreateInstance()->bGoMap = true;
    Director::getInstance()->replaceScene(CreateFirstScene());
}

} // namespace zx::game
