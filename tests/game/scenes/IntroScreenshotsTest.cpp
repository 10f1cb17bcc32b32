// The title scene as a player sees it, in English and Korean: the logo, the
// notice, the title menu and the map are saved as pictures to look at, and
// checked as a reader would (no picture missing, every text on the screen,
// Hangul drawn with a font that has it).

#include <string>

#include <gtest/gtest.h>

#include "engine/display/Label.h"
#include "engine/input/MenuItem.h"
#include "engine/input/ScrollView.h"
#include "engine/scene/Director.h"
#include "game/app/Commons.h"
#include "game/progression/MoneyManager.h"
#include "game/progression/StageManager.h"
#include "game/records/StageItem.h"
#include "game/scenes/FirstScene.h"
#include "game/services/GameHelper.h"
#include "tests/support/SceneFixture.h"

namespace zx::game {
namespace {

// The strip of stage cards clips what it holds: a card half scrolled out is
// meant to be cut.
bool InScrollView(const Node* node) {
    for (const Node* p = node; p; p = p->getParent())
        if (dynamic_cast<const ScrollView*>(p))
            return true;
    return false;
}

bool HasNonAscii(const std::string& text) {
    for (unsigned char c : text)
        if (c >= 0x80)
            return true;
    return false;
}

class IntroScreenshots : public test::SceneFixture,
                         public ::testing::WithParamInterface<const char*> {
protected:
    void Shoot(const std::string& what) {
        const std::string name = std::string("title_") + what + "_" + GetParam();
        const Rect screen(0, 0, 320, 534);
        for (Label* label : probe.labels()) {
            if (!probe.isSeen(label) || label->getString().empty())
                continue;
            const Rect box = test::ScreenProbe::worldBox(label);
            const bool onScreen =
                box.getMinX() >= -0.5f && box.getMaxX() <= screen.getMaxX() + 0.5f &&
                box.getMinY() >= -0.5f && box.getMaxY() <= screen.getMaxY() + 0.5f;
            EXPECT_TRUE(onScreen || InScrollView(label))
                << name << ": \"" << label->getString() << "\" runs off the screen";
            if (HasNonAscii(label->getString())) {
                EXPECT_NE(label->getFontFile().find("Nanum"), std::string::npos)
                    << name << ": \"" << label->getString() << "\" in " << label->getFontFile();
            }
        }
        Screenshot(name);
    }
};

TEST_P(IntroScreenshots, LogoNoticeTitleMenuAndMap) {
    UseTexts(GetParam());
    GameHelperData& settings = GameHelper::CreateInstance()->GetGameHelperData();
    settings.nGameCount = 3;
    settings.bReview = true;
    MoneyData& money = MoneyManager::CreateInstance()->GetMoneyData();
    money.nCoin = 1234567;
    money.nKey = 12;
    StageManager* stages = StageManager::CreateInstance();
    stages->GetStageItem(2)->bIsOpen = true;
    stages->GetStageItem(2)->dBestScore = 1234;
    stages->GetStageData().nSelectStage = 2;
    const int blanks = Commons::GetBlankFallbackCount();

    Director::getInstance()->runWithScene(CreateFirstScene());
    Seconds(1.5);
    Shoot("logo");
    Seconds(2);
    Shoot("notice");
    Seconds(4);
    Shoot("menu");
    MenuItem* start = probe.menuItem("Start_Bt.png");
    ASSERT_NE(start, nullptr);
    ASSERT_TRUE(probe.tap(start));
    Seconds(1.5);
    ASSERT_TRUE(probe.tap(probe.withPicture("Map_Stage2.png")));
    Seconds(0.5);
    Shoot("map");
    EXPECT_EQ(Commons::GetBlankFallbackCount(), blanks) << "every picture exists";
}

// Late in the game: the strip's end, with the event card (its dog, badge and
// triple gold) next to the card of the stages still to come.
TEST_P(IntroScreenshots, TheEventCardAndTheLastCard) {
    UseTexts(GetParam());
    GameHelperData& settings = GameHelper::CreateInstance()->GetGameHelperData();
    settings.nGameCount = 30;
    settings.nDogModeCnt = 14; // this title visit offers the event
    settings.bReview = true;
    StageManager* stages = StageManager::CreateInstance();
    for (int id = 1; id <= 9; ++id) {
        stages->GetStageItem(id)->bIsOpen = true;
        stages->GetStageItem(id)->dBestScore = 100 * id;
    }
    stages->GetStageData().nSelectStage = 9;
    const int blanks = Commons::GetBlankFallbackCount();

    GameHelper::CreateInstance()->bGoMap = true;
    Director::getInstance()->runWithScene(CreateFirstScene());
    ASSERT_TRUE(GameHelper::CreateInstance()->bDogMode);
    Seconds(1); // the badge blinks: between its fade in and its fade out
    Shoot("map_end");
    EXPECT_TRUE(probe.isSeen(probe.withPicture("EventNew.png")));
    EXPECT_TRUE(probe.isSeen(probe.withPicture("Map_Picture_Black.png")))
        << "the last card, under its cover";
    EXPECT_EQ(Commons::GetBlankFallbackCount(), blanks) << "every picture exists";
}

INSTANTIATE_TEST_SUITE_P(Languages, IntroScreenshots, ::testing::Values("en", "ko"));

} // namespace
} // namespace zx::game
