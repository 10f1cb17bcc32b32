#include "game/play/Game.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include <SDL.h>
#include <SDL_image.h>

#include <gtest/gtest.h>

#include "engine/display/Label.h"
#include "engine/display/RenderTexture.h"
#include "game/app/Commons.h"
#include "tests/game/play/PlayFixture.h"
#include "tests/support/ScreenProbe.h"

namespace zx::game {
namespace {

using test::PlayTest;

// Where the pictures of the play screens go: $ZX_SHOT_DIR to keep them for
// a look, else the case's own folder.
std::filesystem::path ShotFolder(const std::filesystem::path& fallback) {
    const char* dir = std::getenv("ZX_SHOT_DIR");
    std::filesystem::path folder = dir && *dir ? std::filesystem::path(dir) : fallback;
    std::filesystem::create_directories(folder);
    return folder;
}

// Each stage after 30 s of play as a player sees it: every picture found,
// the counters readable over the field, enemies in their lanes.
TEST_F(PlayTest, EveryStageAfterThirtySecondsOfPlay) {
    for (int stage = 1; stage <= 9; ++stage) {
        SCOPED_TRACE(stage);
        const std::filesystem::path folder = ShotFolder(this->folder() / "shots");
        Player p;
        p.stage = stage;
        p.coins = 1234567;
        p.keys = 12;
        p.invest = 5;
        const int blanks = Commons::GetBlankFallbackCount();
        Game* run = Start(p);
        SecondsKeepingHouse(30);
        // Stage 7's plants come up in bursts and are gone between them: the
        // picture waits for the next one to be fully up (at most 3 s).
        auto standingUp = [run] {
            for (const auto& enemy : run->arZombie)
                if (enemy->getPictureName().find("jombie") != std::string::npos &&
                    enemy->getTag() != kTagZombieDying && enemy->getOpacity() == 255 &&
                    enemy->getScale() == 1)
                    return true;
            return false;
        };
        for (int f = 0; f < 180 && !standingUp(); ++f)
            SecondsKeepingHouse(1.0 / 60);
        EXPECT_TRUE(standingUp());
        EXPECT_EQ(Commons::GetBlankFallbackCount(), blanks) << "a picture could not be loaded";
        EXPECT_FALSE(run->arZombie.empty());

        test::ScreenProbe probe;
        for (Label* label : {run->pCoinLabel.get(), run->pScoreLabel.get(), run->pKeyLabel.get()})
            EXPECT_TRUE(probe.isSeen(label)) << probe.whyUnseen(label);
        // Walkers stand in their lanes (projectiles and plants aside).
        for (const auto& enemy : run->arZombie) {
            const std::string picture = enemy->getPictureName();
            if (picture.find("jombie") == std::string::npos || stage == 7 ||
                enemy->getTag() == kTagZombieDying)
                continue;
            const float y = enemy->getPositionY();
            const int lane = 5 - enemy->getZOrder();
            const float laneY = lane == 1 ? 160 : lane == 2 ? 195 : 220;
            EXPECT_NEAR(y, laneY, 10.5f) << picture; // a strike hops 10 high
        }

        const std::string file =
            (folder / ("play_stage" + std::to_string(stage) + ".png")).string();
        ASSERT_TRUE(RenderTexture::saveScreenshot(file))
            << (warnings.empty() ? "" : warnings.back());
        SDL_Surface* shot = IMG_Load(file.c_str());
        ASSERT_NE(shot, nullptr);
        EXPECT_EQ(shot->w, 640);
        EXPECT_EQ(shot->h, 1068);
        SDL_FreeSurface(shot);
        NextCase();
    }
}

} // namespace
} // namespace zx::game
