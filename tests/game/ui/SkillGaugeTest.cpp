// The god-skill loop on the centre button, over the virtual clock: the gauge
// ticks every half second, a full gauge opens the command window, a command
// becomes a ball, a tap casts it.

#include <string>

#include <gtest/gtest.h>

#include "engine/display/Sprite.h"
#include "engine/input/MenuItem.h"
#include "game/progression/HeroSkillManager.h"
#include "game/ui/MainBtnLayer.h"
#include "tests/game/ui/DeckFixture.h"

namespace zx::game {
namespace {

using test::Calls;
using test::TestScene;

HeroSkillManager& Skills() {
    return *HeroSkillManager::CreateInstance();
}

class SkillGaugeTest : public test::DeckFixture {
protected:
    // Enters a command in the open command window: direction tags, then Do.
    void Enter(std::initializer_list<const char*> buttons) {
        for (const char* picture : buttons) {
            MenuItem* button = probe.menuItem(picture);
            ASSERT_NE(button, nullptr) << picture;
            ASSERT_TRUE(probe.tap(button)) << picture;
        }
    }
    bool CommandWindowShows() const {
        return Window() && Window()->getPictureName() == "Cmd_bg.png";
    }
    std::string Ball(int slot) const {
        Node* holder = deck().pCenterBtn->getChildByTag(slot == 1   ? MainBtnLayer::kTagBall1
                                                        : slot == 2 ? MainBtnLayer::kTagBall2
                                                                    : MainBtnLayer::kTagBall3);
        if (!holder)
            return "no holder";
        for (const RefPtr<Node>& child : holder->getChildren())
            if (!child->getPictureName().empty())
                return child->getPictureName();
        return "no ball";
    }
};

TEST_F(SkillGaugeTest, AFullGaugeAsksForACommandAndACommandBecomesABall) {
    MainBtnLayer& deck = Start(TestScene::kPlay);
    host.clear();
    Seconds(5.01);
    EXPECT_EQ(Skills().nSkillGauge, 10);
    EXPECT_GE(deck.pSkillBar->getScaleX(), 8.9f / 28) << "growing to 10/28";
    EXPECT_LE(deck.pSkillBar->getScaleX(), 10.0f / 28);
    Seconds(9);
    EXPECT_EQ(Skills().nSkillGauge, 28);
    EXPECT_FALSE(Skills().bSkillReady);

    // The first full gauge of a player who knows only Thunder: its page
    // first, and the command window when the page is closed.
    Seconds(0.5);
    EXPECT_TRUE(Skills().bSkillReady);
    EXPECT_TRUE(Skills().bCommandInput);
    EXPECT_EQ(host.callsOf("AchievementsClear").at(0).args.at(0), "15");
    EXPECT_EQ(scene().Count("CreateStory skill 1"), 1);
    EXPECT_FALSE(CommandWindowShows());
    ASSERT_TRUE(CloseStory());
    ASSERT_TRUE(CommandWindowShows());
    EXPECT_EQ(scene().Calls().back(), "GamePauseAll") << "the window pauses the run";
    Seconds(1);
    EXPECT_FLOAT_EQ(Window()->getPositionY(), 0);
    for (const char* hint : {"No_1.png", "No_2.png", "No_3.png"})
        EXPECT_NE(probe.withPicture(hint), nullptr) << hint;

    // The window holds the gauge; once the hints are done, Up, Down and Do
    // make a Thunder ball.
    Seconds(8);
    EXPECT_EQ(Skills().nSkillGauge, 28);
    scene().ClearCalls();
    Enter({"Cmd_Up.png", "Cmd_Down.png", "Cmd_Do.png"});
    EXPECT_FALSE(CommandWindowShows());
    EXPECT_EQ(Ball(1), "Magic_Ball_1.png");
    EXPECT_EQ(Ball(2), "blank.png");
    EXPECT_EQ(Skills().nSkillGauge, 0);
    EXPECT_FALSE(Skills().bSkillReady);
    EXPECT_EQ(scene().Calls().back(), "GameResumeAll");

    // The next full gauge opens the window at once, without the hints; a
    // command that is no owned skill's fails and empties the gauge.
    Seconds(14.5);
    ASSERT_TRUE(CommandWindowShows());
    Seconds(1);
    EXPECT_EQ(probe.withPicture("No_1.png"), nullptr);
    scene().ClearCalls();
    Enter({"Cmd_Left.png", "Cmd_Right.png", "Cmd_Do.png"}); // Fire Rain, not yet bought
    EXPECT_EQ(scene().Calls(), (Calls{"MakeJwery", "ShowPopup skill_fail", "GameResumeAll"}));
    EXPECT_EQ(Ball(2), "blank.png");
    EXPECT_EQ(Skills().nSkillGauge, 0);
}

TEST_F(SkillGaugeTest, AShopWindowHoldsAFullGaugeUntilItCloses) {
    GameHelper::CreateInstance()->GetGameHelperData().bFirstSkill = false;
    Start(TestScene::kPlay);
    Seconds(14.2);
    ASSERT_TRUE(OpenBy("Main_Btn_weapon.png"));
    Seconds(5);
    EXPECT_EQ(Window()->getPictureName(), "weapon_bg.png") << "a window holds the gauge";
    ASSERT_TRUE(probe.tap(probe.menuItem("Close_btn.png")));
    Seconds(1);
    EXPECT_TRUE(CommandWindowShows());
}

TEST_F(SkillGaugeTest, ThreeWaitingBallsHoldTheGaugeAndACastLetsItFillAgain) {
    for (int i = 0; i < 3; ++i)
        Skills().MakeSkill(0);
    Skills().bBallFull = true;
    MainBtnLayer& deck = Start(TestScene::kPlay);
    Seconds(20);
    EXPECT_EQ(Skills().nSkillGauge, 0);

    // A cast: the ball flies up and the scene shows the skill half a second
    // later; a second tap meanwhile does nothing.
    ASSERT_TRUE(probe.tap(deck.pCenterBtn));
    EXPECT_NE(deck.getChildByTag(MainBtnLayer::kTagCastBall), nullptr);
    EXPECT_EQ(Ball(3), "blank.png");
    ASSERT_TRUE(probe.tap(deck.pCenterBtn));
    Seconds(0.55);
    EXPECT_EQ(scene().Calls(), Calls{"SkillShow 0"});
    EXPECT_EQ(Ball(2), "Magic_Ball_1.png");
    Seconds(3);
    EXPECT_EQ(Skills().nSkillGauge, 0) << "a cast under way holds the gauge";

    deck.AfterSkill2();
    EXPECT_EQ(deck.getChildByTag(MainBtnLayer::kTagCastBall), nullptr);
    Seconds(2);
    EXPECT_EQ(Skills().nSkillGauge, 4);
}

TEST_F(SkillGaugeTest, TheCentreButtonSaysWhyNoSkillCanBeCast) {
    struct Case {
        const char* what;
        int balls;
        bool zombies;
        bool gameOver;
        Calls calls;
        int ballsAfter;
    };
    const Case cases[] = {
        {"no ball", 0, true, false, {"ShowPopup judgment_no"}, 0},
        {"too few zombies", 2, false, false, {"ShowPopup no_zombie"}, 2},
        {"the run has ended", 2, true, true, {"ShowPopup heal_mode"}, 2},
        {"a ball and zombies", 2, true, false, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Skills().InitManager();
        for (int i = 0; i < c.balls; ++i)
            Skills().MakeSkill(1);
        MainBtnLayer& deck = Start(TestScene::kPlay);
        scene().SetZombieHere(c.zombies);
        scene().SetGameOver(c.gameOver);
        ASSERT_TRUE(probe.tap(deck.pCenterBtn));
        EXPECT_EQ(scene().Calls(), c.calls);
        int left = 0;
        for (int slot = 1; slot <= 3; ++slot)
            left += Ball(slot) == "Magic_Ball_2.png";
        EXPECT_EQ(left, c.ballsAfter);
    }
}

TEST_F(SkillGaugeTest, TheGaugeWaitsForTheRunToStartAndStopsWhenItEnds) {
    Start(TestScene::kPlay);
    scene().SetStarted(false);
    Seconds(3);
    EXPECT_EQ(Skills().nSkillGauge, 0);
    scene().SetStarted(true);
    Seconds(3);
    EXPECT_EQ(Skills().nSkillGauge, 6);
    scene().SetGameOver(true);
    Seconds(3);
    EXPECT_EQ(Skills().nSkillGauge, 6);
}

} // namespace
} // namespace zx::game
