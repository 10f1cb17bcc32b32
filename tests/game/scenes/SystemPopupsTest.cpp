/*
 * Opens the message popup, the game service and cloud menus and the review prompt on a test scene,
 * taps their buttons, and checks the results. These show in three places: the scene's children,
 * the flags in the shared GameHelper, and the calls recorded by the host that stands in for the
 * platform. Texts and answers the host should give are set before a popup opens. Clearing the host
 * afterwards leaves only the calls caused by the tap.
 */
#include "game/scenes/SystemPopups.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioEngine.h"
#include "engine/display/Label.h"
#include "engine/input/MenuItem.h"
#include "game/app/Commons.h"
#include "game/app/StoreLinks.h"
#include "game/progression/MoneyManager.h"
#include "game/services/GameHelper.h"
#include "game/services/SocialManager.h"
#include "tests/support/SceneFixture.h"

namespace zx::game {
namespace {

using Args = std::vector<std::string>;

GameHelper& Helper() {
    return *GameHelper::CreateInstance();
}

class SystemPopupsTest : public test::SceneFixture {
protected:
    // Null when no popup is open, which is how the tests check that a button closed it.
    Node* Popup() const { return scene().getChildByTag(SystemPopups::kTagPopup); }
    bool Tap(const std::string& pictureOrCaption) {
        // The probe finds a button by its caption or by its picture's file name, so both kinds of
        // string can be passed.
        MenuItem* item = probe.menuItem(pictureOrCaption);
        EXPECT_NE(item, nullptr) << "no button " << pictureOrCaption;
        return item && probe.tap(item);
    }
    // Counts from the last host.clear(), so calls from earlier taps are included if a test does
    // not clear in between.
    std::size_t Calls(const char* op) const { return host.callsOf(op).size(); }
};

TEST_F(SystemPopupsTest, AMessageShowsItsTextUnderTheHeroAndOkClosesIt) {
    for (const int kind : {test::TestScene::kTitle, test::TestScene::kPlay}) {
        Run(kind);
        host.texts["need_key"] = "You need more keys.";
        scene().ShowPopup("need_key");
        Node* panel = Popup();
        ASSERT_NE(panel, nullptr);
        const Size size = panel->getContentSize();
        // The position is the panel's lower left corner, placed so that its middle falls on (160,
        // 267), the centre of the 320 by 534 screen. A panel of 200 by 100 would sit at (60, 217).
        EXPECT_EQ(panel->getPosition(), Point(160 - size.width / 2, 267 - size.height / 2));
        EXPECT_TRUE(Helper().bPopupOpen);
        EXPECT_TRUE(probe.isSeen(probe.withText("You need more keys.")));
        EXPECT_TRUE(probe.isSeen(probe.withText("notice")));
        Node* hero = probe.withPicture(HeroStandPicture());
        ASSERT_NE(hero, nullptr);
        EXPECT_EQ(hero->getScale(), 0.5f);
        EXPECT_EQ(HeroStandPicture(), "God01_stand01.png");

        // Lowered first so that the check after the tap proves something: the click of OK has to
        // bring the volume back to 1.
        AudioEngine::getInstance()->setEffectsVolume(0.1f);
        ASSERT_TRUE(Tap("OK"));
        EXPECT_EQ(Popup(), nullptr);
        EXPECT_FALSE(Helper().bPopupOpen);
        EXPECT_FLOAT_EQ(AudioEngine::getInstance()->getEffectsVolume(), 1);
    }
}

TEST_F(SystemPopupsTest, TheGameServiceMenuSignsInOrOutAndEachButtonClosesIt) {
    struct Case {
        const char* signedIn;
        const char* caption;
        const char* request;
    };
    const Case cases[] = {{"0", "Sign In", "GooglePlusLogIn"},
                          {"1", "Log Out", "GooglePlusLogOut"}};
    Run(test::TestScene::kPlay);
    for (const Case& c : cases) {
        // The answer has to be in place before the menu opens, because it decides which caption
        // the button gets.
        host.answers["isSignInPlus"] = c.signedIn;
        scene().AndroidGamePopup();
        ASSERT_TRUE(probe.isSeen(probe.withText(c.caption))) << c.caption;
        host.clear();
        ASSERT_TRUE(Tap(c.caption));
        EXPECT_EQ(Calls(c.request), 1u) << c.caption;
        EXPECT_EQ(Popup(), nullptr);
        EXPECT_FALSE(Helper().bPopupOpen);
    }

    // The fraction shows how the coins are turned into a score: 12345.6 is sent as 12346, where
    // cutting it off would send 12345.
    MoneyManager::CreateInstance()->GetMoneyData().nCoin = 12345.6;
    scene().AndroidGamePopup();
    host.clear();
    ASSERT_TRUE(Tap("Android_Rank_btn.png"));
    ASSERT_EQ(Calls("RecordScore"), 1u);
    EXPECT_EQ(host.callsOf("RecordScore")[0].args, (Args{"12346", "G"}));
    // One tap does two things: it records the coins as a score and opens the leaderboard.
    EXPECT_EQ(Calls("ShowLeaderboard"), 1u);
    EXPECT_EQ(Popup(), nullptr);

    scene().AndroidGamePopup();
    ASSERT_TRUE(Tap("Android_Achieve_btn.png"));
    EXPECT_EQ(Calls("ShowAchievements"), 1u);
    // Each button closes the menu, so it is opened again for every tap.
    scene().AndroidGamePopup();
    ASSERT_TRUE(Tap("Popup_X.png"));
    EXPECT_EQ(Popup(), nullptr);
    EXPECT_FALSE(Helper().bPopupOpen);
}

TEST_F(SystemPopupsTest, TheTitleOpensNoMenuOverAMessageAndTheRunReplacesIt) {
    host.texts["need_key"] = "You need more keys.";
    Run(test::TestScene::kTitle);
    scene().ShowPopup("need_key");
    scene().AndroidGamePopup();
    scene().CloudPopup();
    EXPECT_NE(probe.withText("You need more keys."), nullptr) << "the message stays";
    // The close button's picture stands for a menu here, since a message has none. Neither of the
    // two requests may bring one up.
    EXPECT_EQ(probe.withPicture("Popup_X.png"), nullptr) << "no menu opened";

    Run(test::TestScene::kPlay);
    scene().ShowPopup("need_key");
    scene().AndroidGamePopup();
    EXPECT_EQ(probe.withText("You need more keys."), nullptr);
    EXPECT_TRUE(probe.isSeen(probe.menuItem("Popup_X.png"))) << "the menu took its place";
    // Counted by hand because a lookup by tag would find one panel even if the message were still
    // there underneath.
    int panels = 0;
    for (const auto& child : scene().getChildren())
        panels += child->getTag() == SystemPopups::kTagPopup;
    EXPECT_EQ(panels, 1);
}

TEST_F(SystemPopupsTest, TheCloudMenuSendsOrAsksForTheSavedStateAndCloses) {
    Run(test::TestScene::kTitle);
    scene().CloudPopup();
    ASSERT_TRUE(probe.isSeen(probe.withText("save_cloud")));
    host.clear();
    ASSERT_TRUE(Tap("Android_cloud_up_btn.png"));
    EXPECT_EQ(Calls("SaveDataForCloud"), 1u);
    EXPECT_EQ(Popup(), nullptr);
    EXPECT_FALSE(Helper().bPopupOpen);

    scene().CloudPopup();
    ASSERT_TRUE(Tap("Android_cloud_down_btn.png"));
    // The host is not cleared after the upload, so a count of one also shows that the upload did
    // not ask for a load.
    EXPECT_EQ(Calls("LoadDataForCloud"), 1u);
    EXPECT_TRUE(SocialManager::CreateInstance()->bCloudLoadWait) << "the heartbeat will poll it";
    EXPECT_EQ(Popup(), nullptr);
}

TEST_F(SystemPopupsTest, TheReviewPromptSlidesInAndEitherAnswerEndsItForGood) {
    struct Case {
        const char* answer;
        std::size_t opened;
    };
    for (const Case& c : {Case{"OK", 1}, Case{"Cancel", 0}}) {
        Run(test::TestScene::kTitle);
        Helper().GetGameHelperData().bReview = false;
        // Raised by hand so that the check after the answer can see it being lowered.
        Helper().bReviewShown = true;
        scene().popups().ReviewPopup();
        EXPECT_EQ(scene().Calls(), std::vector<std::string>{"GamePauseAll"});
        Node* panel = scene().getChildByTag(SystemPopups::kTagReview);
        ASSERT_NE(panel, nullptr);
        // The prompt starts below the visible area, whose lower edge is at 0. This is read before
        // time passes, as the slide begins from here.
        EXPECT_EQ(panel->getPositionY(), -580);
        EXPECT_TRUE(scene().popups().bReviewPopup);
        // Long enough for the slide to finish, since the next check wants the exact centred
        // position.
        Seconds(0.4);
        EXPECT_EQ(panel->getPositionY(), 267 - panel->getContentSize().height / 2);
        EXPECT_TRUE(probe.isSeen(probe.withText("review")));

        host.clear();
        scene().ClearCalls();
        ASSERT_TRUE(Tap(c.answer));
        EXPECT_EQ(Calls("OpenURL"), c.opened) << c.answer;
        // Cancel opens no page, so there is no first call to read in that case.
        if (c.opened) {
            EXPECT_EQ(host.callsOf("OpenURL")[0].args, Args{StoreLinks::kGamePage});
        }
        // Both answers set bReview, so declining ends the prompt just as going to the store page
        // does.
        EXPECT_TRUE(Helper().GetGameHelperData().bReview) << c.answer;
        EXPECT_FALSE(Helper().bReviewShown);
        EXPECT_FALSE(Helper().bPopupOpen);
        EXPECT_FALSE(scene().popups().bReviewPopup);
        EXPECT_EQ(scene().getChildByTag(SystemPopups::kTagReview), nullptr);
        EXPECT_EQ(scene().Calls(), std::vector<std::string>{"GameResumeAll"});
    }
}

} // namespace
} // namespace zx::game
