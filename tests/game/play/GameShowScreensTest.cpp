#include "game/play/Game.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include <SDL.h>
#include <SDL_image.h>

#include <gtest/gtest.h>

#include "engine/display/RenderTexture.h"
#include "game/app/Commons.h"
#include "game/play/GameLogicManager.h"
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

} // namespace
} // namespace zx::game
