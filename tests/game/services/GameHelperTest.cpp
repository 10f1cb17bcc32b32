/*
 * Checks the counters and flags that GameHelper keeps between scenes and launches: when the event
 * stage is offered, how days and runs are counted, what the sound switch does, and which state a
 * reload clears. Tests write the counters directly, call one operation and read them again. To
 * tell memory from stored data they reopen the store and launch again, with or without a save in
 * between. The helper and the audio engine are shared by the process, so state that no reload
 * resets is put back by hand.
 */
#include "game/services/GameHelper.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioEngine.h"
#include "engine/scene/Director.h"
#include "game/app/GameApp.h"
#include "tests/game/services/ServicesFixture.h"
#include "tests/support/TestScene.h"

namespace zx::game {
namespace {

class GameHelperTest : public test::ServicesTest {
protected:
    GameHelper& helper() { return *GameHelper::CreateInstance(); }
    GameHelperData& counters() { return helper().GetGameHelperData(); }
};

TEST_F(GameHelperTest, EventStageFollowsTheRunAndModeCounters) {
    struct Case {
        int games, dogCount;
        bool offered;
        int dogCountAfter;
    };
    // With 5 runs, counters of 3, 7, 14 and 21 bring an offer and move on by one, so 7 becomes 8.
    // Counters of 1, 4 and 6 bring none and stay. With 0 or 4 runs even a counter of 3 brings
    // none, and a counter of -5 is set to 1.
    const Case cases[] = {
        {5, 3, true, 4},  {5, 4, false, 4},  {5, 7, true, 8},   {5, 14, true, 15},
        {5, 6, false, 6}, {5, 21, true, 22}, {5, 1, false, 1},  {4, 3, false, 3},
        {4, 7, false, 7}, {0, 3, false, 3},  {5, -5, false, 1}, {200, 9, false, 9},
    };
    Launch();
    for (const Case& c : cases) {
        // Both counters are written for each case, because the call may change the second one.
        counters().nGameCount = c.games;
        counters().nDogModeCnt = c.dogCount;
        EXPECT_EQ(helper().Check_Dog_Mode(), c.offered)
            << c.games << " runs, counter " << c.dogCount;
        EXPECT_EQ(counters().nDogModeCnt, c.dogCountAfter)
            << c.games << " runs, counter " << c.dogCount;
    }
}

TEST_F(GameHelperTest, AnOfferedEventIsNotOfferedAgainOnTheNextVisit) {
    Launch();
    counters().nGameCount = 10;
    counters().nDogModeCnt = 3;
    EXPECT_TRUE(helper().Check_Dog_Mode());
    // The first offer moved the counter from 3 to 4, which brings no offer, although the number of
    // runs is still 10.
    EXPECT_FALSE(helper().Check_Dog_Mode());
}

TEST_F(GameHelperTest, PlayDaysCountOncePerCalendarDayAcrossLaunches) {
    Launch();
    helper().SetDailyGiftFlag();
    EXPECT_EQ(counters().nDayCount, 1);
    // The day is kept as the host's month and day read as one number, 1223 for 23 December. A day
    // is counted when that number differs from the stored one.
    EXPECT_EQ(counters().nDay, 1223);
    counters().bDailyGift = true; // taken today
    GameApp::SaveDataAll();

    reopenStore(); // a second launch the same day
    Launch();
    helper().SetDailyGiftFlag();
    EXPECT_EQ(counters().nDayCount, 1);
    EXPECT_TRUE(counters().bDailyGift);

    host.answers["getDayMMdd"] = "1224"; // back on the next day
    helper().SetDailyGiftFlag();
    // The second call on the same date must not count again, so the total is 2 and not 3.
    helper().SetDailyGiftFlag();
    EXPECT_EQ(counters().nDayCount, 2);
    EXPECT_EQ(counters().nDay, 1224);
    EXPECT_FALSE(counters().bDailyGift);
}

TEST_F(GameHelperTest, InitManagerClearsTheFlagsButKeepsTheScenesLayers) {
    Launch();
    GameApp::ConfigureEngine();
    const test::TestScene* scene = test::TestScene::Run(test::TestScene::kTitle);
    GameHelper& h = helper();
    // All six flags start out true, so the check below fails if even one of them is not cleared.
    h.bPopupOpen = h.bGoMap = h.bReviewShown = h.bMenuOpen = h.bPauseOpen = h.bDogMode = true;
    h.InitManager();
    EXPECT_FALSE(h.bPopupOpen || h.bGoMap || h.bReviewShown || h.bMenuOpen || h.bPauseOpen ||
                 h.bDogMode);
    // The scene stays on screen during a reload. If its kind and layers were cleared too, later
    // calls would have no layer to work on until another scene started.
    EXPECT_EQ(h.nSceneKind, 1);
    EXPECT_EQ(h.pTopLayer, scene->topLayer());
    EXPECT_EQ(h.pStoryLayer, scene->storyLayer());
}

TEST_F(GameHelperTest, TheScenesLayersAreForgottenWhenTheyLeaveTheScene) {
    Launch();
    GameApp::ConfigureEngine();
    test::TestScene::Run(test::TestScene::kTitle);
    // The new scene registers its layers before the old ones are gone. A layer that leaves may
    // therefore clear the pointer only while it is still its own.
    const test::TestScene* next = test::TestScene::Run(test::TestScene::kPlay);
    EXPECT_EQ(helper().pTopLayer, next->topLayer())
        << "the old scene's leaving keeps the new one's";
    EXPECT_EQ(helper().pStoryLayer, next->storyLayer());
    Director::getInstance()->reset(); // the scene goes, and its layers with it
    EXPECT_EQ(helper().pTopLayer, nullptr);
    EXPECT_EQ(helper().pStoryLayer, nullptr);
}

TEST_F(GameHelperTest, TheSoundSwitchMutesEffectsStopsTheMusicAndComesBack) {
    GameApp::ConfigureEngine(); // where the music is found
    Launch();
    AudioEngine* audio = AudioEngine::getInstance();
    ASSERT_TRUE(audio->isDeviceOpen()) << "tests play sound on SDL's dummy driver";
    // A volume unlike 0.1 and 1.0 shows that the switch sets both values itself and does not bring
    // back the earlier one.
    audio->setEffectsVolume(0.6f);
    ASSERT_FALSE(counters().bFbLike);

    // The return value tells whether sound is now on, while bFbLike is true when it is off. The
    // two are opposites after each switch.
    EXPECT_FALSE(helper().SwitchSound());
    EXPECT_TRUE(counters().bFbLike);
    EXPECT_FLOAT_EQ(audio->getEffectsVolume(), 0.1f);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());

    audio->setBackgroundMusicVolume(0.3f);
    EXPECT_TRUE(helper().SwitchSound());
    EXPECT_FALSE(counters().bFbLike);
    EXPECT_FLOAT_EQ(audio->getEffectsVolume(), 1.0f);
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 1.0f);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());

    // The switch is part of the record: the next save keeps it.
    helper().SwitchSound();
    GameApp::SaveDataAll();
    reopenStore();
    Launch();
    EXPECT_TRUE(counters().bFbLike);
    // The audio engine outlives this test, so music must not be left playing for the next one.
    audio->stopBackgroundMusic();
}

TEST_F(GameHelperTest, RunsEndedAreCountedForTheWholeProcess) {
    Launch();
    helper().nRunsEnded = 2;
    helper().InitManager(); // a cloud restore reloads the records, not this
    EXPECT_EQ(helper().nRunsEnded, 2);
    // InitManager() keeps this count, so it is set back by hand for the tests that follow.
    helper().nRunsEnded = 0;
}

TEST_F(GameHelperTest, RunsAreCountedInMemoryAndKeptByTheNextSave) {
    Launch();
    helper().IncreaseGamePlayCount();
    helper().IncreaseGamePlayCount();
    EXPECT_EQ(counters().nGameCount, 2);
    reopenStore();
    Launch();
    EXPECT_EQ(counters().nGameCount, 0); // not saved yet

    helper().IncreaseGamePlayCount();
    GameApp::SaveDataAll();
    reopenStore();
    Launch();
    // The total is 1 and not 3, since the two runs before the reopening were not saved.
    EXPECT_EQ(counters().nGameCount, 1);
}

} // namespace
} // namespace zx::game
