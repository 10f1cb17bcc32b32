// The main button deck in the two real scenes, the title on its map and a
// run: each hosts the deck by tag 20 above its field and answers what the
// deck and the story layer ask of it (the window closed after a purchase's
// page, the busy lock, the back key, the command window, the end of a cast).

#include <string>

#include <gtest/gtest.h>

#include "engine/display/Label.h"
#include "engine/display/Sprite.h"
#include "engine/input/Menu.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/play/Game.h"
#include "game/play/GameLogicManager.h"
#include "game/progression/HeroSkillManager.h"
#include "game/progression/HeroWeaponManager.h"
#include "game/scenes/Intro.h"
#include "game/scenes/StoryLayer.h"
#include "game/ui/MainBtnLayer.h"
#include "tests/game/ui/DeckFixture.h"

namespace zx::game {
namespace {

enum class Where { Title, Play };

const char* Name(Where where) {
    return where == Where::Title ? "title" : "play";
}

HeroSkillManager& Skills() {
    return *HeroSkillManager::CreateInstance();
}

class DeckInScenesTest : public test::DeckFixture {
protected:
    void SetUp() override {
        DeckFixture::SetUp();
        Wallet().nCoin = 100;
    }

    Node& Open(Where where) {
        layer_ = &StartIn(where == Where::Title ? test::TestScene::kTitle : test::TestScene::kPlay);
        return *layer_;
    }
    Game* Run() const { return dynamic_cast<Game*>(layer_); }
    Intro* Title() const { return dynamic_cast<Intro*>(layer_); }
    bool Paused() const { return Run() ? Run()->bPaused : Title()->bPauseAll; }
    Sprite* God() const { return Run() ? Run()->pGod.get() : Title()->pHero; }
    bool StoryShows() const {
        StoryLayer* story = Run() ? Run()->pStoryLayer : Title()->pStoryLayer;
        return story && story->StoryPopupShow();
    }
    void BackKey() const {
        if (Run())
            Run()->keyBackClicked();
        else
            Title()->keyBackClicked();
    }
    bool MainRowEnabled() const {
        auto* row = deck().getChildByTag<Menu>(MainBtnLayer::kTagMainRow);
        return row && row->isEnabled();
    }

private:
    Node* layer_ = nullptr;
};

TEST_F(DeckInScenesTest, EachSceneHostsTheDeckByTagTwentyAboveItsField) {
    for (const Where where : {Where::Title, Where::Play}) {
        SCOPED_TRACE(Name(where));
        Node& layer = Open(where);
        auto* deck = layer.getChildByTag<MainBtnLayer>(20);
        ASSERT_NE(deck, nullptr);
        EXPECT_EQ(deck->getZOrder(), 10);
        EXPECT_EQ(deck->getPosition(), Point(0, 0));
        Seconds(1.5);
        for (MenuItem* button : {deck->pWeaponBtn, deck->pSkillBtn, deck->pCenterBtn,
                                 deck->pInvestBtn, deck->pTreasureBtn})
            EXPECT_TRUE(probe.isSeen(button)) << probe.whyUnseen(button);
        const char* caption = where == Where::Title ? "zombie_bible" : "judgment";
        bool captioned = false;
        for (Label* label : probe.labels(deck->pCenterBtn))
            captioned = captioned || (label->getString() == caption && probe.isSeen(label));
        EXPECT_TRUE(captioned) << caption;
        // The deck behaves by the scene it stands in.
        EXPECT_EQ(probe.menuItem("Free_Gold.png") != nullptr, where == Where::Title);
        EXPECT_EQ(deck->pSkillBar != nullptr, where == Where::Play);
    }
    // Every map build brings a new deck and leaves one.
    Open(Where::Title);
    Title()->MakeStage(nullptr);
    int decks = 0;
    for (const auto& child : Title()->getChildren())
        decks += child->getTag() == 20 && dynamic_cast<MainBtnLayer*>(child.get()) != nullptr;
    EXPECT_EQ(decks, 1);
}

TEST_F(DeckInScenesTest, AFinishedPurchasePageClosesTheWindowAndTheSceneRunsAgain) {
    for (const Where where : {Where::Title, Where::Play}) {
        SCOPED_TRACE(Name(where));
        HeroWeaponManager::CreateInstance()->GetHeroWeaponData().nNowWeapon = 0;
        Open(where);
        Wallet().nCoin = 1'000'000;
        ASSERT_TRUE(OpenBy("Main_Btn_weapon.png"));
        EXPECT_TRUE(Paused());
        EXPECT_TRUE(Helper().bMenuOpen);
        if (Run()) {
            // Neither the button's tap nor one on the window reaches the field.
            probe.tapAt({60, 300});
            probe.tapAt({60, 440}); // its heading
            EXPECT_TRUE(Run()->pLogic->bMagicReady) << "the god fired under the window";
        }

        ASSERT_TRUE(TapRow(ButtonWith("500G")));
        ASSERT_TRUE(deck().bShopBusy);
        ASSERT_TRUE(StoryShows());
        // The page holds the window: its close button does nothing.
        deck().TouchCloseBtn(nullptr);
        Seconds(1);
        ASSERT_NE(Window(), nullptr);

        // The page's OK goes through the scene: busy lock released, window
        // closed, scene resumed, the new god in place.
        ASSERT_TRUE(CloseStory());
        EXPECT_FALSE(deck().bShopBusy);
        EXPECT_FALSE(Helper().bMenuOpen);
        EXPECT_FALSE(Paused());
        Seconds(1);
        EXPECT_EQ(Window(), nullptr);
        EXPECT_TRUE(MainRowEnabled());
        EXPECT_EQ(HeroWeaponManager::CreateInstance()->GetHeroWeaponData().nNowWeapon, 1);
        EXPECT_EQ(God()->getFrameName().rfind("God02_stand0", 0), 0u) << God()->getFrameName();
        EXPECT_DOUBLE_EQ(Wallet().nCoin, 999'500);
    }
}

TEST_F(DeckInScenesTest, TheBackKeyClosesAnOpenWindowAndResumesTheScene) {
    for (const Where where : {Where::Title, Where::Play}) {
        SCOPED_TRACE(Name(where));
        Open(where);
        ASSERT_TRUE(OpenBy("Main_Btn_invest.png"));
        ASSERT_TRUE(Paused());
        BackKey();
        EXPECT_FALSE(Helper().bMenuOpen);
        EXPECT_FALSE(Paused());
        EXPECT_FALSE(Helper().bPauseOpen) << "the key closed the window, nothing more";
        Seconds(0.75);
        EXPECT_EQ(Window(), nullptr);
        EXPECT_TRUE(MainRowEnabled());
        ASSERT_TRUE(OpenBy("Main_Btn_tresure.png")) << "the row works again";
        EXPECT_NE(Window(), nullptr);
    }
}

TEST_F(DeckInScenesTest, LeavingARunWithAWindowOpenLeavesNoWindowBehind) {
    Open(Where::Play);
    ASSERT_TRUE(OpenBy("Main_Btn_weapon.png"));
    // The pause button stands above the window; the panel's left button
    // leaves the run, and the end-of-run page's OK goes back to the map.
    ASSERT_TRUE(probe.tap(probe.menuItem("Pause_bt.png")));
    Seconds(1);
    ASSERT_TRUE(probe.tap(probe.menuItem("gomain")));
    ASSERT_TRUE(CloseStory());
    Seconds(1);
    ASSERT_NE(dynamic_cast<Intro*>(
                  Director::getInstance()->getRunningScene()->getChildren().front().get()),
              nullptr);
    EXPECT_FALSE(Helper().bMenuOpen) << "no window shows on the map";
    // So the title's cloud button answers.
    host.answers["isSignInPlus"] = "1";
    ASSERT_TRUE(probe.tap(probe.menuItem("Cloud_Bt.png")));
    EXPECT_TRUE(Helper().bPopupOpen) << "the cloud menu opens";
}

TEST_F(DeckInScenesTest, ThePauseButtonOpensTheScenesOwnPausePanel) {
    const struct {
        Where where;
        const char* heading;
    } cases[] = {{Where::Title, "confirm_finish"}, {Where::Play, "pause"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(Name(c.where));
        Open(c.where);
        Seconds(1.5);
        ASSERT_TRUE(probe.tap(probe.menuItem("Pause_bt.png")));
        EXPECT_TRUE(Helper().bPauseOpen);
        EXPECT_TRUE(probe.isSeen(probe.withText(c.heading))) << c.heading;
        BackKey();
        EXPECT_FALSE(Helper().bPauseOpen);
    }
}

TEST_F(DeckInScenesTest, ARunsSkillLoopGoesThroughThePlayScene) {
    Open(Where::Play);
    Game& run = *Run();
    // The first full gauge: the skill's page, whose OK opens the command
    // window through the scene.
    Seconds(14.6);
    ASSERT_TRUE(StoryShows());
    ASSERT_TRUE(CloseStory());
    ASSERT_NE(Window(), nullptr);
    EXPECT_EQ(Window()->getPictureName(), "Cmd_bg.png");
    EXPECT_TRUE(run.bPaused);
    Seconds(1);
    for (const char* direction : {"Cmd_Up.png", "Cmd_Down.png", "Cmd_Do.png"})
        ASSERT_TRUE(probe.tap(probe.menuItem(direction))) << direction;
    EXPECT_FALSE(run.bPaused);
    EXPECT_FALSE(Skills().IsEmptySkill()) << "a Thunder ball waits";

    // Enough zombies come; the cast goes to the scene's show, and once the
    // show is over the deck is handed back: the gauge may fill again.
    for (int i = 0; i < 80 && !run.IsZmobieHere(); ++i)
        Seconds(0.25);
    ASSERT_TRUE(run.IsZmobieHere());
    ASSERT_TRUE(probe.tap(deck().pCenterBtn));
    EXPECT_TRUE(Skills().bSkillRunning);
    EXPECT_TRUE(Skills().IsEmptySkill());
    for (int i = 0; i < 80 && Skills().bSkillRunning; ++i)
        Seconds(0.25);
    EXPECT_FALSE(Skills().bSkillRunning);
    EXPECT_EQ(deck().getChildByTag(MainBtnLayer::kTagCastBall), nullptr)
        << "the flying ball is gone with the show";
    const int gauge = Skills().nSkillGauge;
    Seconds(2);
    EXPECT_GT(Skills().nSkillGauge, gauge);
}

} // namespace
} // namespace zx::game
