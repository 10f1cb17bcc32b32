/*
 * Drives a StoryLayer through the test scene that owns it: story pages, the end-of-run page and
 * the pause panel. A test starts a scene with Run, sets the score, coins or flags it needs on the
 * shared managers, then opens an overlay through the scene. Where parts fade in or move, Seconds
 * lets time pass before the probe looks for pictures, texts and buttons. The scene logs the
 * requests it gets as strings, and tests clear that log after opening a page when they want just
 * the closing requests. The managers come from CreateInstance, so what the layer changes in them
 * is read back directly.
 */
#include "game/scenes/StoryLayer.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioEngine.h"
#include "engine/display/Label.h"
#include "engine/display/ParticleSystem.h"
#include "engine/display/Sprite.h"
#include "engine/input/MenuItem.h"
#include "engine/scene/Director.h"
#include "game/app/Commons.h"
#include "game/app/StoreLinks.h"
#include "game/play/GameLogicManager.h"
#include "game/progression/HeroSkillManager.h"
#include "game/progression/MoneyManager.h"
#include "game/services/GameHelper.h"
#include "tests/support/SceneFixture.h"

namespace zx::game {
namespace {

using Calls = std::vector<std::string>;

// The tests count on CreateInstance giving the same object each time: flags set here are the ones
// the layer reads, and its changes show up here.
GameHelper& Helper() {
    return *GameHelper::CreateInstance();
}

class StoryLayerTest : public test::SceneFixture {
protected:
    // Asks the scene anew on each use, because several tests call Run more than once and a kept
    // reference could belong to an earlier scene. Run must come first, since the pointer is
    // dereferenced at once.
    StoryLayer& story() { return *scene().storyLayer(); }
    // The page's button once it has faded in.
    MenuItem* PageButton(const std::string& caption) {
        // Callers assert on the result, so a page that never shows the button ends the test there
        // instead of at a later tap.
        Seconds(3);
        return probe.menuItem(caption);
    }
    bool Tap(const std::string& caption) {
        MenuItem* item = probe.menuItem(caption);
        // An ASSERT cannot be used in a function that returns a value, so this records the failure
        // and goes on. The null check in the return then prevents the tap, and the false result
        // stops a caller that wraps the call in ASSERT_TRUE.
        EXPECT_NE(item, nullptr) << "no button \"" << caption << "\"";
        return item && probe.tap(item);
    }
};

TEST_F(StoryLayerTest, TheIntroductionRunsNextNextStartAndTheBackKeyStartsItAgain) {
    Run(test::TestScene::kTitle);
    scene().CreateStory("intro", 1);
    // An open page is recorded twice, in the shared helper flag and in the layer itself. Both must
    // be set on opening and cleared on closing.
    EXPECT_TRUE(Helper().bPopupOpen);
    EXPECT_TRUE(story().StoryPopupShow());
    ASSERT_NE(PageButton("NEXT"), nullptr);
    EXPECT_TRUE(probe.isSeen(probe.withPicture("story_intro1.png")));
    EXPECT_TRUE(probe.isSeen(probe.withText("story_intro1"))) << "the page's text";
    ASSERT_TRUE(Tap("NEXT"));
    // The second page brings its own NEXT button, so the wait is needed again before looking at
    // it.
    ASSERT_NE(PageButton("NEXT"), nullptr);
    EXPECT_NE(probe.withPicture("story_intro2.png"), nullptr);
    EXPECT_EQ(probe.withPicture("story_intro1.png"), nullptr) << "one page at a time";

    // The back key on the title closes the page quietly and starts over.
    scene().ClearCalls();
    scene().keyBackClicked();
    EXPECT_FALSE(story().StoryPopupShow());
    EXPECT_FALSE(Helper().bPopupOpen);
    // The page counter had moved on with NEXT. Without the reset to 1, the next CreateStory would
    // resume in the middle of the introduction.
    EXPECT_EQ(story().nIntroPage, 1);
    EXPECT_EQ(scene().Calls(), Calls{}) << "nothing asked of the scene";

    scene().CreateStory("intro", 1);
    // Two taps lead from page 1 to page 3, which confirms the restart: had the counter stayed at
    // page 2, one tap would have been enough and the second NEXT would be missing.
    for (const char* step : {"NEXT", "NEXT"}) {
        ASSERT_NE(PageButton(step), nullptr);
        ASSERT_TRUE(Tap(step));
    }
    EXPECT_NE(probe.withPicture("story_intro3.png"), nullptr);
    // Drops the CreateStory entry and whatever else opening logged, so that the comparison below
    // sees just what START asks for.
    scene().ClearCalls();
    ASSERT_NE(PageButton("START"), nullptr);
    ASSERT_TRUE(Tap("START"));
    EXPECT_EQ(scene().Calls(), Calls{"GoGameSceneReal"});
    EXPECT_FALSE(Helper().bPopupOpen);
    EXPECT_EQ(story().getChildByTag(StoryLayer::kTagPage), nullptr);
}

// Each row is opened, checked and closed, first with the OK button and then with the back key. The
// three title rows are skipped in the second round, which makes 9 + 6 = 15 runs.
TEST_F(StoryLayerTest, EachPageClosesWithWhatItsSceneMustDoNext) {
    struct Case {
        int sceneKind;
        const char* text;
        int kind;
        bool skillReady;
        Calls closing; // what the page's button asks of the scene
        int popupKind; // nPopupKind while the page shows
    };
    const int title = test::TestScene::kTitle, play = test::TestScene::kPlay;
    // Most rows resume the game and release the buy lock, then add steps. In a run, a popup of
    // kind 3 goes on to FirstStart, while the title's stage page stops at CloseMainBtn. The gun
    // row, with the skill ready, ends with ShowCommandWindow as well. The last two rows leave for
    // another scene, so they ask for that alone and resume nothing.
    const Case cases[] = {
        {play, "skill", 1, false, {"GameResumeAll", "ReleseBuyBusy", "ShowCommandWindow"}, 1},
        {title, "skill", 1, false, {"GameResumeAll", "ReleseBuyBusy"}, 1},
        {play, "skill", 4, false, {"ReleseBuyBusy"}, 2},
        {title, "stage", 2, false, {"GameResumeAll", "ReleseBuyBusy", "CloseMainBtn"}, 3},
        {play,
         "god",
         1,
         false,
         {"GameResumeAll", "ReleseBuyBusy", "CloseMainBtn", "FirstStart"},
         3},
        {play,
         "gun",
         2,
         true,
         {"GameResumeAll", "ReleseBuyBusy", "CloseMainBtn", "FirstStart", "ShowCommandWindow"},
         3},
        {play,
         "guide",
         3,
         false,
         {"GameResumeAll", "ReleseBuyBusy", "CloseMainBtn", "FirstStart"},
         3},
        {title, "guide", 4, false, {"GoGameSceneReal"}, 3},
        {play, "guide", 2, false, {"GoBackRealMain"}, 4},
    };
    for (const bool backKey : {false, true}) {
        for (const Case& c : cases) {
            // The back key closes pages of the play scene only through their action.
            if (backKey && c.sceneKind == title)
                continue;
            const std::string what = std::string(c.text) + " " + std::to_string(c.kind) +
                                     (c.sceneKind == title ? " on the title" : " in a run") +
                                     (backKey ? " by the back key" : "");
            Run(c.sceneKind);
            // Set on every pass, so the true value from the gun row cannot leak into the guide
            // rows that follow it.
            HeroSkillManager::CreateInstance()->bSkillReady = c.skillReady;
            scene().CreateStory(c.text, c.kind);
            // Vectors compare in order: the scene must log the opening first and the pause second,
            // as in "CreateStory god 1", "GamePauseAll".
            EXPECT_EQ(scene().Calls(),
                      (Calls{"CreateStory " + std::string(c.text) + " " + std::to_string(c.kind),
                             "GamePauseAll"}))
                << what;
            EXPECT_EQ(story().nPopupKind, c.popupKind) << what;
            // Both ways of closing wait for the button, so the back key is also tried on a page
            // that is fully shown.
            ASSERT_NE(PageButton("OK"), nullptr) << what;
            scene().ClearCalls();
            if (backKey)
                scene().keyBackClicked();
            else
                ASSERT_TRUE(Tap("OK")) << what;
            // The order counts here too: the same requests in another sequence would fail.
            EXPECT_EQ(scene().Calls(), c.closing) << what;
            EXPECT_FALSE(story().StoryPopupShow()) << what;
            EXPECT_FALSE(Helper().bPopupOpen) << what;
            EXPECT_EQ(story().getChildByTag(StoryLayer::kTagPage), nullptr) << what;
        }
    }
}

TEST_F(StoryLayerTest, APageOnThePlaySceneIsDrawnInFullColourWhateverTheSceneUses) {
    Run(test::TestScene::kPlay);
    // The default is set to 16-bit on purpose. A page that came out as RGBA8888 can then only have
    // got there by the layer overriding the default.
    Texture2D::setDefaultAlphaPixelFormat(Texture2D::PixelFormat::RGBA4444);
    scene().CreateStory("god", 2);
    auto* page = dynamic_cast<Sprite*>(probe.withPicture("StoryPopupBg.png"));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getTexture()->getPixelFormat(), Texture2D::PixelFormat::RGBA8888);
    // The override has to be undone once the page's picture is loaded, or pictures loaded later
    // would take up twice the memory, 32 bits a pixel instead of 16.
    EXPECT_EQ(Texture2D::defaultAlphaPixelFormat(), Texture2D::PixelFormat::RGBA4444)
        << "the play scene's own pictures stay 16-bit";

    Run(test::TestScene::kTitle);
    scene().CreateStory("stage", 3);
    // The format is not set again for this half, so RGBA4444 must still be in force after both Run
    // and the title's page.
    EXPECT_EQ(Texture2D::defaultAlphaPixelFormat(), Texture2D::PixelFormat::RGBA4444)
        << "the title leaves the format as it is";
}

TEST_F(StoryLayerTest, ThePausePanelStopsTheGameUntilResumeOrTheBackKey) {
    Run(test::TestScene::kPlay);
    Director* director = Director::getInstance();
    scene().OpenPause();
    EXPECT_TRUE(director->isPaused());
    EXPECT_TRUE(Helper().bPauseOpen);
    // No time passes between opening and this check: the panel must be visible at once, as the
    // director is already paused.
    EXPECT_TRUE(probe.isSeen(probe.withText("pause")));
    story().GoPause(0); // already open: nothing
    int panels = 0;
    // Counts the children because getChildByTag returns a single node and would not reveal a
    // second panel. Each comparison adds 0 or 1.
    for (const auto& child : story().getChildren())
        panels += child->getTag() == StoryLayer::kTagPause;
    EXPECT_EQ(panels, 1);

    ASSERT_TRUE(Tap("resume")) << "menus work while the director is paused";
    EXPECT_FALSE(director->isPaused());
    EXPECT_FALSE(Helper().bPauseOpen);
    EXPECT_EQ(story().getChildByTag(StoryLayer::kTagPause), nullptr);

    scene().OpenPause();
    // The low volume is a marker. A button's click sets the effects volume back to 1, so finding
    // 0.1 after the back key shows that no click was played.
    AudioEngine::getInstance()->setEffectsVolume(0.1f);
    scene().keyBackClicked();
    EXPECT_FALSE(director->isPaused());
    EXPECT_FALSE(Helper().bPauseOpen);
    EXPECT_FLOAT_EQ(AudioEngine::getInstance()->getEffectsVolume(), 0.1f)
        << "the back key resumes without the click";

    scene().ClearCalls();
    scene().OpenPause();
    ASSERT_TRUE(Tap("gomain"));
    // Leaving for the main menu must also lift the pause, because the director is shared and would
    // otherwise stay stopped after the panel is gone.
    EXPECT_FALSE(director->isPaused());
    EXPECT_EQ(scene().Calls(), (Calls{"OpenPause", "GoBackMain"}));
}

TEST_F(StoryLayerTest, TheTitlesPausePanelAsksToQuitAndClosesTheApp) {
    Run(test::TestScene::kTitle);
    scene().PauseDoing();
    EXPECT_TRUE(probe.isSeen(probe.withText("confirm_finish")));
    host.clear();
    ASSERT_TRUE(Tap("gamefinsh"));
    // The request is checked at both ends: the scene logs it once after PauseDoing, and the host
    // receives it exactly once.
    EXPECT_EQ(scene().Calls(), (Calls{"PauseDoing", "GoFinishClose"}));
    EXPECT_EQ(host.callsOf("GoFinishClose").size(), 1u);
    EXPECT_FALSE(Director::getInstance()->isPaused());
}

TEST_F(StoryLayerTest, TheSoundSwitchMutesEffectsAndMusicAndShowsItsCover) {
    Run(test::TestScene::kPlay);
    AudioEngine* audio = AudioEngine::getInstance();
    GameHelperData& settings = Helper().GetGameHelperData();
    // In these settings bFbLike holds the sound switch, and true means off. The test needs to
    // start with sound on, so a different start ends it here.
    ASSERT_FALSE(settings.bFbLike);
    scene().OpenPause();
    MenuItem* sound = probe.menuItem("Sound_Bt.png");
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->getChildByTag(StoryLayer::kTagSoundCover), nullptr);

    ASSERT_TRUE(probe.tap(sound));
    EXPECT_TRUE(settings.bFbLike) << "off";
    EXPECT_NE(sound->getChildByTag(StoryLayer::kTagSoundCover), nullptr);
    // Switched off, effects drop to 0.1 rather than to zero, whereas the music is no longer
    // playing at all.
    EXPECT_FLOAT_EQ(audio->getEffectsVolume(), 0.1f);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());

    // Opened again while off, the switch shows its cover from the start.
    ASSERT_TRUE(Tap("resume"));
    scene().OpenPause();
    // Resume removed the first panel together with its buttons, so the old pointer must not be
    // used and the item is looked up again.
    sound = probe.menuItem("Sound_Bt.png");
    ASSERT_NE(sound, nullptr);
    EXPECT_NE(sound->getChildByTag(StoryLayer::kTagSoundCover), nullptr);

    ASSERT_TRUE(probe.tap(sound));
    EXPECT_FALSE(settings.bFbLike) << "on";
    EXPECT_EQ(sound->getChildByTag(StoryLayer::kTagSoundCover), nullptr);
    EXPECT_FLOAT_EQ(audio->getEffectsVolume(), 1);
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 1);
}

TEST_F(StoryLayerTest, TheStoreLinksOpenTheirPagesAndTheReviewLinkEndsThePrompt) {
    Run(test::TestScene::kTitle);
    scene().PauseDoing();
    host.clear();
    ASSERT_TRUE(probe.tap(probe.menuItem("Review_Bt.png")));
    ASSERT_TRUE(probe.tap(probe.menuItem("Other_Bt.png")));
    // The host was cleared after the panel opened, so the two entries are the two taps, in tap
    // order. The size is asserted first because the entries are then read by index.
    const auto opened = host.callsOf("OpenURL");
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].args, std::vector<std::string>{StoreLinks::kGamePage});
    EXPECT_EQ(opened[1].args, std::vector<std::string>{StoreLinks::kOtherTitles});
    EXPECT_TRUE(Helper().GetGameHelperData().bReview);
    EXPECT_TRUE(Helper().bPauseOpen) << "the panel stays open";
}

// What the end-of-run page shows and pays, from the run's score and coins.
TEST_F(StoryLayerTest, TheEndOfRunPagePaysTheScoreAsAPercentOfTheRunsCoins) {
    // paid is what the wallet gains, while bonus is the text on the page. The two can differ, as
    // the text drops the fraction.
    struct Case {
        double score, runCoins;
        const char* bonus; // null: no bonus at all
        const char* percent;
        double paid;
    };
    // The percentage is the score divided by 100: 250 gives 2.5%, and 2.5% of 1000 coins is 25.
    // With 150 and 1001 coins the wallet gains 15.015 but the page says 15. A score of 100 still
    // earns 1%, whereas 99 earns nothing, and so does a run with neither score nor coins.
    const Case cases[] = {
        {250, 1000, "25", "BONUS +2.5%", 25},
        {100, 300, "3", "BONUS +1%", 3},
        {150, 1001, "15", "BONUS +1.5%", 15.015},
        {10000, 1234567, "1,234,567", "BONUS +100%", 1234567},
        {99, 1000, nullptr, nullptr, 0},
        {0, 0, nullptr, nullptr, 0},
    };
    for (const Case& c : cases) {
        const std::string what = "score " + Commons::DoubleToString(c.score);
        Run(test::TestScene::kPlay);
        GameLogicManager& run = *GameLogicManager::CreateInstance();
        run.dScore = c.score;
        run.dRunCoin = c.runCoins;
        // Event runs pay no bonus, so the flag is cleared before the page is created.
        Helper().bDogMode = false;
        MoneyData& wallet = MoneyManager::CreateInstance()->GetMoneyData();
        wallet.nCoin = 100;
        scene().CreateStory("guide", 2);
        // The wallet is a reference to the live data and is read before time passes. Starting from
        // 100, the third row must give 115.015 straight away, without waiting for the animation.
        EXPECT_DOUBLE_EQ(wallet.nCoin, 100 + c.paid) << what << ": paid at once";
        Seconds(3);
        Node* page = probe.withPicture("StoryPopupBg.png");
        ASSERT_NE(page, nullptr);
        Node* king = probe.withPicture("ZombieKing.png");
        Label* score = probe.withText(Commons::DoubleToString(c.score));
        ASSERT_NE(king, nullptr) << what;
        ASSERT_NE(score, nullptr) << what;
        EXPECT_TRUE(probe.isSeen(king)) << what << ": " << probe.whyUnseen(king);
        EXPECT_TRUE(probe.isSeen(score)) << what << ": " << probe.whyUnseen(score);
        int pockets = 0;
        for (const auto& child : page->getChildren())
            pockets += child->getPictureName() == "Money_pocket.png";
        // The pocket belongs to the bonus, so it is missing when nothing is paid. King and score
        // are shown in both cases.
        EXPECT_EQ(pockets, c.bonus ? 1 : 0) << what;
        EXPECT_EQ(scene().Count("UpdateCounter"), c.bonus ? 1 : 0)
            << what << ": the counters are redrawn when the bonus lands";
        if (!c.bonus)
            continue;
        Label* bonus = probe.withText(c.bonus);
        Label* percent = probe.withText(c.percent);
        ASSERT_NE(bonus, nullptr) << what;
        ASSERT_NE(percent, nullptr) << what;
        EXPECT_TRUE(probe.isSeen(bonus)) << probe.whyUnseen(bonus);
        EXPECT_TRUE(probe.isSeen(percent)) << probe.whyUnseen(percent);

        // The row, centred on the page: king, score, pocket, bonus (the
        // percent above it; the wider of the two ends the row).
        const float kingWidth = king->getContentSize().width * 0.85f;
        const float tail = std::max(bonus->getContentSize().width, percent->getContentSize().width);
        // The row's width is a margin of 5, the king, the score, then 30 for the pocket with a gap
        // of 5 on each side, and the tail. The king is drawn at 0.85 of its size, which its
        // content size does not include, so its width is scaled by hand.
        const float total = 5 + kingWidth + score->getContentSize().width + 5 + 30 + 5 + tail;
        // Rounded down to a whole number. For example, a page 300 wide and a row of 181 give 150 -
        // 90.5 = 59.5, so the row starts at 59.
        const float x = std::floor(page->getContentSize().width / 2 - total / 2);
        EXPECT_EQ(king->getPosition(), Point(x, 74)) << what;
        EXPECT_EQ(score->getPosition(), Point(x + kingWidth + 5, 74)) << what;
        const float afterPocket =
            score->getPositionX() + score->getContentSize().width + 5 + 30 + 5;
        // Bonus and percent start at the same x, with the percent 18 higher, which is why the
        // wider one alone decides where the row ends.
        EXPECT_EQ(bonus->getPosition(), Point(afterPocket, 72)) << what;
        EXPECT_EQ(percent->getPosition(), Point(afterPocket, 90)) << what;
    }
}

TEST_F(StoryLayerTest, AnEventRunEndsWithTheEventSignAndNoBonus) {
    Run(test::TestScene::kPlay);
    // In a normal run these values would pay 5% of 1000, that is 50 coins. The wallet staying at 7
    // therefore shows that event mode holds the bonus back.
    GameLogicManager::CreateInstance()->dScore = 500;
    GameLogicManager::CreateInstance()->dRunCoin = 1000;
    Helper().bDogMode = true;
    MoneyManager::CreateInstance()->GetMoneyData().nCoin = 7;
    scene().CreateStory("guide", 2);
    Seconds(3);
    Node* sign = probe.withPicture("Event.png");
    ASSERT_NE(sign, nullptr);
    EXPECT_TRUE(probe.isSeen(sign));
    EXPECT_GT(sign->numberOfRunningActions(), 0u) << "it blinks";
    // The pocket is shown here even though nothing is paid, unlike on the page of a normal run
    // without a bonus.
    EXPECT_NE(probe.withPicture("Money_pocket.png"), nullptr);
    EXPECT_EQ(probe.withPicture("ZombieKing.png"), nullptr);
    EXPECT_EQ(MoneyManager::CreateInstance()->GetMoneyData().nCoin, 7);
}

TEST_F(StoryLayerTest, ANewRecordIsCelebratedWithABadgeAndABiggerBurst) {
    for (const bool record : {true, false}) {
        Run(test::TestScene::kPlay);
        // A score below 100 earns no bonus, so the score label is tested without the bonus row.
        GameLogicManager::CreateInstance()->dScore = 42;
        GameLogicManager::CreateInstance()->bNewRecord = record;
        Helper().bDogMode = false;
        scene().CreateStory("guide", 2);
        // The moment matters: the burst lives one second at most and is gone by the check further
        // down, so waiting longer here could miss it.
        Seconds(1.1); // the score label has just been decorated
        Label* score = probe.withText("42");
        ASSERT_NE(score, nullptr);
        ParticleSystem* flowers = nullptr;
        // The burst is recognised by its type, as it is not looked up by a tag like the badge.
        for (const auto& child : score->getChildren())
            if (auto* p = dynamic_cast<ParticleSystem*>(child.get()))
                flowers = p;
        ASSERT_NE(flowers, nullptr) << record;
        // A record doubles both the size of the burst and the life of its particles, from 0.5 to 1
        // second.
        EXPECT_EQ(flowers->getScale(), record ? 2.0f : 1.0f);
        EXPECT_FLOAT_EQ(flowers->getLife(), record ? 1.0f : 0.5f);
        Node* best = score->getChildByTag(StoryLayer::kTagBest);
        EXPECT_EQ(best != nullptr, record);
        if (best) {
            EXPECT_EQ(best->getPictureName(), "Best.png");
            EXPECT_GT(best->getOpacity(), 0) << "fading in";
        }
        Seconds(3);
        for (const auto& child : score->getChildren())
            EXPECT_EQ(dynamic_cast<ParticleSystem*>(child.get()), nullptr) << "the burst is over";
    }
}

} // namespace
} // namespace zx::game
