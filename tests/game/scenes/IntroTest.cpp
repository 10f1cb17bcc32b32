/*
 * Drives the title scene from logo to map and into a run, on a fixture that steps time, sends taps
 * and records calls to the host platform. A test sets the state held by the shared managers,
 * builds the scene through Launch or OnMap, then taps, lets time pass and checks the screen, the
 * managers and the recorded calls. State that shapes the map, such as keys, prices and the
 * selected stage, is set before the scene is built. Each launch replaces the running title, so a
 * reference to an earlier one must not be used afterwards.
 */
#include "game/scenes/Intro.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/display/Label.h"
#include "engine/display/Sprite.h"
#include "engine/input/MenuItem.h"
#include "engine/input/ScrollView.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/app/GameApp.h"
#include "game/app/StoreLinks.h"
#include "game/play/Game.h"
#include "game/progression/HeroWeaponManager.h"
#include "game/progression/InvestManager.h"
#include "game/progression/MoneyManager.h"
#include "game/progression/StageManager.h"
#include "game/records/StageItem.h"
#include "game/scenes/FirstScene.h"
#include "game/scenes/StoryLayer.h"
#include "game/services/AdManager.h"
#include "game/services/GameHelper.h"
#include "game/ui/ScrollLayer.h"
#include "tests/support/SceneFixture.h"

namespace zx::game {
namespace {

// These accessors ask the manager again on each call, so tests that run GameApp::InitMangerAll()
// midway do not hold on to what was there before.
GameHelper& Helper() {
    return *GameHelper::CreateInstance();
}

GameHelperData& Settings() {
    return Helper().GetGameHelperData();
}

MoneyData& Money() {
    return MoneyManager::CreateInstance()->GetMoneyData();
}

StageData& Stages() {
    return StageManager::CreateInstance()->GetStageData();
}

// The id must be one the manager knows, because the pointer is dereferenced without a check.
StageItem& Stage(int id) {
    return *StageManager::CreateInstance()->GetStageItem(id);
}

// Starts each test as a returning player and lets it name cards by stage id and buttons by picture
// or caption. The tap helpers record a failure and return false when the target is not found, so
// callers wrap them in ASSERT_TRUE to stop at that step.
class IntroTest : public test::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // A player with a few runs behind them unless a test says otherwise:
        // no first-run pages, no event stage.
        Settings().nGameCount = 3;
        // The review prompt only where a test asks for it.
        Settings().bReview = true;
    }

    // A new title scene, running; the next frame would draw it.
    Intro& Launch() {
        Director* director = Director::getInstance();
        Scene* scene = CreateFirstScene();
        if (director->getRunningScene()) {
            director->replaceScene(scene);
            // replaceScene only queues the new scene. A frame of zero length makes it the running
            // one without using up any of its time, so timings measured afterwards start from 0
            // and Title() finds the new scene.
            director->mainLoop(0);
        } else {
            director->runWithScene(scene);
        }
        return Title();
    }
    // Back from a run: the title opens on the map.
    Intro& OnMap() {
        // Has to be set before the scene is created. Without it the title starts with the logo and
        // the notice.
        Helper().bGoMap = true;
        return Launch();
    }
    static Intro& Title() {
        // The title must be the running scene when this is called; RunningTitle() is the variant
        // that may return null.
        Intro* title = RunningTitle();
        EXPECT_NE(title, nullptr);
        return *title;
    }
    static Intro* RunningTitle() {
        Scene* scene = Director::getInstance()->getRunningScene();
        // The title is expected as the scene's first child. The dynamic_cast gives null when
        // another layer stands there, for example a Game once a run has begun.
        return scene && !scene->getChildren().empty()
                   ? dynamic_cast<Intro*>(scene->getChildren().front().get())
                   : nullptr;
    }
    static bool RunIsPlaying() {
        Scene* scene = Director::getInstance()->getRunningScene();
        return scene && !scene->getChildren().empty() &&
               dynamic_cast<Game*>(scene->getChildren().front().get());
    }

    bool TapCard(int id) {
        Node* card = Title().StageCard(id);
        EXPECT_NE(card, nullptr) << "no card for stage " << id;
        return card && probe.tap(card);
    }
    bool Tap(const std::string& pictureOrCaption) {
        // Matches either kind of name: "Start_Bt.png" finds a button by its picture, "OK" one by
        // its caption.
        MenuItem* item = probe.menuItem(pictureOrCaption);
        EXPECT_NE(item, nullptr) << "no button \"" << pictureOrCaption << "\"";
        return item && probe.tap(item);
    }
    // The story page's button, once it has faded in.
    bool TapPage(const std::string& caption) {
        // Each call moves the scene on by 3 s, which matters to tests that count time.
        Seconds(3);
        // The search stays inside the story layer because a message under the page can have a
        // button with the same caption. After a stage is bought, both the page and the message
        // show "OK".
        for (MenuItem* item : probe.menuItems(Title().pStoryLayer))
            for (Label* label : probe.labels(item))
                if (label->getString() == caption)
                    return probe.tap(item);
        ADD_FAILURE() << "no page button \"" << caption << "\"";
        return false;
    }
    // False both for a text that does not exist and for one that exists but is not seen. Tests
    // that need it gone compare probe.withText with nullptr instead.
    bool Shows(const std::string& text) const { return probe.isSeen(probe.withText(text)); }
    bool ShowsPicture(const std::string& picture) const {
        return probe.isSeen(probe.withPicture(picture));
    }
    // A story page's picture, once it has faded in.
    bool PageShows(const std::string& picture) {
        Seconds(1.2);
        return ShowsPicture(picture);
    }
    // Where the card's left edge shows in the strip's view.
    float CardInView(int id) {
        // A card whose box starts at 68 on the screen gives 63, the value expected below for a
        // card scrolled into view.
        return test::ScreenProbe::worldBox(Title().StageCard(id)).origin.x - 5;
    }
};

TEST_F(IntroTest, AFirstLaunchGoesFromTheLogoThroughTheIntroductionIntoARun) {
    // With no runs played the notice stays its longest and the first run opens on the introduction
    // pages.
    Settings().nGameCount = 0;
    Launch();
    Seconds(1.5);
    EXPECT_TRUE(ShowsPicture("Logo.png"));
    // The steps add up to 2.9 s here and 3.1 s after the next one, so they bracket the change from
    // logo to notice at 3 s. In the same way 7.9 s and 8.2 s bracket the end of a notice that
    // lasts 5 s.
    Seconds(1.4);
    EXPECT_FALSE(Shows("warning"));
    Seconds(0.2);
    EXPECT_TRUE(Shows("warning")) << "the notice 3 s in";
    EXPECT_EQ(probe.withPicture("Logo.png"), nullptr);
    Seconds(4.8);
    EXPECT_EQ(probe.menuItem("Start_Bt.png"), nullptr) << "a new player reads it for 5 s";
    EXPECT_TRUE(host.callsOf("GooglePlusLogIn").empty());
    Seconds(0.3);
    EXPECT_FALSE(Shows("warning"));
    EXPECT_TRUE(ShowsPicture("tilte_En.png"));
    EXPECT_EQ(host.callsOf("GooglePlusLogIn").size(), 1u) << "the sign-in is asked for";
    EXPECT_EQ(host.callsOf("ShowPrelude").size(), 1u);

    // This button leads from the menu to the map as well, like Start_Bt.png in other tests.
    ASSERT_TRUE(Tap("facebook_login"));
    EXPECT_TRUE(ShowsPicture("Map_Bg.png"));
    EXPECT_EQ(probe.withPicture("tilte_En.png"), nullptr);
    ASSERT_TRUE(TapCard(1));
    ASSERT_TRUE(Tap("START"));
    EXPECT_TRUE(PageShows("story_intro1.png")) << "a first run opens on the introduction";
    ASSERT_TRUE(TapPage("NEXT"));
    EXPECT_TRUE(PageShows("story_intro2.png"));
    ASSERT_TRUE(TapPage("NEXT"));
    EXPECT_TRUE(PageShows("story_intro3.png"));
    // No scene may be queued before the last page is answered.
    EXPECT_EQ(Director::getInstance()->getNextScene(), nullptr);
    ASSERT_TRUE(TapPage("START"));
    // The queued scene only becomes the running one on a later frame, so time has to move before
    // RunIsPlaying() can be true.
    Seconds(0.1);
    EXPECT_TRUE(RunIsPlaying());
    EXPECT_EQ(Stages().nSelectStage, 1);
}

TEST_F(IntroTest, TheTitlePlaysItsMusicUnlessTheSoundIsOffAndFindsEverySoundItLoads) {
    AudioEngine* audio = AudioEngine::getInstance();
    ASSERT_TRUE(audio->isDeviceOpen()) << "tests play sound on SDL's dummy driver";
    for (const bool soundOff : {false, true}) {
        // This setting is what silences the music here: true means sound off.
        Settings().bFbLike = soundOff;
        // Stops what the pass before may have left playing, so the check below sees only what this
        // launch starts.
        audio->stopBackgroundMusic();
        // Both volumes are lowered first, so a value of 1 afterwards shows that the launch raised
        // them. The music volume is checked only with sound on, the effects volume in both passes.
        audio->setBackgroundMusicVolume(0.3f);
        audio->setEffectsVolume(0.1f); // as the sound switch leaves it
        std::vector<std::string> audioWarnings;
        // The sink captures a vector that lives for one pass of the loop, so the previous sink
        // must be back in place before the pass ends.
        Log::Sink previous = Log::setSink([&](LogLevel level, std::string_view line) {
            if (level >= LogLevel::Warning && line.find("AudioEngine") != std::string_view::npos)
                audioWarnings.emplace_back(line);
        });
        Launch();
        Log::setSink(std::move(previous));
        EXPECT_EQ(audio->isBackgroundMusicPlaying(), !soundOff) << "sound off " << soundOff;
        if (!soundOff) {
            EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 1);
        }
        EXPECT_FLOAT_EQ(audio->getEffectsVolume(), 1) << "sound off " << soundOff;
        EXPECT_EQ(audioWarnings, std::vector<std::string>{})
            << "a sound the title loads is missing";
    }
}

TEST_F(IntroTest, TheNoticeStaysLongerForNewPlayersThanForRegulars) {
    const struct {
        int games;
        double seconds;
    } cases[] = {{0, 5}, {1, 5}, {2, 4}, {10, 4}, {11, 3}, {500, 3}};
    for (const auto& c : cases) {
        Settings().nGameCount = c.games;
        Launch();
        // The notice begins at 3 s, so it has been up for 0.1 s. For a 5 s notice the next two
        // steps reach 7.9 s, just before its end at 8 s, and 8.1 s, just after it.
        Seconds(3.1);
        ASSERT_TRUE(Shows("warning")) << c.games << " runs";
        Seconds(c.seconds - 0.2);
        EXPECT_EQ(probe.menuItem("Start_Bt.png"), nullptr) << c.games << " runs";
        Seconds(0.2);
        EXPECT_NE(probe.menuItem("Start_Bt.png"), nullptr) << c.games << " runs";
    }
    // The host's record is not cleared between cases, so this is the total over all six launches.
    EXPECT_EQ(host.callsOf("GooglePlusLogIn").size(), 1u) << "only a new player is asked";
}

TEST_F(IntroTest, TheTitleIsDrawnInThePlayersLanguageWithTheAgeBadgeInKorean) {
    const struct {
        const char* language;
        const char* title;
        bool badge;
    } cases[] = {{"ko", "tilte_Kor.png", true},
                 {"ja", "tilte_Jp.png", false},
                 {"en", "tilte_En.png", false},
                 {"fr", "tilte_En.png", false}};
    // French has no title picture of its own in this table and is expected to get the English one.
    for (const auto& c : cases) {
        host.answers["GetPreferredLanguage"] = c.language;
        Launch();
        // For a player with 3 runs the menu follows 3 s of logo and 4 s of notice; the extra 0.2 s
        // steps past the change.
        Seconds(7.2);
        EXPECT_TRUE(ShowsPicture(c.title)) << c.language;
        EXPECT_EQ(ShowsPicture("L_12old.png"), c.badge) << c.language;
        ASSERT_TRUE(Tap("Start_Bt.png"));
        EXPECT_EQ(probe.withPicture("L_12old.png"), nullptr) << "the map has no badge";
    }
}

TEST_F(IntroTest, TheGameServiceButtonOpensItsMenuOnceTheSignInHasGoneThrough) {
    // The fixture's player has 3 runs, so the launch itself asks for no sign-in and the count of 1
    // below belongs to the button.
    host.answers["isSignInPlus"] = "0";
    Launch();
    Seconds(7.2);
    ASSERT_TRUE(Tap("gamegi_bt.png"));
    EXPECT_EQ(host.callsOf("GooglePlusLogIn").size(), 1u);
    Seconds(5);
    EXPECT_FALSE(Shows("Google Play Game")) << "not signed in yet: it keeps asking";
    host.answers["isSignInPlus"] = "1";
    // A little over a second is enough for the next poll to see the changed answer.
    Seconds(1.1);
    EXPECT_TRUE(Shows("Google Play Game"));
    // Counted once the menu is open. The same count 3 s later shows that no poll ran in between.
    const std::size_t asked = host.callsOf("isSignInPlus").size();
    ASSERT_TRUE(Tap("Popup_X.png"));
    Seconds(3);
    EXPECT_EQ(host.callsOf("isSignInPlus").size(), asked) << "the poll stopped";

    ASSERT_TRUE(Tap("gamegi_bt.png"));
    EXPECT_TRUE(Shows("Google Play Game")) << "signed in: at once";
    // Still the one request from the first tap: a player who is signed in is not asked again.
    EXPECT_EQ(host.callsOf("GooglePlusLogIn").size(), 1u);
}

// What a card carries: the pictures and texts anywhere under it.
struct CardFace {
    // Both lists keep repeats and stay in the order of the walk; the lookups below need an exact
    // match.
    std::vector<std::string> pictures, texts;
    bool HasPicture(const std::string& name) const {
        return std::find(pictures.begin(), pictures.end(), name) != pictures.end();
    }
    bool HasText(const std::string& text) const {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
};

// Walks the tree depth first, a node before its children, and appends without clearing, so each
// card needs a fresh CardFace. A node with both a picture and a text goes into both lists.
void ReadCard(const Node& node, CardFace& face) {
    if (!node.getPictureName().empty())
        face.pictures.push_back(node.getPictureName());
    if (const auto* label = dynamic_cast<const Label*>(&node))
        face.texts.push_back(label->getString());
    for (const auto& child : node.getChildren())
        ReadCard(*child, face);
}

TEST_F(IntroTest, EachCardShowsItsStageOpenLockedOrStillToCome) {
    Stage(8).bIsOpen = true; // no key guide
    Stage(8).dBestScore = 1234567;
    Stage(1).dBestScore = 0;
    // Differs from the table's 40, so a lock showing 35 proves that the card reads the price from
    // the stage item.
    Stage(3).nKeyPrice = 35;
    // Other tests look for text keys such as "need_key". With the English texts in use, the real
    // stage names can be checked.
    UseTexts("en");
    Intro& title = OnMap();
    const struct {
        int id;
        bool open, lock, last;
        const char* name;
        const char* shown; // the best score, or the price on the lock
    } cases[] = {
        {1, true, false, false, "Sky Meadow", "0"},
        {8, true, false, false, "Ruined City", "1234567"},
        {3, false, true, false, "Wild Falls", "35"},
        {10, false, false, true, "Coming Soon", nullptr},
    };
    for (const auto& c : cases) {
        CardFace face;
        ReadCard(*title.StageCard(c.id), face);
        // Stage 10 has a picture of its own; the others are named by id, so stage 8 gives
        // Map_Picture_Stage8.png.
        const std::string picture =
            c.last ? "Map_Picture_Update.png" : "Map_Picture_Stage" + std::to_string(c.id) + ".png";
        EXPECT_TRUE(face.HasPicture(picture)) << c.id;
        EXPECT_TRUE(face.HasText(c.name)) << c.id;
        EXPECT_EQ(face.HasPicture("Wt_Zombie_Bar.png"), c.open) << c.id;
        // The dark cover lies on any card that is not open, the last one included, while the lock
        // is only on cards that can be bought.
        EXPECT_EQ(face.HasPicture("Map_Picture_Black.png"), !c.open) << c.id;
        EXPECT_EQ(face.HasPicture("Map_Lock.png"), c.lock) << c.id;
        if (c.shown) {
            EXPECT_TRUE(face.HasText(c.shown)) << c.id;
        }
        EXPECT_FALSE(face.HasPicture("EventNew.png")) << "no event on this visit";
    }
}

TEST_F(IntroTest, ALockedCardOpensForItsPriceOrSaysMoreKeysAreNeeded) {
    Stage(8).bIsOpen = true; // no key guide
    // One key short of the price of stage 2, which is 20.
    Money().nKey = 19;
    Intro& title = OnMap();
    // Set after the map is built, so only the taps below can change it. The failed purchase is not
    // checked for this flag; the successful one must clear it.
    Helper().bDogMode = true;
    ASSERT_TRUE(TapCard(2));
    EXPECT_TRUE(Shows("need_key"));
    EXPECT_EQ(Money().nKey, 19) << "nothing spent";
    EXPECT_FALSE(Stage(2).bIsOpen);
    ASSERT_TRUE(Tap("OK"));

    // 23 keys less the price of 20 leave 3, in the manager and on the label.
    Money().nKey = 23;
    ASSERT_TRUE(TapCard(2));
    EXPECT_EQ(Money().nKey, 3);
    EXPECT_TRUE(Stage(2).bIsOpen);
    EXPECT_EQ(Stages().nSelectStage, 2);
    EXPECT_FALSE(Helper().bDogMode) << "buying a stage ends the event";
    EXPECT_EQ(title.pKeyLabel->getString(), "3");
    // Checked for existence only, because the stage's page lies over the message.
    EXPECT_NE(probe.withText("stage_open"), nullptr);
    EXPECT_TRUE(PageShows("story_stage2.png")) << "the stage's page, over the message";
    // The page is on top and has to be closed before the message under it can be tapped. The popup
    // flag is checked once both are gone.
    ASSERT_TRUE(TapPage("OK"));
    ASSERT_TRUE(Tap("OK"));
    EXPECT_FALSE(Helper().bPopupOpen);

    // Now an open card: a tap shows its START button.
    ASSERT_TRUE(TapCard(2));
    EXPECT_TRUE(Shows("START"));
    // Tapping a stage that is already open costs nothing.
    EXPECT_EQ(Money().nKey, 3);
}

TEST_F(IntroTest, TheLastCardOnlySaysMoreStagesAreComing) {
    Money().nKey = 1000;
    Stage(8).bIsOpen = true;   // no key guide
    Stages().nSelectStage = 9; // the strip opens near its end
    OnMap();
    ASSERT_TRUE(TapCard(10));
    EXPECT_TRUE(Shows("wait_update"));
    ASSERT_TRUE(Tap("OK"));
    // A second tap would start an open stage. Here it must bring the same message again, with
    // keys, selection and the closed state unchanged.
    ASSERT_TRUE(TapCard(10));
    ASSERT_TRUE(Tap("OK"));
    EXPECT_EQ(Money().nKey, 1000);
    EXPECT_FALSE(Stage(10).bIsOpen);
    EXPECT_EQ(Stages().nSelectStage, 9);
    EXPECT_EQ(probe.withText("START"), nullptr);
}

TEST_F(IntroTest, FifteenKeysWithTheCloudKeepLockedPointAtItOnEveryMapBuild) {
    // Stage 7 costs 100, so buying it below leaves exactly 15, the price of stage 8, and the guide
    // still applies.
    Money().nKey = 115;
    Stages().nSelectStage = 1;
    OnMap();
    EXPECT_TRUE(PageShows("story_guide6.png"));
    EXPECT_FLOAT_EQ(CardInView(8), 63) << "stage 8 is scrolled into view";
    ASSERT_TRUE(TapPage("OK"));

    // Buying another stage rebuilds the map: still 15 keys, the guide again.
    ASSERT_TRUE(TapCard(7));
    EXPECT_EQ(Money().nKey, 15);
    EXPECT_TRUE(PageShows("story_guide6.png"));
    // The guide decides the scroll position here too, although the purchase has just selected
    // stage 7.
    EXPECT_FLOAT_EQ(CardInView(8), 63);
    ASSERT_TRUE(TapPage("OK"));
    ASSERT_TRUE(Tap("OK"));

    // 14 keys: the map opens on the selected stage, the first at the start.
    Money().nKey = 14;
    // One key short of the guide's 15, so the map goes by the selected stage, which is still 7
    // from the purchase.
    OnMap();
    EXPECT_EQ(probe.withPicture("story_guide6.png"), nullptr);
    EXPECT_FLOAT_EQ(CardInView(7), 63);
    Stages().nSelectStage = 1;
    OnMap();
    // The strip cannot scroll back beyond its start, so the first card stands at 3 rather than at
    // 63.
    EXPECT_FLOAT_EQ(CardInView(1), 3);
}

TEST_F(IntroTest, AnOpenCardStartsOnASecondTapOrItsStartButtonAndOnlyOnce) {
    Stage(2).bIsOpen = true;
    Stage(3).bIsOpen = true;
    // One pass starts the run with a second tap on the card, the other with the START button.
    for (const bool startButton : {false, true}) {
        Stages().nSelectStage = 3;
        OnMap();
        // Tapping card 2 first shows that the START button and the bright picture leave it when
        // card 3 is tapped.
        ASSERT_TRUE(TapCard(2));
        ASSERT_TRUE(TapCard(3));
        EXPECT_EQ(probe.allWithText("START").size(), 1u) << "the button moves to the last tap";
        EXPECT_TRUE(ShowsPicture("Map_Bright_Stage3.png"));
        EXPECT_EQ(probe.withPicture("Map_Bright_Stage2.png"), nullptr);
        ASSERT_TRUE(startButton ? Tap("START") : TapCard(3));
        Scene* next = Director::getInstance()->getNextScene();
        ASSERT_NE(next, nullptr) << "the run starts";

        // Taps before the scene changes do nothing more.
        ASSERT_TRUE(TapCard(3));
        // Card 2 is open and could take the selection, and card 4 is locked and could bring up a
        // message. Neither may happen once a run is on its way.
        ASSERT_TRUE(TapCard(2));
        ASSERT_TRUE(TapCard(4));
        // Compares the pointer, so a second scene queued in place of the first would be noticed.
        EXPECT_EQ(Director::getInstance()->getNextScene(), next);
        EXPECT_EQ(probe.withText("need_key"), nullptr);
        Seconds(0.1);
        EXPECT_TRUE(RunIsPlaying());
        EXPECT_EQ(Stages().nSelectStage, 3);
    }
}

TEST_F(IntroTest, TheEventStageShowsItsDogAndTripleGoldAndStartsOnItsPage) {
    Settings().nGameCount = 5;
    Stage(2).bIsOpen = true;
    // The first pass starts the event stage itself, the second starts stage 1 while the event is
    // on offer for stage 2.
    for (const int started : {2, 1}) {
        // Set in each pass before the map is built, because whether the event is offered is
        // already settled when OnMap returns.
        Settings().nDogModeCnt = 3; // this title visit offers the event
        Stages().nSelectStage = 2;
        Intro& title = OnMap();
        ASSERT_TRUE(Helper().bDogMode);
        EXPECT_EQ(title.nEventStage, 2);
        Node* card = title.StageCard(2);
        // The dog is recognised by the start of its picture name, so the check holds for whichever
        // numbered picture it shows at the moment.
        bool dog = false;
        for (const auto& child : card->getChildren())
            dog = dog || child->getPictureName().rfind("Jombie_Dog0", 0) == 0;
        EXPECT_TRUE(dog);
        EXPECT_TRUE(ShowsPicture("EventNew.png"));
        EXPECT_TRUE(Shows("gold_triple"));
        EXPECT_EQ(probe.allWithText("gold_triple").size(), 1u) << "only on the event card";

        ASSERT_TRUE(TapCard(started));
        // The first tap on an open card only shows its START button; the second one starts.
        ASSERT_TRUE(TapCard(started));
        if (started == 2) {
            EXPECT_TRUE(Helper().bDogMode);
            // The event stage's page has to be answered before the run begins. The ordinary stage
            // goes straight into it.
            EXPECT_TRUE(PageShows("story_guide4.png")) << "the event run opens on its page";
            ASSERT_TRUE(TapPage("OK"));
        } else {
            EXPECT_FALSE(Helper().bDogMode) << "another stage is an ordinary run";
        }
        Seconds(0.1);
        EXPECT_TRUE(RunIsPlaying()) << "stage " << started;
    }
}

TEST_F(IntroTest, ReturningFromRunsOpensTheMapAndOffersTheReviewOnceOnTheSecondReturn) {
    // False means the prompt is still owed. Any answer sets it to true.
    Settings().bReview = false;
    for (int visit = 1; visit <= 6; ++visit) {
        Intro& title = OnMap();
        EXPECT_EQ(probe.withPicture("Logo.png"), nullptr) << "visit " << visit;
        EXPECT_NE(probe.withPicture("Map_Bg.png"), nullptr) << "visit " << visit;
        EXPECT_EQ(AdManager::CreateInstance()->nTitleVisitCount, visit);
        // The prompt is not up at once, so the scene runs for half a second before the check.
        Seconds(0.5);
        EXPECT_EQ(Shows("review"), visit == 2) << "visit " << visit;
        if (visit == 2) {
            ASSERT_TRUE(Tap("Cancel"));
            // The map is paused while the prompt is up and must run again after the answer.
            EXPECT_FALSE(title.bPauseAll);
        }
    }
    EXPECT_TRUE(Settings().bReview);
    EXPECT_TRUE(host.callsOf("OpenURL").empty()) << "Cancel opens no store page";
}

TEST_F(IntroTest, EveryWayOutOfTheReviewPromptEndsItForGoodAndLetsTheMapRunAgain) {
    enum class Way { Ok, Cancel, BackKey };
    for (const Way way : {Way::Ok, Way::Cancel, Way::BackKey}) {
        // Resets the visit count as well, so in each pass the prompt comes on the second of the
        // two visits below.
        GameApp::InitMangerAll(); // a new process
        Settings().nGameCount = 3;
        Settings().bReview = false;
        // Clears the calls of the pass before, so OpenURL is counted for this way out alone.
        host.clear();
        OnMap();
        // The reference is taken from the second visit; the scene of the first has been replaced
        // by then.
        Intro& title = OnMap();
        Seconds(0.5);
        ASSERT_TRUE(title.ReviewPopupShowing());
        ASSERT_TRUE(title.bPauseAll);
        switch (way) {
        case Way::Ok:
            ASSERT_TRUE(Tap("OK"));
            break;
        case Way::Cancel:
            ASSERT_TRUE(Tap("Cancel"));
            break;
        case Way::BackKey:
            // The back key counts as an answer too: it closes the prompt for good and, like
            // Cancel, opens no store page.
            title.keyBackClicked();
            break;
        }
        EXPECT_FALSE(title.ReviewPopupShowing());
        EXPECT_EQ(title.getChildByTag(Intro::kTagReview), nullptr);
        EXPECT_FALSE(Helper().bPopupOpen);
        EXPECT_TRUE(Settings().bReview);
        EXPECT_EQ(host.callsOf("OpenURL").size(), way == Way::Ok ? 1u : 0u);
        EXPECT_FALSE(title.bPauseAll) << "the map is not left paused";
        ASSERT_TRUE(TapCard(1));
        EXPECT_TRUE(Shows("START")) << "the cards take taps again";

        // Answered: a later process never offers it again.
        GameApp::SaveDataAll();
        // Together with the save before it and the new managers after it, this stands for a
        // restart that knows only what was stored.
        reopenStore();
        GameApp::InitMangerAll();
        // Three visits, so that the second one, on which the prompt would come, is covered.
        for (int visit = 1; visit <= 3; ++visit) {
            OnMap();
            EXPECT_FALSE(Title().ReviewPopupShowing()) << "visit " << visit;
        }
    }
}

TEST_F(IntroTest, ThePurchasesOfTheShopsShowOnTheTitleAtOnce) {
    // The god's pictures count one ahead of the weapon: weapon 1 shows God02 and weapon 2 shows
    // God03. The guns use the number as it is, so 2 gives gun2.png.
    HeroWeaponManager::CreateInstance()->GetHeroWeaponData().nNowWeapon = 1;
    InvestManager::CreateInstance()->GetInvestData().nNowInvest = 2;
    Intro& title = OnMap();
    Seconds(1.2);
    EXPECT_TRUE(ShowsPicture("God02_stand01.png"));
    for (const int tag : {Intro::kTagMan, Intro::kTagWoman}) {
        Node* gun = title.getChildByTag(tag)->getChildByTag(Intro::kTagGun);
        ASSERT_NE(gun, nullptr);
        EXPECT_EQ(gun->getPictureName(), "gun2.png");
        EXPECT_TRUE(probe.isSeen(gun)) << "the survivors' guns show";
    }

    // A new weapon: the god changes where he stands, with a burst.
    HeroWeaponManager::CreateInstance()->GetHeroWeaponData().nNowWeapon = 2;
    title.HeroWalk(true);
    Seconds(0.5);
    Node* hero = title.getChildByTag(Intro::kTagHero);
    // The node found by tag and the scene's own pointer must be the same after the change, or
    // later calls would work on a different node from the one on screen.
    EXPECT_EQ(hero, title.pHero);
    EXPECT_EQ(hero->getFrameName().rfind("God03_stand0", 0), 0u) << hero->getFrameName();
    EXPECT_TRUE(probe.isSeen(hero));

    InvestManager::CreateInstance()->GetInvestData().nNowInvest = 5;
    // Has to take the old gun off each survivor before or while adding the new one, as the count
    // below demands.
    title.CreateLastGun();
    for (const int tag : {Intro::kTagMan, Intro::kTagWoman}) {
        Node* survivor = title.getChildByTag(tag);
        EXPECT_EQ(survivor->getChildByTag(Intro::kTagGun)->getPictureName(), "gun5.png");
        // getChildByTag returns a single node, so a gun left behind would go unnoticed without
        // counting the children.
        int guns = 0;
        for (const auto& child : survivor->getChildren())
            guns += child->getTag() == Intro::kTagGun;
        EXPECT_EQ(guns, 1) << "the old gun is gone";
    }
}

TEST_F(IntroTest, TheCoinCounterGroupsThousandsWithCommas) {
    const struct {
        double coins;
        const char* shown;
    } cases[] = {{0, "0"}, {999, "999"}, {1000, "1,000"}, {1234567, "1,234,567"}};
    for (const auto& c : cases) {
        // Set before the map is built, so the label must be right from the start without a call to
        // UpdateCounter().
        Money().nCoin = c.coins;
        Intro& title = OnMap();
        EXPECT_EQ(title.pCoinLabel->getString(), c.shown);
        EXPECT_TRUE(probe.isSeen(title.pCoinLabel)) << c.shown;
    }
    // Now the amounts change under a running title, and UpdateCounter() has to bring both labels
    // up to date.
    Money().nCoin = 1000;
    Money().nKey = 7;
    Title().UpdateCounter();
    EXPECT_EQ(Title().pCoinLabel->getString(), "1,000");
    EXPECT_EQ(Title().pKeyLabel->getString(), "7");
}

TEST_F(IntroTest, ThePromotionNudgeComesAtFiveTwentyAndFortyRuns) {
    // Each count that brings the nudge is tested with both of its neighbours, so a rule such as "5
    // or more" would fail.
    for (const int games : {4, 5, 6, 19, 20, 21, 39, 40, 41}) {
        Settings().nGameCount = games;
        Intro& title = OnMap();
        EXPECT_EQ(title.getChildByTag(Intro::kTagPromo) != nullptr,
                  games == 5 || games == 20 || games == 40)
            << games << " runs";
    }
    Settings().nGameCount = 20;
    Stage(8).bIsOpen = true;
    OnMap();
    Seconds(3.5); // slid in
    // Forgets the calls made during the launch, so the one OpenURL below comes from the tap.
    host.clear();
    ASSERT_TRUE(Tap("m_circle_01.png"));
    ASSERT_EQ(host.callsOf("OpenURL").size(), 1u);
    EXPECT_EQ(host.callsOf("OpenURL")[0].args,
              std::vector<std::string>{StoreLinks::kPromotedTitle});
}

TEST_F(IntroTest, TheBackKeyClosesWhatIsOnTopElseOffersToCloseTheApp) {
    Director* director = Director::getInstance();
    Intro& title = OnMap();
    // With nothing open the key brings up the quit panel and pauses the director. The second press
    // closes the panel and must lift the pause.
    title.keyBackClicked();
    EXPECT_TRUE(Shows("confirm_finish")) << "nothing open: the quit panel";
    EXPECT_TRUE(director->isPaused());
    title.keyBackClicked();
    EXPECT_FALSE(Helper().bPauseOpen);
    EXPECT_FALSE(director->isPaused());

    ASSERT_TRUE(TapCard(2));
    ASSERT_TRUE(Shows("need_key"));
    // The message is closed first and the quit panel must not open on the same press.
    title.keyBackClicked();
    EXPECT_EQ(probe.withText("need_key"), nullptr);
    EXPECT_FALSE(Helper().bPopupOpen);
    EXPECT_FALSE(Helper().bPauseOpen) << "one thing closed per press";
    ASSERT_TRUE(TapCard(1));
    EXPECT_TRUE(Shows("START"));
}

TEST_F(IntroTest, TheDecksCloudAndGameServiceButtonsOpenTheTitlesMenus) {
    Stage(8).bIsOpen = true; // no key guide
    host.answers["isSignInPlus"] = "1";
    OnMap();
    Seconds(1);
    ASSERT_TRUE(Tap("Cloud_Bt.png"));
    ASSERT_TRUE(Shows("Cloud Save"));
    EXPECT_TRUE(Shows("Log Out"));
    ASSERT_TRUE(Tap("Android_cloud_up_btn.png"));
    // Choosing an entry both makes the call to the host and closes the menu, popup flag included;
    // otherwise the next button could not be tapped.
    EXPECT_EQ(host.callsOf("SaveDataForCloud").size(), 1u);
    EXPECT_EQ(probe.withText("Cloud Save"), nullptr);
    EXPECT_FALSE(Helper().bPopupOpen);

    ASSERT_TRUE(Tap("gamegi_bt.png"));
    ASSERT_TRUE(Shows("Google Play Game"));
    ASSERT_TRUE(Tap("android_login.png"));
    // While signed in, the login entry of this menu signs the player out.
    EXPECT_EQ(host.callsOf("GooglePlusLogOut").size(), 1u);
    EXPECT_EQ(probe.withText("Google Play Game"), nullptr);

    // Signed out, the cloud button signs in first.
    host.answers["isSignInPlus"] = "0";
    ASSERT_TRUE(Tap("Cloud_Bt.png"));
    EXPECT_EQ(probe.withText("Cloud Save"), nullptr);
    // No sign-in has been asked for earlier in this test, so the one call belongs to the cloud
    // button.
    EXPECT_EQ(host.callsOf("GooglePlusLogIn").size(), 1u);
    ASSERT_TRUE(TapCard(1));
    EXPECT_TRUE(Shows("START")) << "the map takes taps after the menus";
}

TEST_F(IntroTest, APageLeftWithTheBackKeyLeavesTheMapReadyToStartAgain) {
    // With no runs played, starting stage 1 opens the introduction pages, which this test leaves
    // halfway.
    Settings().nGameCount = 0;
    Intro& title = OnMap();
    ASSERT_TRUE(TapCard(1));
    ASSERT_TRUE(TapCard(1));
    ASSERT_TRUE(PageShows("story_intro1.png"));
    ASSERT_TRUE(TapPage("NEXT"));
    // Pressed on the second page, the key leaves the whole story instead of going back a page.
    title.keyBackClicked();
    EXPECT_EQ(probe.withPicture("story_intro2.png"), nullptr);
    // Both flags must be cleared. Taps on cards do nothing while a start is under way, so a flag
    // left set would lock the map.
    EXPECT_FALSE(title.bStarting);
    EXPECT_FALSE(title.bPauseAll);
    EXPECT_EQ(Director::getInstance()->getNextScene(), nullptr);
    EXPECT_EQ(probe.withText("START"), nullptr) << "no START button left to start from";

    ASSERT_TRUE(TapCard(2));
    EXPECT_TRUE(Shows("need_key")) << "the locked cards answer again";
    ASSERT_TRUE(Tap("OK"));
    ASSERT_TRUE(TapCard(1));
    // Leaving the story also took the START button away, so two taps are needed again.
    ASSERT_TRUE(TapCard(1));
    EXPECT_TRUE(PageShows("story_intro1.png")) << "from the first page again";
}

TEST_F(IntroTest, OldPlayersGetTheirKeysForTheMapOnceAndNewPlayersNone) {
    const struct {
        const char* who;
        double coins;
        int weapon, invest, cash;
        bool updated;
        int keys;
        bool hardcore;
    } cases[] = {
        {"a new player", 0, 0, 1, 0, false, 0, false},
        {"an old player with weapon 3", 500, 3, 2, 0, false, 6, false},
        {"a player already compensated", 500, 3, 2, 0, true, 0, false},
        {"a hard-core player", 500, 0, 1, 5000, true, 0, true},
    };
    for (const auto& c : cases) {
        // New managers for each case, so money, weapon and flags do not carry over.
        GameApp::InitMangerAll();
        Money().nCoin = c.coins;
        Money().nCash = c.cash;
        // Starting from 0 makes the amount afterwards equal to what the launch gave.
        Money().nKey = 0;
        HeroWeaponManager::CreateInstance()->GetHeroWeaponData().nNowWeapon = c.weapon;
        InvestManager::CreateInstance()->GetInvestData().nNowInvest = c.invest;
        // When this is already true no keys are given, even to a player with the same weapon and
        // coins. The launch leaves it true for everyone, new players included.
        Settings().bUpdateStage = c.updated;
        Launch();
        EXPECT_EQ(Money().nKey, c.keys) << c.who;
        EXPECT_TRUE(Settings().bUpdateStage) << c.who;
        EXPECT_EQ(Settings().bBuyHardcore, c.hardcore) << c.who;
        // The second launch runs on the same managers and must find the keys already given.
        Launch();
        EXPECT_EQ(Money().nKey, c.keys) << c.who << ": once only";
    }
}

TEST_F(IntroTest, TheMapBuildsFromAnyStageListASaveCanHold) {
    const struct {
        const char* what;
        std::vector<int> ids;
        int selected;
        std::vector<int> cards; // the cards shown, in order
    } cases[] = {
        {"unknown ids", {1, 42, 2, 0, -7, 3}, 2, {1, 2, 3}},
        {"repeated ids", {1, 2, 2, 3, 1}, 3, {1, 2, 3}},
        {"a selected stage not in the list", {1, 2, 3}, 42, {1, 2, 3}},
        {"no stages", {}, 1, {}},
        {"100 stages", {}, 9, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
    };
    for (const auto& c : cases) {
        std::vector<int> ids = c.ids;
        // Only the case with 100 stages leaves its ids empty while expecting cards, so it is
        // filled here with 1 to 100. The case without stages expects none and stays empty.
        if (ids.empty() && !c.cards.empty())
            for (int id = 1; id <= 100; ++id)
                ids.push_back(id);
        RefPtr<Array> list = Array::create();
        for (int id : ids)
            list->addObject(StageItem::create(id, 20, 0, 5, 5, id <= 2));
        Stages().arStageList = list;
        Stages().nSelectStage = c.selected;
        // With no keys the locked cards cannot be bought by the taps below, so the map is not
        // rebuilt while the loop goes through its cards.
        Money().nKey = 0;

        Intro& title = OnMap();
        Node* strip = title.getChildByTag(Intro::kTagStrip);
        ASSERT_NE(strip, nullptr) << c.what;
        // Each card's tag is its stage id. Ids without a card, such as 42, 0 and -7, are left out
        // and a repeated id appears once.
        std::vector<int> shown;
        Node* content = static_cast<ScrollLayer*>(strip)->getScrollView()->getContainer();
        for (const auto& card : content->getChildren())
            shown.push_back(card->getTag());
        EXPECT_EQ(shown, c.cards) << c.what;
        const float offset =
            static_cast<ScrollLayer*>(strip)->getScrollView()->getContentOffset().x;
        EXPECT_LE(offset, 0) << c.what;
        // The offset runs from 0 down to 310 less the content's width: content 1000 wide allows
        // -690 at the lowest. Content narrower than 310 leaves 0 as the only valid offset.
        EXPECT_GE(offset, std::min(0.0f, 310 - content->getContentSize().width)) << c.what;
        for (int id : c.cards) {
            // A card scrolled out of view cannot be tapped, so it is passed over.
            if (!probe.isSeen(title.StageCard(id)))
                continue;
            ASSERT_TRUE(TapCard(id)) << c.what;
            // A locked card, or the last one, answers with a message that has to be closed before
            // the next card can take a tap.
            if (Helper().bPopupOpen) {
                ASSERT_TRUE(Tap("OK")) << c.what;
            }
        }
        // Lets the map run on for a while after the taps, so each list is also carried through
        // ordinary frames.
        Seconds(1);
    }
}

} // namespace
} // namespace zx::game
