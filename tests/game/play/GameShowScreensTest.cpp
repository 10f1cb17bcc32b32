#include "game/play/Game.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <SDL.h>
#include <SDL_image.h>

#include <gtest/gtest.h>

#include "engine/display/RenderTexture.h"
#include "game/app/Commons.h"
#include "game/play/GameLogicManager.h"
#include "host/desktop/DesktopHost.h"
#include "tests/game/play/PlayFixture.h"
#include "tests/support/ScreenProbe.h"

namespace zx::game {
namespace {

using test::PlayTest;

// Pictures of the shows a player watches: each skill at its peak, heal mode
// and both angels. They go to $ZX_SHOT_DIR when it is set (to look at them),
// else into the case's own folder.
class ShowScreensTest : public PlayTest {
protected:
    std::filesystem::path Folder() const {
        const char* dir = std::getenv("ZX_SHOT_DIR");
        std::filesystem::path folder =
            dir && *dir ? std::filesystem::path(dir) : this->folder() / "shots";
        std::filesystem::create_directories(folder);
        return folder;
    }
    void Shoot(const std::string& name) {
        const std::string file = (Folder() / (name + ".png")).string();
        ASSERT_TRUE(RenderTexture::saveScreenshot(file)) << file;
        SDL_Surface* shot = IMG_Load(file.c_str());
        ASSERT_NE(shot, nullptr);
        EXPECT_EQ(shot->w, 640);
        EXPECT_EQ(shot->h, 1068);
        SDL_FreeSurface(shot);
    }
    // The shipped English texts, as a player reads them.
    void EnglishTexts() {
        const char* resources = std::getenv("ZX_RESOURCES");
        desktop_ = std::make_unique<DesktopHost>((folder() / "desktop").string(),
                                                 resources ? resources : "", "en");
        Commons::AttachHost(desktop_.get());
    }
    // A two-sided field with walkers in every lane and the boss in.
    Game* BusyField() {
        Player p;
        p.coins = 123456;
        p.keys = 9;
        p.weapon = 2;
        p.invest = 3;
        Game* run = QuietStart(p, false);
        run->MakeBoss(0);
        for (int i = 0; i < 7; ++i) {
            run->MakeMonsters(i % 3 + 1);
            SecondsKeepingHouse(0.4);
        }
        SecondsKeepingHouse(2.5);
        return run;
    }

private:
    std::unique_ptr<DesktopHost> desktop_;
};

TEST_F(ShowScreensTest, EachSkillAtItsPeak) {
    struct Case {
        int skill;
        double peak; // seconds after the cast
    };
    const Case cases[] = {{0, 2.0}, {1, 2.4}, {2, 2.6}, {3, 2.0}, {4, 2.2}, {5, 3.0},
                          {6, 4.6}, {7, 1.0}, {8, 3.0}, {9, 3.0}, {10, 3.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skill);
        const int blanks = Commons::GetBlankFallbackCount();
        Game* run = BusyField();
        run->SkillShow(c.skill);
        SecondsKeepingHouse(c.peak);
        EXPECT_EQ(Commons::GetBlankFallbackCount(), blanks) << "a picture could not be loaded";
        Shoot("skill" + std::to_string(c.skill));
        NextCase();
    }
}

// Heal mode: the god down at the circle beside the stopwatch, the phoenix
// rising; and the stopwatch offer of a later fall.
TEST_F(ShowScreensTest, HealModeAndTheStopwatchOffer) {
    EnglishTexts();
    const int blanks = Commons::GetBlankFallbackCount();
    Game* run = BusyField();
    Invest()->ChangeHp(-(Invest()->GetHp() - 0.5f));
    run->HpCrash(nullptr);
    Seconds(6);
    ASSERT_NE(run->getChildByTag(kTagStopWatch), nullptr);
    Shoot("heal_mode");
    Seconds(15);
    ASSERT_FALSE(run->bGameOver);
    Invest()->ChangeHp(-(Invest()->GetHp() - 0.5f));
    run->HpCrash(nullptr);
    Seconds(3.5); // the fall's flash has faded from over the offer
    ASSERT_NE(run->getChildByTag(kTagStopWatchPopup), nullptr);
    Shoot("stopwatch_offer");
    EXPECT_EQ(Commons::GetBlankFallbackCount(), blanks) << "a picture could not be loaded";
}

// Both angels waiting over the field, then each in its flight: the heal
// angel over the circle, the attack angel sweeping the middle lane.
TEST_F(ShowScreensTest, BothAngelsWaitingAndInFlight) {
    EnglishTexts();
    const int blanks = Commons::GetBlankFallbackCount();
    Game* run = BusyField();
    Logic()->bHealAngelBusy = true;
    Logic()->bAttackAngelBusy = true;
    run->MakeAngel();
    SecondsKeepingHouse(0.5);
    Shoot("angels_waiting");
    run->GoHealAngel(nullptr);
    run->GoAttackAngel(nullptr);
    SecondsKeepingHouse(4.2);
    Shoot("angels_flying");
    EXPECT_EQ(Commons::GetBlankFallbackCount(), blanks) << "a picture could not be loaded";
}

} // namespace
} // namespace zx::game
