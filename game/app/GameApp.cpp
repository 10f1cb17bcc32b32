/*
 * Turns the engine's launch, background and foreground callbacks into calls on the manager
 * singletons, the record table and the director. Launch sets up the display, then the managers,
 * then sends the usage events and runs the first scene, so that the events read counters that have
 * been loaded. Going to the background reports the coin total, books the reminder and saves before
 * the director and the audio are paused; coming back resumes them and catches up on the time away.
 */
#include "game/app/GameApp.h"

#include <climits>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "game/app/Commons.h"
#include "game/progression/EnergyManager.h"
#include "game/progression/MoneyManager.h"
#include "game/scenes/FirstScene.h"
#include "game/services/GameHelper.h"
#include "game/services/RecordTable.h"
#include "game/services/SocialManager.h"

namespace zx::game {
namespace {

constexpr float kDesignWidth = 320;
constexpr float kDesignHeight = 534;
constexpr double kFrameInterval = 0.016666666666666666;

} // namespace

// Commons keeps the address and nothing here owns the host, so the host must outlive this object;
// the destructor detaches it again.
GameApp::GameApp(HostBridge& host) {
    Commons::AttachHost(&host);
}

GameApp::~GameApp() {
    Commons::AttachHost(nullptr);
}

void GameApp::ConfigureEngine() {
    Director* director = Director::getInstance();
    FileUtils::getInstance()->setSearchPaths({"hd", "data"});
    // 640 picture pixels over 320 design points give a factor of 2, so a picture 100 pixels wide
    // takes 50 points. ExactFit stretches the 320 by 534 area over the whole screen, each axis by
    // its own factor.
    director->setContentScaleFactor(640.0f / kDesignWidth);
    director->setDesignResolutionSize(kDesignWidth, kDesignHeight, ResolutionPolicy::ExactFit);
}

bool GameApp::applicationDidFinishLaunching() {
    ConfigureEngine();
    InitMangerAll();
    Director* director = Director::getInstance();
    director->setDisplayStats(false);
    director->setAnimationInterval(kFrameInterval);
    GameLog();
    director->runWithScene(CreateFirstScene());
    return true;
}

void GameApp::applicationDidEnterBackground() {
    Director::getInstance()->stopAnimation();
    // The whole coin total ("%.0f"), however large it has grown.
    SocialManager::CreateInstance()->RecordScore(
        Commons::DoubleToString(MoneyManager::CreateInstance()->GetMoneyData().nCoin), "G");
    GameLog();
    // The treasure reminder goes out on every background, full energy or not:
    // the rest of the period being counted now.
    Commons::LocalPush(EnergyManager::CreateInstance()->GetReminderDelay(),
                       Commons::GetStringFromKey("tresure_push", "tresure_push"));
    // Saved after the steps above, so that whatever they change in the records is kept too. The
    // default argument keeps the write off the writer thread.
    SaveDataAll();
    Director::getInstance()->pause();
    AudioEngine::getInstance()->pauseAllEffects();
    AudioEngine::getInstance()->pauseBackgroundMusic();
}

// An open pause panel holds back just the director; energy, the gift flag and audio are brought up
// to date either way.
void GameApp::applicationWillEnterForeground() {
    // While the pause panel is open the game stays paused until it closes.
    if (!GameHelper::CreateInstance()->bPauseOpen) {
        Director* director = Director::getInstance();
        director->startAnimation();
        director->resume();
    }
    ZX_LOGI("applicationWillEnterForeground");
    EnergyManager::CreateInstance()->AdjustEnergy(); // the time away, from the last save
    GameHelper::CreateInstance()->SetDailyGiftFlag();
    AudioEngine::getInstance()->resumeAllEffects();
    AudioEngine::getInstance()->resumeBackgroundMusic();
}

void GameApp::InitMangerAll() {
    RecordTable::InitAll();
}

void GameApp::SaveDataAll(bool writeBehind) {
    RecordTable::SaveAll(writeBehind);
}

std::vector<std::pair<std::string, std::string>> GameApp::UsageEvents(int dayCount, int gameCount,
                                                                      int socialCount) {
    struct Bucket {
        int upTo; // the bucket holds counts up to and including this
        const char* name;
    };
    constexpr int kAbove = INT_MAX;
    static constexpr Bucket kDays[] = {{1, "DAY_COUNT1"}, {2, "DAY_COUNT2"},
                                       {3, "DAY_COUNT3"}, {4, "DAY_COUNT4"},
                                       {5, "DAY_COUNT5"}, {kAbove, "DAY_COUNT6_"}};
    static constexpr Bucket kPlays[] = {{5, "PLAY_COUNT0_5"},       {10, "PLAY_COUNT5_10"},
                                        {20, "PLAY_COUNT10_20"},    {30, "PLAY_COUNT20_30"},
                                        {50, "PLAY_COUNT30_50"},    {100, "PLAY_COUNT50_100"},
                                        {200, "PLAY_COUNT100_200"}, {kAbove, "PLAY_COUNT200_"}};
    static constexpr Bucket kSocial[] = {
        {5, "SOCIAL_COUNT2_5"}, {10, "SOCIAL_COUNT5_10"}, {kAbove, "SOCIAL_COUNT10_"}};
    std::vector<std::pair<std::string, std::string>> events;
    // Takes the first bucket whose limit is not below the count, so a table must rise and end with
    // kAbove. UsageEvents(2, 37, 0) gives DAY_COUNT 2, DAY_COUNT2, PLAY_COUNT 37, PLAY_COUNT30_50,
    // SOCIAL_COUNT 0 and SOCIAL_COUNT2_5.
    auto add = [&events](const char* exact, int count, const auto& buckets) {
        events.emplace_back(exact, Commons::IntToString(count));
        for (const Bucket& b : buckets) {
            if (count <= b.upTo) { // the lowest bucket also takes zero and negatives
                events.emplace_back(b.name, "-");
                break;
            }
        }
    };
    add("DAY_COUNT", dayCount, kDays);
    add("PLAY_COUNT", gameCount, kPlays);
    add("SOCIAL_COUNT", socialCount, kSocial);
    return events;
}

void GameApp::GameLog() {
    const GameHelperData& counters = GameHelper::CreateInstance()->GetGameHelperData();
    for (const auto& [name, value] :
         UsageEvents(counters.nDayCount, counters.nGameCount, counters.nSocialCount))
        Commons::LogEvent(name, value);
}

} // namespace zx::game
