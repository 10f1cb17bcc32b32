/*
 * Drives the social manager against the recording host: a test sets the text answers in
 * host.answers, calls the manager, then reads the requests from host.calls. The daily counter is
 * followed across launches, where reopenStore and Launch together stand for a restart. A cloud
 * load is a small state machine: LoadDataForCloud raises bCloudLoadWait, and CheckLoadDataForCloud
 * asks the host until the answer is 1. ScreenCapture leaves its path in strShotPath, which
 * ShareSNS then sends along with the text.
 */
#include "game/services/SocialManager.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/app/Commons.h"
#include "game/records/GameData.h"
#include "game/records/RecordKeys.h"
#include "tests/game/services/ServicesFixture.h"

namespace zx::game {
namespace {

using Args = std::vector<std::string>;

class SocialManagerTest : public test::ServicesTest {
protected:
    void TearDown() override {
        // The sink set by CaptureLog holds this fixture's address, so it has to go before the
        // fixture does.
        Log::setSink(nullptr);
        // Some tests move the writable path; dropping the instance keeps that setting from
        // reaching the next test.
        FileUtils::destroyInstance();
        ServicesTest::TearDown();
    }

    SocialManager& social() { return *SocialManager::CreateInstance(); }
    SocialData& record() { return social().GetSocialData(); }

    // The stored record, as the next launch would read it.
    static int StoredInt(const char* key) {
        // Reads through GameData and not through the live record, so a value changed only in
        // memory does not show up here.
        RefPtr<Dictionary> stored = GameData::CreateInstance()->LoadData(kKeySocial);
        return Commons::GetIntFromDictionary(key, stored.get());
    }

    // A line counts when the text stands anywhere in it, so a prefix added by the logger does no
    // harm.
    std::vector<std::string> LogLinesStartingWith(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const std::string& line : lines_)
            if (line.find(prefix) != std::string::npos)
                out.push_back(line);
        return out;
    }
    // Lines are copied, as the view is only good during the call, and they pile up until the test
    // ends.
    void CaptureLog() {
        Log::setSink([this](LogLevel, std::string_view line) { lines_.emplace_back(line); });
    }

private:
    std::vector<std::string> lines_;
};

TEST_F(SocialManagerTest, ALaunchOnANewDayResetsTheVideoCounterAndStoresTheDay) {
    Launch();
    EXPECT_EQ(record().nNowDateMMdd, 1223);
    record().nEmailInvite = 2; // two videos watched today
    // The counter was changed in memory only; without this save the reopened store would not hold
    // the 2.
    GameApp::SaveDataAll();

    reopenStore(); // the second launch that day keeps them
    CaptureLog();
    Launch();
    EXPECT_EQ(record().nEmailInvite, 2);
    EXPECT_EQ(LogLinesStartingWith("dayday").size(), 1u);

    host.answers["getDayMMdd"] = "1224";
    reopenStore(); // the first launch of the next day
    Launch();
    EXPECT_EQ(record().nEmailInvite, 0);
    EXPECT_EQ(record().nNowDateMMdd, 1224);
    reopenStore(); // stored at once, without a background save
    EXPECT_EQ(StoredInt("nEmailInvite"), 0);
    EXPECT_EQ(StoredInt("nNowDateMMdd"), 1224);
    // The total covers both captured launches: one line from the same-day launch and three from
    // the new day. The very first launch ran before the capture began.
    EXPECT_EQ(LogLinesStartingWith("dayday").size(), 4u); // one check, three on a new day
}

TEST_F(SocialManagerTest, TheSameDateAYearLaterIsTheSameDay) {
    Launch();
    record().nEmailInvite = 1;
    GameApp::SaveDataAll();
    // Only the clock moves. The day is compared as month and day without a year, so 1223 equals
    // the stored 1223 and the counter keeps its 1.
    Clock::advance(365 * 24 * 3600.0); // the host still answers 1223
    reopenStore();
    Launch();
    EXPECT_EQ(record().nEmailInvite, 1);
}

TEST_F(SocialManagerTest, GameServiceRequestsReachTheHostWithTheirTexts) {
    Launch();
    host.clear();
    social().GooglePlusLogIn();
    social().AchievementsClear("26");
    social().RecordScore("1200", "stage3");
    social().ShowLeaderboard();
    social().ShowAchievements();
    social().GooglePlusLogOut();
    // Six requests give six calls in the same order, so the indexes below follow the lines above,
    // and no request brings a second call with it.
    ASSERT_EQ(host.calls.size(), 6u);
    EXPECT_EQ(host.calls[1].args, (Args{"26"}));
    EXPECT_EQ(host.calls[2].args, (Args{"1200", "stage3"}));
    EXPECT_EQ(host.calls[5].op, "GooglePlusLogOut");
}

TEST_F(SocialManagerTest, SignedInOnlyWhenTheHostAnswersOne) {
    struct Case {
        const char* answer;
        bool signedIn;
    };
    // The answer is read as a leading number that must equal 1: " 1" and "1abc" both give 1, while
    // "2" is a number but not a yes.
    const Case cases[] = {{"1", true}, {" 1", true},   {"0", false},  {"2", false},
                          {"", false}, {"yes", false}, {"1abc", true}};
    for (const Case& c : cases) {
        host.answers["isSignInPlus"] = c.answer;
        EXPECT_EQ(social().isSignInPlus(), c.signedIn) << '"' << c.answer << '"';
    }
}

TEST_F(SocialManagerTest, TheCloudPollDoesNotReachTheHostWhileNothingIsPending) {
    Launch();
    host.clear();
    social().CheckLoadDataForCloud();
    social().CheckLoadDataForCloud();
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(SocialManagerTest, APendingLoadIsPolledUntilTheHostSaysOne) {
    Launch();
    social().LoadDataForCloud();
    EXPECT_EQ(host.callsOf("LoadDataForCloud").size(), 1u);
    // None of these ends the wait, not even "nothing_data", which has a meaning only as the answer
    // to LoadDataSuccess.
    for (const char* answer : {"0", "", "2", "nothing_data"}) {
        host.answers["CheckLoadDataForCloud"] = answer;
        social().CheckLoadDataForCloud();
        EXPECT_TRUE(social().bCloudLoadWait) << answer;
    }
    EXPECT_TRUE(host.callsOf("LoadDataSuccess").empty());
    host.answers["CheckLoadDataForCloud"] = "1";
    // The load finishes with nothing to restore; the wait must still end and the loading sign
    // still be hidden.
    host.answers["LoadDataSuccess"] = "nothing_data";
    social().CheckLoadDataForCloud();
    EXPECT_FALSE(social().bCloudLoadWait);
    EXPECT_EQ(host.callsOf("LoadDataSuccess").size(), 1u);
    EXPECT_EQ(host.callsOf("hideLoading").size(), 1u);
    social().CheckLoadDataForCloud();
    // Four refused polls and the accepted one make five; the last call stops at the cleared flag.
    EXPECT_EQ(host.callsOf("CheckLoadDataForCloud").size(), 5u); // not asked again
}

TEST_F(SocialManagerTest, AnUnreachableHostGivesThePresets) {
    Launch();
    host.setUnreachable();
    EXPECT_FALSE(social().isSignInPlus());
    social().LoadDataForCloud();
    social().CheckLoadDataForCloud();
    // A second poll shows that a failed one neither ends the wait nor counts as an answer of 1.
    social().CheckLoadDataForCloud();
    EXPECT_TRUE(social().bCloudLoadWait); // still pending, nothing applied
}

TEST_F(SocialManagerTest, AScreenshotOfTheRunningSceneGoesWithTheShare) {
    FileUtils::getInstance()->setWritablePath((folder() / "writable").string());
    Director::getInstance()->runWithScene(Scene::create());
    Launch();
    host.clear();
    social().ScreenCapture();
    const std::string expected = FileUtils::getInstance()->getWritablePath() + "ScreenShot.jpg";
    EXPECT_EQ(social().strShotPath, expected);
    std::ifstream picture(expected, std::ios::binary);
    // Starts as zeros, so a missing or empty file fails the checks below. The casts are needed
    // because a signed char would hold 0xFF as -1.
    char magic[2] = {};
    picture.read(magic, 2);
    EXPECT_EQ(static_cast<unsigned char>(magic[0]), 0xFF); // a JPEG
    EXPECT_EQ(static_cast<unsigned char>(magic[1]), 0xD8);
    ASSERT_FALSE(host.calls.empty());
    EXPECT_EQ(host.calls.front().op, "HideBannerAd"); // before the picture is taken
    EXPECT_EQ(host.calls.front().args, (Args{"0", "0"}));

    const std::string text =
        std::string("I held the line ") + kShareHashtag + " \n" + Commons::GetDownLink();
    social().ShareSNS(text);
    ASSERT_EQ(host.callsOf("ShareSNS").size(), 1u);
    // The text arrives unchanged, with its hashtag, line break and link, next to the path of the
    // picture just taken.
    EXPECT_EQ(host.callsOf("ShareSNS")[0].args, (Args{text, expected}));
}

TEST_F(SocialManagerTest, AFailedScreenshotStillSharesWithoutAPicture) {
    FileUtils::getInstance()->setWritablePath((folder() / "writable").string());
    Director::getInstance()->runWithScene(Scene::create());
    Launch();
    // Leaves a real path behind, so the test can tell a cleared path from one that was never set.
    // If the failure kept it, the share would send the old picture.
    social().ScreenCapture(); // an earlier picture
    ASSERT_FALSE(social().strShotPath.empty());

    // The writable folder is now a plain file: nothing can be saved under it.
    const std::filesystem::path blocked = folder() / "blocked";
    // The temporary stream closes at the end of the statement, so the file is on disk before a
    // folder is asked for beneath it.
    std::ofstream(blocked) << "not a folder";
    FileUtils::getInstance()->setWritablePath((blocked / "inside").string());
    social().ScreenCapture();
    EXPECT_EQ(social().strShotPath, "");
    social().ShareSNS("text");
    ASSERT_EQ(host.callsOf("ShareSNS").size(), 1u);
    EXPECT_EQ(host.callsOf("ShareSNS")[0].args, (Args{"text", ""}));
}

} // namespace
} // namespace zx::game
