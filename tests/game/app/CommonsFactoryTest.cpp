/*
 * Checks the game's factories for sprites, menu items and labels against real resource files. The
 * point is what they do when something is absent or malformed: a missing picture still gives a
 * usable object, and an unreadable font adjustment counts as none.
 */
#include "game/app/Commons.h"

#include <cstdlib>

#include <gtest/gtest.h>

#include "engine/display/Label.h"
#include "engine/display/Sprite.h"
#include "engine/input/MenuItemImage.h"
#include "engine/platform/FileUtils.h"
#include "game/app/GameApp.h"
#include "tests/support/GameFixture.h"

namespace zx::game {
namespace {

// The game's factories over the built resources.
class CommonsFactoryTest : public test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // The resources are found through this environment variable; without it SetUp fails and
        // the test bodies do not run.
        const char* res = std::getenv("ZX_RESOURCES");
        ASSERT_NE(res, nullptr);
        FileUtils::getInstance()->setResourceRoot(res);
        GameApp::ConfigureEngine();
    }
};

TEST_F(CommonsFactoryTest, AMissingPictureGivesTheBlankSprite) {
    // The count runs on across tests in one process, so only the difference is checked. Asking for
    // the blank picture by name is no fallback.
    const int before = Commons::GetBlankFallbackCount();
    Sprite* present = Commons::CreateSprite("blank.png");
    ASSERT_NE(present, nullptr);
    EXPECT_EQ(Commons::GetBlankFallbackCount(), before);
    Sprite* missing = Commons::CreateSprite("no_such_picture.png");
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->getPictureName(), "blank.png");
    EXPECT_EQ(Commons::GetBlankFallbackCount(), before + 1);
}

TEST_F(CommonsFactoryTest, AMenuItemWithMissingPicturesKeepsItsCallback) {
    int taps = 0;
    MenuItemImage* item =
        Commons::CreateMenuItem("nothing.png", "nothing_t.png", [&](Ref*) { ++taps; });
    ASSERT_NE(item, nullptr);
    item->activate();
    EXPECT_EQ(taps, 1);
}

TEST_F(CommonsFactoryTest, LabelSizesFollowTheLocalisedAdjustment) {
    // The adjustment is added to the size asked for, and the font name picks the key: Thonburi
    // gets 18 + 2 = 20, DejaVuSans gets 18 - 1 = 17.
    host.texts["font_adjust"] = "2";
    host.texts["font_adjust2"] = "-1";
    EXPECT_FLOAT_EQ(Commons::CreateLabel("12", "Thonburi", 18)->getFontSize(), 20);
    EXPECT_FLOAT_EQ(Commons::CreateLabel("12", "DejaVuSans", 18)->getFontSize(), 17);
    host.texts["font_adjust"] = "junk";
    EXPECT_FLOAT_EQ(Commons::AdjustedFontSize("Thonburi", 18), 18);
    Label* boxed = Commons::CreateLabel("a long text that wraps", "Thonburi", 14, {264, 100},
                                        TextHAlignment::Center, TextVAlignment::Center);
    // A label given a box keeps the size of the box, not that of its wrapped text.
    EXPECT_EQ(boxed->getContentSize(), Size(264, 100));
}

} // namespace
} // namespace zx::game
