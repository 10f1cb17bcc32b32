/*
 * Keeps the flags and the saved record that scenes and popups share, and decides from the record's
 * counters when an event run is offered, when a new day begins and whether sound is on.
 * InitManager must run before the counters are relied on, as the constructor does not load them.
 */
#include "game/services/GameHelper.h"

#include "engine/audio/AudioEngine.h"
#include "game/app/Commons.h"
#include "game/progression/SafeInt.h"
#include "game/records/RecordKeys.h"

namespace zx::game {

GameHelper* GameHelper::CreateInstance() {
    static GameHelper* instance = new GameHelper();
    return instance;
}

GameHelper::GameHelper() : data_(std::make_unique<GameHelperData>(kKeyGameHelper)) {}

void GameHelper::InitManager() {
    data_ = std::make_unique<GameHelperData>(kKeyGameHelper);
    data_->LoadData();
    bPopupOpen = false;
    bGoMap = false;
    bReviewShown = false;
    bMenuOpen = false;
    bPauseOpen = false;
    bDogMode = false;
}

// Offers nothing until the fifth game. Counter values 0 and 3 are offered, then multiples of 7. An
// offer moves the counter on, 3 to 4 for example, so asking again at once gives false; a refusal
// leaves it unchanged.
bool GameHelper::Check_Dog_Mode() {
    if (data_->nGameCount <= 4)
        return false;
    if (data_->nDogModeCnt < 0)
        data_->nDogModeCnt = 1; // a damaged counter starts again
    const int n = data_->nDogModeCnt;
    const bool offered = n <= 4 ? n % 3 == 0 : n % 7 == 0;
    if (offered)
        ++data_->nDogModeCnt;
    return offered;
}

// Repeated calls on one day change nothing, so a gift flag set today stays set.
void GameHelper::SetDailyGiftFlag() {
    const int today = Commons::getDayMMdd();
    if (data_->nDay == today)
        return;
    data_->nDay = today;
    data_->bDailyGift = false;
    data_->nDayCount = SaturatingAdd(data_->nDayCount, 1);
}

void GameHelper::IncreaseGamePlayCount() {
    data_->nGameCount = SaturatingAdd(data_->nGameCount, 1);
}

// A set bFbLike means sound off, and the new state is returned. Switching off leaves effects at
// 0.1 rather than silent, which is why other code also checks the flag before playing.
bool GameHelper::SwitchSound() {
    AudioEngine* audio = AudioEngine::getInstance();
    const bool turnOn = data_->bFbLike;
    data_->bFbLike = !turnOn;
    if (turnOn) {
        audio->playBackgroundMusic("main.mp3", true);
        audio->setBackgroundMusicVolume(1.0f);
        audio->setEffectsVolume(1.0f);
    } else {
        audio->setEffectsVolume(0.1f);
        audio->stopBackgroundMusic();
    }
    return turnOn;
}

} // namespace zx::game
