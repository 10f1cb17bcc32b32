/*
 * Passes sign-in, achievement and leaderboard requests to the host by operation name, keeps the
 * daily counter of the social record and takes the picture that a share sends. InitManager has to
 * run before the record is used, since the constructor leaves it unloaded. ScreenCapture leaves
 * its result in strShotPath and ShareSNS reads it there, so the capture comes first.
 */
#include "game/services/SocialManager.h"

#include "engine/base/Log.h"
#include "engine/display/RenderTexture.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "game/app/Commons.h"
#include "game/records/RecordKeys.h"
#include "game/services/AdManager.h"
#include "game/services/HostRequests.h"

namespace zx::game {
namespace {

constexpr const char* kShotFile = "ScreenShot.jpg";

} // namespace

SocialManager* SocialManager::CreateInstance() {
    static SocialManager* instance = new SocialManager();
    return instance;
}

SocialManager::SocialManager() : data_(std::make_unique<SocialData>(kKeySocial)) {}

void SocialManager::InitManager() {
    // The old record is destroyed here, so a reference taken from GetSocialData before this call
    // is no longer valid.
    data_ = std::make_unique<SocialData>(kKeySocial);
    data_->LoadData();
    bCloudLoadWait = false;
    // Comes after LoadData, because it compares today with the stored date.
    ResetDailyCounters();
}

// The day is compared as month and day only, so the same date a year later
// counts as the same day.
void SocialManager::ResetDailyCounters() {
    const int today = Commons::getDayMMdd();
    ZX_LOGI("dayday %d %d", today, data_->nNowDateMMdd);
    // Tests for a different day, not a later one, so a clock set back also resets the counter.
    if (today == data_->nNowDateMMdd)
        return;
    ZX_LOGI("dayday %d %d", today, data_->nNowDateMMdd);
    data_->nNowDateMMdd = today;
    data_->nEmailInvite = 0;
    ZX_LOGI("dayday %d %d", today, data_->nNowDateMMdd);
    data_->SaveData();
}

// --- game service --------------------------------------------------------------

bool SocialManager::isSignInPlus() {
    return Commons::StringToInt(AskHostOr("isSignInPlus", {}, "0")) == 1;
}

void SocialManager::GooglePlusLogIn() {
    TellHost("GooglePlusLogIn");
}

void SocialManager::GooglePlusLogOut() {
    TellHost("GooglePlusLogOut");
}

void SocialManager::AchievementsClear(const std::string& id) {
    TellHost("AchievementsClear", {id});
}

void SocialManager::ShowAchievements() {
    TellHost("ShowAchievements");
}

void SocialManager::RecordScore(const std::string& score, const std::string& board) {
    TellHost("RecordScore", {score, board});
}

void SocialManager::ShowLeaderboard() {
    TellHost("ShowLeaderboard");
}

// --- sharing -------------------------------------------------------------------

void SocialManager::ScreenCapture() {
    AdManager* ads = AdManager::CreateInstance();
    ads->HideAd(); // the banner must not be in the picture
    Director* director = Director::getInstance();
    const Size visible = director->getVisibleSize();
    bool saved = false;
    if (RefPtr<RenderTexture> target = RenderTexture::create(visible.width, visible.height)) {
        target->begin();
        target->renderScene();
        target->end();
        saved = target->saveToFile(kShotFile);
    }
    if (saved) {
        // The picture is saved under its bare name, while sharing needs the full path.
        strShotPath = FileUtils::getInstance()->getWritablePath() + kShotFile;
    } else {
        ZX_LOGW("ScreenCapture: no picture of the screen could be saved; sharing without one");
        strShotPath.clear();
    }
    // Reached on both outcomes, so a failed capture does not leave the banner hidden.
    ads->ShowAd();
}

void SocialManager::ShareSNS(const std::string& text) {
    // The path is not cleared here: a second share without a new capture sends the same picture.
    Commons::ShareSNS(text, strShotPath);
}

} // namespace zx::game
