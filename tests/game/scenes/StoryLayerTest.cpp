#include "game/scenes/StoryLayer.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioEngine.h"
#include "engine/display/Label.h"
#include "engine/display/Sprite.h"
#include "engine/input/MenuItem.h"
#include "engine/scene/Director.h"
#include "game/app/StoreLinks.h"
#include "game/progression/HeroSkillManager.h"
#include "game/services/GameHelper.h"
#include "tests/support/SceneFixture.h"

namespace zx::game {
namespace {

using Calls = std::vector<std::string>;

GameHelper& Helper() {
    return *GameHelper::CreateInstance();
}

class StoryLayerTest : public test::SceneFixture {
protected:
    StoryLayer& story() { return *scene().storyLayer(); }
    // The page's button once it has faded in.
    MenuItem* PageButton(const std::string& caption) {
        Seconds(3);
        return probe.menuItem(caption);
    }
    bool Tap(const std::string& caption) {
        MenuItem* item = probe.menuItem(caption);
        EXPECT_NE(item, nullptr) << "no button \"" << caption << "\"";
        return item && probe.tap(item);
    }
};

TEST_F(StoryLayerTest, TheIntroductionRunsNextNextStartAndTheBackKeyStartsItAgain) {
    Run(test::TestScene::kTitle);
    scene().CreateStory("intro", 1);
    EXPECT_TRUE(Helper().bPopupOpen);
    EXPECT_TRUE(story().StoryPopupShow());
    ASSERT_NE(PageButton("NEXT"), nullptr);
    EXPECT_TRUE(probe.isSeen(probe.withPicture("story_intro1.png")));
    EXPECT_TRUE(probe.isSeen(probe.withText("story_intro1"))) << "the page's text";
    ASSERT_TRUE(Tap("NEXT"));
    ASSERT_NE(PageButton("NEXT"), nullptr);
    EXPECT_NE(probe.withPicture("story_intro2.png"), nullptr);
    EXPECT_EQ(probe.withPicture("story_intro1.png"), nullptr) << "one page at a time";

    // The back key on the title closes the page quietly and starts over.
    scene().ClearCalls();
    scene().keyBackClicked();
    EXPECT_FALSE(story().StoryPopupShow());
    EXPECT_FALSE(Helper().bPopupOpen);
    EXPECT_EQ(story().nIntroPage, 1);
    EXPECT_EQ(scene().Calls(), Calls{}) << "nothing asked of the scene";

    scene().CreateStory("intro", 1);
    for (const char* step : {"NEXT", "NEXT"}) {
        ASSERT_NE(PageButton(step), nullptr);
        ASSERT_TRUE(Tap(step));
    }
    EXPECT_NE(probe.withPicture("story_intro3.png"), nullptr);
    scene().ClearCalls();
    ASSERT_NE(PageButton("START"), nullptr);
    ASSERT_TRUE(Tap("START"));
    EXPECT_EQ(scene().Calls(), Calls{"GoGameSceneReal"});
    EXPECT_FALSE(Helper().bPopupOpen);
    EXPECT_EQ(story().getChildByTag(StoryLayer::kTagPage), nullptr);
}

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
            HeroSkillManager::CreateInstance()->bSkillReady = c.skillReady;
            scene().CreateStory(c.text, c.kind);
            EXPECT_EQ(scene().Calls(),
                      (Calls{"CreateStory " + std::string(c.text) + " " + std::to_string(c.kind),
                             "GamePauseAll"}))
                << what;
            EXPECT_EQ(story().nPopupKind, c.popupKind) << what;
            ASSERT_NE(PageButton("OK"), nullptr) << what;
            scene().ClearCalls();
            if (backKey)
                scene().keyBackClicked();
            else
                ASSERT_TRUE(Tap("OK")) << what;
            EXPECT_EQ(scene().Calls(), c.closing) << what;
            EXPECT_FALSE(story().StoryPopupShow()) << what;
            EXPECT_FALSE(Helper().bPopupOpen) << what;
            EXPECT_EQ(story().getChildByTag(StoryLayer::kTagPage), nullptr) << what;
        }
    }
}

TEST_F(StoryLayerTest, APageOnThePlaySceneIsDrawnInFullColourWhateverTheSceneUses) {
    Run(test::TestScene::kPlay);
    Texture2D::setDefaultAlphaPixelFormat(Texture2D::PixelFormat::RGBA4444);
    scene().CreateStory("god", 2);
    auto* page = dynamic_cast<Sprite*>(probe.withPicture("StoryPopupBg.png"));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getTexture()->getPixelFormat(), Texture2D::PixelFormat::RGBA8888);
    EXPECT_EQ(Texture2D::defaultAlphaPixelFormat(), Texture2D::PixelFormat::RGBA4444)
        << "the play scene's own pictures stay 16-bit";

    Run(test::TestScene::kTitle);
    scene().CreateStory("stage", 3);
    EXPECT_EQ(Texture2D::defaultAlphaPixelFormat(), Texture2D::PixelFormat::RGBA4444)
        << "the title leaves the format as it is";
}

TEST_F(StoryLayerTest, ThePausePanelStopsTheGameUntilResumeOrTheBackKey) {
    Run(test::TestScene::kPlay);
    Director* director = Director::getInstance();
    scene().OpenPause();
    EXPECT_TRUE(director->isPaused());
    EXPECT_TRUE(Helper().bPauseOpen);
    EXPECT_TRUE(probe.isSeen(probe.withText("pause")));
    story().GoPause(0); // already open: nothing
    int panels = 0;
    for (const auto& child : story().getChildren())
        panels += child->getTag() == StoryLayer::kTagPause;
    EXPECT_EQ(panels, 1);

    ASSERT_TRUE(Tap("resume")) << "menus work while the director is paused";
    EXPECT_FALSE(director->isPaused());
    EXPECT_FALSE(Helper().bPauseOpen);
    EXPECT_EQ(story().getChildByTag(StoryLayer::kTagPause), nullptr);

    scene().OpenPause();
    AudioEngine::getInstance()->setEffectsVolume(0.1f);
    scene().keyBackClicked();
    EXPECT_FALSE(director->isPaused());
    EXPECT_FALSE(Helper().bPauseOpen);
    EXPECT_FLOAT_EQ(AudioEngine::getInstance()->getEffectsVolume(), 0.1f)
        << "the back key resumes without the click";

    scene().ClearCalls();
    scene().OpenPause();
    ASSERT_TRUE(Tap("gomain"));
    EXPECT_FALSE(director->isPaused());
    EXPECT_EQ(scene().Calls(), (Calls{"OpenPause", "GoBackMain"}));
}

TEST_F(StoryLayerTest, TheTitlesPausePanelAsksToQuitAndClosesTheApp) {
    Run(test::TestScene::kTitle);
    scene().PauseDoing();
    EXPECT_TRUE(probe.isSeen(probe.withText("confirm_finish")));
    host.clear();
    ASSERT_TRUE(Tap("gamefinsh"));
    EXPECT_EQ(scene().Calls(), (Calls{"PauseDoing", "GoFinishClose"}));
    EXPECT_EQ(host.callsOf("GoFinishClose").size(), 1u);
    EXPECT_FALSE(Director::getInstance()->isPaused());
}

TEST_F(StoryLayerTest, TheSoundSwitchMutesEffectsAndMusicAndShowsItsCover) {
    Run(test::TestScene::kPlay);
    AudioEngine* audio = AudioEngine::getInstance();
    GameHelperData& settings = Helper().GetGameHelperData();
    ASSERT_FALSE(settings.bFbLike);
    scene().OpenPause();
    MenuItem* sound = probe.menuItem("Sound_Bt.png");
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->getChildByTag(StoryLayer::kTagSoundCover), nullptr);

    ASSERT_TRUE(probe.tap(sound));
    EXPECT_TRUE(settings.bFbLike) << "off";
    EXPECT_NE(sound->getChildByTag(StoryLayer::kTagSoundCover), nullptr);
    EXPECT_FLOAT_EQ(audio->getEffectsVolume(), 0.1f);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());

    // Opened again while off, the switch shows its cover from the start.
    ASSERT_TRUE(Tap("resume"));
    scene().OpenPause();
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
    const auto opened = host.callsOf("OpenURL");
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].args, std::vector<std::string>{StoreLinks::kGamePage});
    EXPECT_EQ(opened[1].args, std::vector<std::string>{StoreLinks::kOtherTitles});
    EXPECT_TRUE(Helper().GetGameHelperData().bReview);
    EXPECT_TRUE(Helper().bPauseOpen) << "the panel stays open";
}

} // namespace
} // namespace zx::game
