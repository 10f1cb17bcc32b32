/*
 * Starts the main button deck under a test scene that records what is asked of it, then taps its
 * buttons and compares the recorded calls, the open flags and the places of the nodes. The calls
 * pile up in order from the start of a scene, so a test clears them before the step it wants to
 * judge alone. Purse, energy and the helper's flags live in shared singletons, and each test sets
 * the ones it depends on. Slides and badges move only while Seconds() lets time pass, so the
 * moment of a check is part of what it proves.
 */
#include "game/ui/MainBtnLayer.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/display/Sprite.h"
#include "engine/input/Menu.h"
#include "game/progression/HeroWeaponManager.h"
#include "game/services/SocialManager.h"
#include "tests/game/ui/DeckFixture.h"

namespace zx::game {
namespace {

using test::Calls;
using test::ScreenProbe;
using test::TestScene;

class MainBtnLayerTest : public test::DeckFixture {
protected:
    // A lit badge is a child node with this tag. The deck takes the node away when the badge goes
    // out, so its mere presence is the answer.
    bool Badge(const MenuItem* button) const {
        return button->getChildByTag(MainBtnLayer::kTagBadge) != nullptr;
    }
};

TEST_F(MainBtnLayerTest, TheRowAndTheSystemButtonsStandWhereTheirSceneKindPutsThem) {
    struct Case {
        int kind;
        const char* centreCaption;
        float systemRaise; // the system buttons stand higher on the title
        bool titleButtons;
    };
    // In a run they keep 2 clear of the 30-high key counter under them.
    for (const Case& c : {Case{TestScene::kTitle, "zombie_bible", 23, true},
                          Case{TestScene::kPlay, "judgment", -11, false}}) {
        SCOPED_TRACE(c.centreCaption);
        MainBtnLayer& deck = Start(c.kind);
        // Walks along the row: each button must start 5.5 to the right of the one before it,
        // whatever its width, and the first one 5.5 from the screen's left edge.
        float x = 5.5f;
        for (MenuItem* button : {deck.pWeaponBtn, deck.pSkillBtn, deck.pCenterBtn, deck.pInvestBtn,
                                 deck.pTreasureBtn}) {
            const Rect box = ScreenProbe::worldBox(button);
            EXPECT_FLOAT_EQ(box.getMinX(), x);
            EXPECT_FLOAT_EQ(box.getMinY(), 34);
            EXPECT_TRUE(probe.isSeen(button)) << probe.whyUnseen(button);
            x = box.getMaxX() + 5.5f;
        }
        // menuItem() finds a button by its caption as well as by its picture name, which is how
        // the centre button is told apart here.
        EXPECT_NE(probe.menuItem(c.centreCaption), nullptr);
        const Rect pause = ScreenProbe::worldBox(probe.menuItem("Pause_bt.png"));
        EXPECT_FLOAT_EQ(pause.getMaxX(), 320);
        // The upper edge comes to 534 - 26 + 23 = 531 on the title and 534 - 26 - 11 = 497 in a
        // run.
        EXPECT_FLOAT_EQ(pause.getMaxY(), 534 - 26 + c.systemRaise);
        for (const char* picture : {"Free_Gold.png", "Cloud_Bt.png"})
            EXPECT_EQ(probe.menuItem(picture) != nullptr, c.titleButtons) << picture;
        // Only a run has the gauge and the ball holders on the centre button.
        EXPECT_EQ(deck.pSkillBar != nullptr, !c.titleButtons);
        EXPECT_EQ(deck.pCenterBtn->getChildByTag(MainBtnLayer::kTagBall3) != nullptr,
                  !c.titleButtons);
    }
}

TEST_F(MainBtnLayerTest, EachBadgeBlinksWhileItsConditionHolds) {
    // The last four fields tell which badges must be lit. A price equal to the balance is enough:
    // 500 coins light the weapon's badge and 499 do not. In a run the skill's badge is also lit at
    // 10 coins and dark at 11, though both are below its price.
    struct Case {
        const char* what;
        int kind;
        double coins;
        bool energyFull;
        bool rich3;
        bool weapon, skill, invest, treasure;
    };
    // The next weapon costs 500, the next skill 100, the next investment 200.
    const Case cases[] = {
        {"nothing affordable on the title", TestScene::kTitle, 99, false, false, 0, 0, 0, 0},
        {"a nearly empty purse in a run", TestScene::kPlay, 10, false, false, 0, 1, 0, 0},
        {"eleven coins in a run", TestScene::kPlay, 11, false, false, 0, 0, 0, 0},
        {"a price equal to the balance", TestScene::kTitle, 500, false, false, 1, 1, 1, 0},
        {"one coin short of the weapon", TestScene::kTitle, 499, false, false, 0, 1, 1, 0},
        {"full energy", TestScene::kTitle, 0, true, false, 0, 0, 0, 1},
        {"the hard-core price", TestScene::kTitle, 900'000'000'000.0, false, false, 1, 1, 1, 1},
        {"the hard-core price when rich", TestScene::kTitle, 900'000'000'000.0, false, true, 1, 1,
         1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MainBtnLayer& deck = Start(c.kind);
        // Purse and energy change after the deck has been built, so the badges can only be right
        // if the deck looks again within the 1.05 seconds that follow.
        Wallet().nCoin = c.coins;
        Energy().nNowEnergy = c.energyFull ? Energy().nEnergyMAX : 0;
        Energy().bRich3 = c.rich3;
        Seconds(1.05);
        EXPECT_EQ(Badge(deck.pWeaponBtn), c.weapon);
        EXPECT_EQ(Badge(deck.pSkillBtn), c.skill);
        EXPECT_EQ(Badge(deck.pInvestBtn), c.invest);
        EXPECT_EQ(Badge(deck.pTreasureBtn), c.treasure);
        // The badges go out with their conditions.
        Wallet().nCoin = 50;
        // The 50 coins left are below the 200 of the investment and the 500 of the weapon, and
        // without full energy nothing holds the treasure's badge either.
        Energy().nNowEnergy = 0;
        Seconds(1);
        for (MenuItem* button : {deck.pWeaponBtn, deck.pInvestBtn, deck.pTreasureBtn})
            EXPECT_FALSE(Badge(button));
        // The deck's own flags must fall together with the badge nodes; a flag left standing would
        // disagree with what the player sees.
        EXPECT_FALSE(deck.bWeaponAlert || deck.bInvestAlert || deck.bTreasureAlert);
    }
}

TEST_F(MainBtnLayerTest, AWindowOpensAloneSlidesInTopRowFirstAndClosesWithItsButton) {
    MainBtnLayer& deck = Start(TestScene::kPlay);
    ASSERT_TRUE(probe.tap(deck.pWeaponBtn));
    Node* window = Window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->getPictureName(), "weapon_bg.png");
    // Right after the tap the window stands its full height below its resting place at 0, so
    // nothing of it shows until the slide begins.
    EXPECT_FLOAT_EQ(window->getPositionY(), -window->getContentSize().height);
    // The whole list is compared, order included: the jewel is hidden before the game pauses, and
    // nothing else is asked.
    EXPECT_EQ(scene().Calls(), (Calls{"HideJwery", "GamePauseAll"}));
    EXPECT_TRUE(deck.bWindowOpen);
    EXPECT_TRUE(Helper().bMenuOpen);
    Seconds(0.85);
    EXPECT_FLOAT_EQ(window->getPositionY(), 0);

    // The top row (the key upgrade sold last) shows at the top of the list.
    ScrollView* list = List();
    ASSERT_NE(list, nullptr);
    game::ScrollButtonLayer* top = ButtonWith("77");
    ASSERT_NE(top, nullptr);
    EXPECT_TRUE(probe.isSeen(top)) << probe.whyUnseen(top);
    EXPECT_NEAR(ScreenProbe::worldBox(top->getParent()).getMaxY(), list->getViewRect().getMaxY(),
                0.01);

    // The window covers the row of main buttons, which is off meanwhile; a
    // second window is refused whoever asks for it.
    EXPECT_FALSE(probe.isSeen(deck.pSkillBtn));
    EXPECT_FALSE(deck.getChildByTag<Menu>(MainBtnLayer::kTagMainRow)->isEnabled());
    scene().ClearCalls();
    // The handlers are called directly because a tap would already be stopped by the window and
    // the disabled row. This way the deck's own refusal is tested.
    deck.TouchSkillBtn(deck.pSkillBtn);
    deck.TouchTreasureBtn(nullptr);
    EXPECT_EQ(Window(), window);
    EXPECT_EQ(scene().Calls(), Calls{});

    MenuItem* close = probe.menuItem("Close_btn.png");
    ASSERT_TRUE(probe.tap(close));
    // The game resumes at the tap, while the jewel comes back only once the slide is over, so
    // MakeJwery must not be in the list yet.
    EXPECT_EQ(scene().Calls(), Calls{"GameResumeAll"});
    EXPECT_FALSE(Helper().bMenuOpen);
    // The two flags fall at different times: bMenuOpen with the tap, bWindowOpen when the window
    // has left the deck.
    EXPECT_TRUE(deck.bWindowOpen) << "until the slide ends";
    Seconds(0.75);
    EXPECT_EQ(Window(), nullptr);
    EXPECT_FALSE(deck.bWindowOpen);
    EXPECT_EQ(scene().Calls(), (Calls{"GameResumeAll", "MakeJwery"}));

    // Opening another window by its button also proves that the row of main buttons works again.
    ASSERT_TRUE(OpenBy("Main_Btn_magic.png"));
    ASSERT_NE(Window(), nullptr);
    EXPECT_EQ(Window()->getPictureName(), "masic_bg.png");
}

TEST_F(MainBtnLayerTest, TheBackKeyClosesWithTheSlideAndLeavesTheResumeToTheScene) {
    Start(TestScene::kTitle);
    ASSERT_TRUE(OpenBy("Main_Btn_invest.png"));
    scene().ClearCalls();
    // The key enters through the scene, which asks the deck to close. Unlike the close button, the
    // deck must then send no GameResumeAll of its own.
    scene().keyBackClicked();
    EXPECT_EQ(scene().Calls(), Calls{"CloseMainBtn"});
    EXPECT_FALSE(Helper().bMenuOpen);
    Seconds(0.75);
    EXPECT_EQ(Window(), nullptr);
    EXPECT_EQ(scene().Calls(), Calls{"CloseMainBtn"}) << "no resume, no jewel on the title";
}

TEST_F(MainBtnLayerTest, ARowTappedDuringTheCloseSlideDoesNothing) {
    MainBtnLayer& deck = Start(TestScene::kTitle);
    Wallet().nCoin = 1'000'000;
    ASSERT_TRUE(OpenBy("Main_Btn_weapon.png"));
    game::ScrollButtonLayer* buy = RowButtons("buy_btn.png").at(0);
    // The row has to be scrolled into view first, since the press below is aimed at the middle of
    // its visible part.
    ScrollTo(buy);
    // A press that began before the close and ends during the slide, then a
    // tap during it, and a second tap on the close button.
    const Rect shown = ScreenProbe::visibleBox(buy);
    probe.press({shown.getMidX(), shown.getMidY()});
    // A second probe plays another finger, so the first press is still held down when the close
    // button is tapped.
    ScreenProbe second(1);
    ASSERT_TRUE(second.tap(second.menuItem("Close_btn.png")));
    probe.release();
    Seconds(0.1);
    // The results of this tap and the next are not asserted, because the moving window may already
    // have carried its buttons away. The purse, the weapon and the count of resumes decide.
    probe.tap(buy);
    second.tap(second.menuItem("Close_btn.png"));
    Seconds(0.75);
    EXPECT_EQ(Window(), nullptr);
    EXPECT_DOUBLE_EQ(Wallet().nCoin, 1'000'000);
    EXPECT_EQ(game::HeroWeaponManager::CreateInstance()->GetHeroWeaponData().nNowWeapon, 0);
    EXPECT_EQ(scene().Count("GameResumeAll"), 1) << "one close";
    EXPECT_FALSE(deck.bWindowOpen);
}

TEST_F(MainBtnLayerTest, AfterTheRunHasEndedAWindowAsksForPatience) {
    MainBtnLayer& deck = Start(TestScene::kPlay);
    scene().SetGameOver(true);
    probe.tap(deck.pTreasureBtn);
    EXPECT_EQ(Window(), nullptr);
    // The popup is the only call, so the jewel was not hidden and the game was not paused for a
    // window that never came.
    EXPECT_EQ(scene().Calls(), Calls{"ShowPopup heal_mode"});
    EXPECT_FALSE(Helper().bMenuOpen);
}

TEST_F(MainBtnLayerTest, TheSystemButtonsAskTheirSceneForTheirPanels) {
    struct Case {
        int kind;
        const char* button;
        const char* signedIn; // the host's answer
        Calls calls;
    };
    const Case cases[] = {
        {TestScene::kTitle, "Pause_bt.png", "0", {"PauseDoing"}},
        {TestScene::kPlay, "Pause_bt.png", "0", {"OpenPause"}},
        {TestScene::kPlay, "gamegi_bt.png", "0", {"AndroidGamePopup"}},
        {TestScene::kTitle, "Cloud_Bt.png", "1", {"CloudPopup"}},
        {TestScene::kTitle, "Cloud_Bt.png", "0", {"GoGoogleLogInOut"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        Start(c.kind);
        // The answer is set once the deck stands, so the cloud button has to ask the host when it
        // is tapped and not when it is built.
        host.answers["isSignInPlus"] = c.signedIn;
        ASSERT_TRUE(probe.tap(probe.menuItem(c.button)));
        EXPECT_EQ(scene().Calls(), c.calls);
        if (Helper().bPauseOpen)
            scene().keyBackClicked(); // the pause panel resumes the director
    }
    // The cloud waits while a window or a popup is open.
    MainBtnLayer& deck = Start(TestScene::kTitle);
    ASSERT_TRUE(OpenBy("Main_Btn_tresure.png"));
    scene().ClearCalls();
    deck.TouchCloudBtn(nullptr);
    EXPECT_EQ(scene().Calls(), Calls{});
    probe.tap(probe.menuItem("Close_btn.png"));
    Seconds(1);
    scene().ShowPopup("need_key");
    // ShowPopup() records itself in the list, so it is cleared again before the cloud button is
    // tried.
    scene().ClearCalls();
    deck.TouchCloudBtn(nullptr);
    EXPECT_EQ(scene().Calls(), Calls{});
}

TEST_F(MainBtnLayerTest, SharingSendsTheBalanceWithTheHashtagAndTheLink) {
    struct Case {
        const char* what;
        const char* format; // the host's text of "post_desc"
        std::string message;
    };
    // The balance is 1234.6, which %.0f rounds to 1235. The second format would make printf read a
    // number as a pointer, so the built-in sentence has to take its place.
    const Case cases[] = {
        {"a good format", "I own %.0f coins!", "I own 1235 coins!"},
        // A host text that asks for a text where the balance is a number is
        // never handed to printf.
        {"a format of the wrong kind", "I own %s coins",
         "I have gathered 1235 coins defending the last house in Zumbrelix!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start(TestScene::kPlay);
        host.texts["post_desc"] = c.format;
        Wallet().nCoin = 1234.6;
        SocialManager::CreateInstance()->strShotPath.clear();
        // Empties the recorded calls just before the tap, so the share and the first logged event
        // below come from this button.
        host.clear();
        ASSERT_TRUE(probe.tap(probe.menuItem("Share.png")));
        const auto shares = host.callsOf("ShareSNS");
        ASSERT_EQ(shares.size(), 1u);
        EXPECT_EQ(shares[0].args.at(0),
                  c.message + " " + kShareHashtag + " \n" + Commons::GetDownLink());
        EXPECT_FALSE(SocialManager::CreateInstance()->strShotPath.empty()) << "a new picture";
        EXPECT_EQ(host.callsOf("LogEvent").at(0).args,
                  (std::vector<std::string>{"SHARE_SHOWOFF", "-"}));
    }
    // The invite of the investment window shares the picture taken when it opened.
    Start(TestScene::kTitle);
    ASSERT_TRUE(OpenBy("Main_Btn_invest.png"));
    // Set after the window has opened, because the opening takes a picture itself. If the invite
    // took another, this name would be overwritten.
    SocialManager::CreateInstance()->strShotPath = "kept.jpg";
    host.clear();
    ASSERT_TRUE(TapRow(ButtonWith("invite")));
    EXPECT_EQ(SocialManager::CreateInstance()->strShotPath, "kept.jpg");
    EXPECT_EQ(host.callsOf("ShareSNS").size(), 1u);
}

} // namespace
} // namespace zx::game
