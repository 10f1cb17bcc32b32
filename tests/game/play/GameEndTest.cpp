#include "game/play/Game.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/input/KeypadDispatcher.h"
#include "engine/input/MenuItem.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/app/Commons.h"
#include "game/progression/HeroSkillManager.h"
#include "game/progression/StageManager.h"
#include "game/records/StageItem.h"
#include "game/scenes/Intro.h"
#include "game/scenes/StoryLayer.h"
#include "tests/game/play/PlayFixture.h"
#include "tests/support/ScreenProbe.h"

namespace zx::game {
namespace {

using test::PlayTest;

class EndTest : public PlayTest {
protected:
    static StageItem& Stage(int id) { return *StageManager::CreateInstance()->GetStageItem(id); }
    static GameHelperData& Record() { return Helper()->GetGameHelperData(); }
    std::vector<std::string> Posts(const std::string& board) const {
        std::vector<std::string> scores;
        for (const auto& call : host.callsOf("RecordScore"))
            if (call.args.size() == 2 && call.args[1] == board)
                scores.push_back(call.args[0]);
        return scores;
    }
    test::ScreenProbe probe;
    std::vector<std::string> Achievements() const {
        std::vector<std::string> ids;
        for (const auto& call : host.callsOf("AchievementsClear"))
            ids.push_back(call.args.empty() ? "" : call.args[0]);
        return ids;
    }
    // A run on stage 1 that killed this many.
    Game* RunWithKills(double kills, bool event = false) {
        Player p;
        p.event = event;
        Game* run = QuietStart(p, false);
        Logic()->dScore = kills;
        host.clear();
        return run;
    }
};

TEST_F(EndTest, ARunAddsItsKillsToTheStageAndPostsThem) {
    Game* run = RunWithKills(42);
    Stage(1).dBestScore = 40;
    Stage(1).dTotalScore = 100;
    run->GoBackMain();
    EXPECT_TRUE(run->bGameOver);
    EXPECT_TRUE(run->bResultShown);
    EXPECT_DOUBLE_EQ(Stage(1).dTotalScore, 142);
    EXPECT_DOUBLE_EQ(Stage(1).dBestScore, 42);
    EXPECT_TRUE(Logic()->bNewRecord);
    EXPECT_EQ(Posts("stage1"), std::vector<std::string>{"42"});
    EXPECT_FALSE(HeroSkillManager::CreateInstance()->bSkillRunning);
}

TEST_F(EndTest, KillsThatOnlyEqualTheBestSetNoRecord) {
    Game* run = RunWithKills(40);
    Stage(1).dBestScore = 40;
    run->GoBackMain();
    EXPECT_FALSE(Logic()->bNewRecord);
    EXPECT_DOUBLE_EQ(Stage(1).dBestScore, 40);
}

// An event-stage run pays its triple coins during the run but records
// nothing at its end.
TEST_F(EndTest, AnEventRunRecordsNothing) {
    Game* run = RunWithKills(150, true);
    Record().nDogModeCnt = 3;
    Record().nWingModeCnt = -1;
    Stage(1).dTotalScore = 1000;
    Logic()->bNewRecord = true;
    run->GoBackMain();
    EXPECT_TRUE(run->IsRunRecorded());
    EXPECT_TRUE(run->bResultShown);
    EXPECT_DOUBLE_EQ(Stage(1).dTotalScore, 1000);
    EXPECT_FALSE(Logic()->bNewRecord);
    EXPECT_TRUE(host.callsOf("RecordScore").empty());
    EXPECT_TRUE(Achievements().empty());
    EXPECT_EQ(Record().nDogModeCnt, 3);
    EXPECT_EQ(Record().nWingModeCnt, -1);
}

// 100 kills bring the event stage a step closer; a damaged negative count
// starts again from 1. 40 kills only mend a negative wing count.
TEST_F(EndTest, TheEventStageCountersFollowTheKills) {
    struct Case {
        double kills;
        int dogBefore, wingBefore;
        int dogAfter, wingAfter;
    };
    const Case cases[] = {
        {100, 0, 0, 1, 0},   {100, -5, 3, 2, 3}, {250, 7, -2, 8, 1},
        {99, -3, -3, -3, 1}, {40, 5, -1, 5, 1},  {39, -1, -1, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kills);
        Game* run = RunWithKills(c.kills);
        Record().nDogModeCnt = c.dogBefore;
        Record().nWingModeCnt = c.wingBefore;
        run->GoBackMain();
        EXPECT_EQ(Record().nDogModeCnt, c.dogAfter);
        EXPECT_EQ(Record().nWingModeCnt, c.wingAfter);
        NextCase();
    }
}

// One achievement at most: the first threshold this run carried the total
// over every stage past.
TEST_F(EndTest, TheTotalKillAchievementIsTheThresholdThisRunPassed) {
    struct Case {
        double total; // over every stage, this run included
        double kills;
        const char* id; // empty: none
    };
    const Case cases[] = {{150, 60, "27"},    {150, 20, ""},     {1005, 10, "28"},
                          {99, 99, ""},       {99, 5, ""},       {100, 1, "27"},
                          {10050, 100, "29"}, {100004, 5, "30"}, {250000, 100, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "total " << c.total << " after " << c.kills);
        Game* run = RunWithKills(c.kills);
        Stage(2).dTotalScore = c.total - c.kills;
        run->GoBackMain();
        EXPECT_DOUBLE_EQ(StageManager::CreateInstance()->GetTotalZombieKill(), c.total);
        const std::vector<std::string> expected =
            *c.id ? std::vector<std::string>{c.id} : std::vector<std::string>{};
        EXPECT_EQ(Achievements(), expected);
        NextCase();
    }
}

// However many ways the run is ended — the leave button under the page, the
// offer declined after a fall, the house falling again — it is recorded
// once.
TEST_F(EndTest, ARunIsRecordedOnce) {
    Game* run = RunWithKills(120);
    Record().nDogModeCnt = 0;
    const int runs = Helper()->nRunsEnded;
    run->GoBackMain();
    run->GoBackMain();
    run->ReadyHealMode(0);
    run->GoBackMain();
    EXPECT_DOUBLE_EQ(Stage(1).dTotalScore, 120);
    EXPECT_EQ(Posts("stage1").size(), 1u);
    EXPECT_EQ(Record().nDogModeCnt, 1);
    EXPECT_EQ(Helper()->nRunsEnded, runs + 1);
    EXPECT_EQ(host.callsOf("AchievementsClear").size(), 1u);
}

// A run left while heal mode ran never comes back to life.
TEST_F(EndTest, ARunLeftDuringHealModeStaysEnded) {
    // Before the field freezes, while the god comes down, while it counts.
    for (double leaveAt : {0.5, 2.5, 4.0}) {
        SCOPED_TRACE(leaveAt);
        Game* run = QuietStart(1, false);
        Invest()->ChangeHp(-(Invest()->GetHp() - 0.5f));
        run->HpCrash(nullptr);
        Seconds(leaveAt);
        run->GoBackMain();
        run->GameResumeAll(); // whatever resumes the field after
        Seconds(20);
        EXPECT_TRUE(run->bGameOver);
        EXPECT_TRUE(run->IsRunRecorded());
        NextCase();
    }
}

// A run ended through the pause panel's leave button is recorded as one
// ended by a fall the stopwatch cannot mend: the same record, posts,
// counter and bonus, and the same page, whose button leads to the map.
TEST_F(EndTest, LeavingThroughThePausePanelEndsTheRunAsAFallDoes) {
    struct Outcome {
        double total, best, coins;
        std::vector<std::string> posts;
        int dogCount;
        bool newRecord;
    };
    std::vector<Outcome> outcomes;
    for (bool leave : {false, true}) {
        SCOPED_TRACE(leave ? "leave" : "fall");
        Game* run = RunWithKills(200);
        Logic()->dRunCoin = 1000; // the page's bonus: 200 / 100 x 1000 / 100 = 20
        Record().nDogModeCnt = 0;
        Stage(1).dBestScore = 150;
        const double coins = Money().nCoin;
        if (leave) {
            Director::getInstance()->getKeypadDispatcher()->dispatchKeyBack();
            Seconds(0.5);
            ASSERT_TRUE(probe.tap(probe.menuItem(Commons::GetStringFromKey("gomain", "gomain"))));
        } else {
            run->nFallCount = 1; // no keys: the second fall ends the run
            Invest()->ChangeHp(-(Invest()->GetHp() - 0.5f));
            run->HpCrash(nullptr);
            Seconds(1.05);
        }
        ASSERT_TRUE(run->IsRunRecorded());
        EXPECT_TRUE(run->pStoryLayer->StoryPopupShow());
        EXPECT_TRUE(Helper()->bPopupOpen);
        outcomes.push_back({Stage(1).dTotalScore, Stage(1).dBestScore, Money().nCoin - coins,
                            Posts("stage1"), Record().nDogModeCnt, Logic()->bNewRecord});

        // The page's button shows after its fade; it closes the page and
        // leads to the title scene on the map.
        Seconds(3);
        ASSERT_TRUE(probe.tap(probe.menuItem("OK")));
        EXPECT_TRUE(Helper()->bGoMap);
        EXPECT_EQ(Posts("total"), std::vector<std::string>{"200"});
        Frames(1);
        Scene* now = Director::getInstance()->getRunningScene();
        ASSERT_TRUE(now && !now->getChildren().empty());
        EXPECT_NE(dynamic_cast<Intro*>(now->getChildren().front().get()), nullptr);
        EXPECT_DOUBLE_EQ(Money().nCoin - coins, 20) << "the bonus is paid once";
        NextCase();
    }
    ASSERT_EQ(outcomes.size(), 2u);
    for (const Outcome& o : outcomes) {
        EXPECT_DOUBLE_EQ(o.total, 200);
        EXPECT_DOUBLE_EQ(o.best, 200);
        EXPECT_DOUBLE_EQ(o.coins, 20);
        EXPECT_EQ(o.posts, std::vector<std::string>{"200"});
        EXPECT_EQ(o.dogCount, 1);
        EXPECT_TRUE(o.newRecord);
    }
}

TEST_F(EndTest, ClosingThePagePostsTheTotalAndReturnsToTheMap) {
    Game* run = RunWithKills(30);
    Stage(3).dTotalScore = 500;
    run->GoBackMain();
    host.clear();
    Helper()->bGoMap = false;
    run->GoBackRealMain();
    run->GoBackRealMain();
    EXPECT_EQ(Posts("total"), std::vector<std::string>{"530"});
    EXPECT_TRUE(Helper()->bGoMap);
    EXPECT_FALSE(run->bGameOver);
    Frames(1);
    Scene* now = Director::getInstance()->getRunningScene();
    ASSERT_TRUE(now);
    ASSERT_FALSE(now->getChildren().empty());
    EXPECT_NE(dynamic_cast<Intro*>(now->getChildren().front().get()), nullptr);
}

} // namespace
} // namespace zx::game
