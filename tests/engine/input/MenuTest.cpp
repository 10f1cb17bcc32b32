/*
 * Checks menus and their items by moving a ScreenProbe finger over one button and counting
 * callbacks. SetUp nests the button in a menu, the menu in a panel and the panel in the scene, and
 * the button reports to Panel::onTap. A press makes the menu look for an item under the finger and
 * select it, and a release still on the item activates it. Tests then change visibility, enabling,
 * position, priority or ownership and look at who got the touch.
 */
#include "engine/input/Menu.h"

#include <filesystem>
#include <string>

#include <SDL.h>
#include <SDL_image.h>

#include <gtest/gtest.h>

#include "engine/input/MenuItemImage.h"
#include "engine/input/MenuItemSprite.h"
#include "engine/scene/Layer.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ScreenProbe.h"

namespace zx {
namespace {

// A bare node with a size serves as a picture, because the item's box comes from the size; no
// image file is needed.
Node* picture(float w, float h) {
    Node* n = Node::create();
    n->setContentSize({w, h});
    return n;
}

// A layer that counts taps through a member-function callback, as game code does.
class Panel final : public Layer {
public:
    static Panel* create() { return autoreleased(new Panel()); }
    void onTap(Ref* sender) {
        ++taps;
        lastSender = sender;
    }
    int taps = 0;
    // Not owned; tests only compare the address.
    Ref* lastSender = nullptr;
};

class MenuTest : public test::EngineFixture {
protected:
    void SetUp() override {
        // Must run first, since scene() is used right below.
        EngineFixture::SetUp();
        panel = Panel::create();
        scene()->addChild(panel);
        // A 40 x 20 button whose box is (100, 200)-(140, 220) in design space.
        item = MenuItemSprite::create(picture(40, 20), picture(40, 20), panel, &Panel::onTap);
        // The item is anchored at its centre, so x spans 120 - 20 to 120 + 20 and y spans 210 - 10
        // to 210 + 10.
        item->setPosition(120, 210);
        menu = Menu::create(item);
        // A new menu stands at the centre of the screen. Moving it to the origin makes item
        // positions equal design coordinates.
        menu->setPosition(0, 0);
        panel->addChild(menu);
    }

    test::ScreenProbe finger;

    Panel* panel = nullptr;
    MenuItemSprite* item = nullptr;
    Menu* menu = nullptr;
};

TEST_F(MenuTest, PressAndReleaseInsideFiresOnceWithTheItemAsSender) {
    // Press and release lie one unit inside opposite corners of the box, so a tap may wander as
    // long as it stays on the item.
    finger.press({101, 201});
    EXPECT_TRUE(item->isSelected());
    EXPECT_FALSE(item->getNormalImage()->isVisible());
    EXPECT_TRUE(item->getSelectedImage()->isVisible());
    finger.releaseAt({139, 219});
    EXPECT_EQ(panel->taps, 1);
    EXPECT_EQ(panel->lastSender, item);
    EXPECT_FALSE(item->isSelected());
    EXPECT_TRUE(item->getNormalImage()->isVisible());
}

TEST_F(MenuTest, PressedThenMovedOffAndReleasedFiresNothing) {
    finger.press({120, 210});
    // y = 260 is above the box's top edge at 220, so the item is deselected while the finger is
    // still down.
    finger.moveTo({120, 260});
    EXPECT_FALSE(item->isSelected());
    finger.releaseAt({120, 260});
    EXPECT_EQ(panel->taps, 0);
    // Moving back on before the release selects it again and fires.
    finger.press({120, 210});
    // x = 150 is past the right edge at 140; (125, 205) is inside again.
    finger.moveTo({150, 210});
    finger.moveTo({125, 205});
    EXPECT_TRUE(item->isSelected());
    finger.releaseAt({125, 205});
    EXPECT_EQ(panel->taps, 1);
}

TEST_F(MenuTest, ClaimsNothingWhenHiddenDisabledOrOffItsItems) {
    // A standard layer below hears whatever the menu does not claim.
    struct Below : Layer {
        int began = 0;
        void ccTouchesBegan(const std::vector<Touch*>&) override { ++began; }
    };
    Below* below = autoreleased(new Below());
    below->setTouchEnabled(true);
    scene()->addChild(below, -1);

    struct Case {
        const char* what;
        std::function<void()> apply, undo;
    };
    // Each entry carries its own undo, so the next one starts from a working button. The last
    // entry changes nothing and moves the touch instead.
    const Case cases[] = {
        {"invisible menu", [&] { menu->setVisible(false); }, [&] { menu->setVisible(true); }},
        {"invisible ancestor", [&] { panel->setVisible(false); }, [&] { panel->setVisible(true); }},
        {"disabled menu", [&] { menu->setEnabled(false); }, [&] { menu->setEnabled(true); }},
        {"disabled item", [&] { item->setEnabled(false); }, [&] { item->setEnabled(true); }},
        {"invisible item", [&] { item->setVisible(false); }, [&] { item->setVisible(true); }},
        {"touch beside the item", [] {}, [] {}},
    };
    for (const Case& c : cases) {
        c.apply();
        // x = 141 is one unit past the right edge of the box at 140.
        const Point at =
            std::string(c.what) == "touch beside the item" ? Point(141, 210) : Point(120, 210);
        // Comparing with the count before the tap checks each case by itself.
        const int before = below->began;
        finger.tapAt(at);
        EXPECT_EQ(panel->taps, 0) << c.what;
        EXPECT_EQ(below->began, before + 1) << c.what << ": the touch was swallowed";
        c.undo();
    }
    finger.tapAt({120, 210});
    EXPECT_EQ(panel->taps, 1);
    // The six cases above each let one touch through; the tap on the working button must not add a
    // seventh.
    EXPECT_EQ(below->began, 6) << "a claimed touch is swallowed";
}

TEST_F(MenuTest, DisabledItemShowsItsDisabledImageAndIgnoresActivate) {
    Node* disabled = picture(40, 20);
    item->setDisabledImage(disabled);
    item->setEnabled(false);
    EXPECT_TRUE(disabled->isVisible());
    EXPECT_FALSE(item->getNormalImage()->isVisible());
    // Called directly, with no touch and no menu involved, so the item itself has to refuse while
    // disabled.
    item->activate();
    EXPECT_EQ(panel->taps, 0);
    item->setEnabled(true);
    EXPECT_FALSE(disabled->isVisible());
    EXPECT_TRUE(item->getNormalImage()->isVisible());
}

TEST_F(MenuTest, HitTestFollowsTheItemsWorldBoxUnderScaleAndParentMoves) {
    panel->setPosition(10, -50); // the whole box moves to (110, 150)-(150, 170)
    item->setScale(0.5f);        // and shrinks about its centre to (120, 155)-(140, 165)
    // 119 lies inside the moved box at full size, 110 to 150, but one unit outside the scaled one,
    // so this tap misses only if the scale counts.
    finger.tapAt({119, 160});
    EXPECT_EQ(panel->taps, 0);
    // One unit inside the scaled box's lower left corner, and far below the button's old place, so
    // the panel's move must count too.
    finger.tapAt({121, 156});
    EXPECT_EQ(panel->taps, 1);
}

TEST_F(MenuTest, CallbackThatRemovesTheMenuIsSafe) {
    int calls = 0;
    item->setCallback([&](Ref*) {
        ++calls;
        // Drops the tree's hold on the menu and item while the item's callback is still running.
        // Both must stay alive until the touch handling above this call has returned.
        panel->removeAllChildren();
    });
    frame(); // the tree is now the only owner of the menu and its item
    finger.tapAt({120, 210});
    frame();
    // The same spot again: with the menu gone, nothing may call the callback a second time.
    finger.tapAt({120, 210});
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(panel->getChildrenCount(), 0u);
}

TEST_F(MenuTest, MenuAtPriorityMinus128BeatsOtherTargetedHandlers) {
    struct Grabber : Layer {
        int began = 0;
        bool ccTouchBegan(Touch*) override {
            ++began;
            return true;
        }
    };
    Grabber* grabber = autoreleased(new Grabber());
    grabber->setTouchMode(TouchesMode::OneByOne);
    // Just behind the menu at -128, as lower numbers are asked first. The tap on the item is
    // swallowed by the menu; the one at (10, 10) misses the item and goes on to the grabber.
    grabber->setTouchPriority(-127);
    grabber->setTouchEnabled(true);
    scene()->addChild(grabber);
    finger.tapAt({120, 210});
    finger.tapAt({10, 10});
    EXPECT_EQ(panel->taps, 1);
    EXPECT_EQ(grabber->began, 1);
}

TEST_F(MenuTest, RegisteringAgainMidTouchLeavesTheMenuUsable) {
    finger.press({120, 210});
    menu->setTouchEnabled(false); // the claim is dropped with the registration
    menu->setTouchEnabled(true);
    // Losing the claim must also deselect the item, or it would stay drawn as pressed with no
    // release to come.
    EXPECT_FALSE(item->isSelected());
    // The menu no longer holds this touch, so its release fires nothing; only the full tap that
    // follows counts.
    finger.releaseAt({120, 210});
    finger.tapAt({120, 210});
    EXPECT_EQ(panel->taps, 1);
}

TEST_F(MenuTest, AlignItemsStacksThemAroundTheOrigin) {
    MenuItem* a = MenuItemSprite::create(picture(10, 20), nullptr);
    MenuItem* b = MenuItemSprite::create(picture(30, 40), nullptr);
    Menu* m = Menu::create(a, b);
    EXPECT_EQ(m->getPosition(), Point(160, 267)) << "a new menu stands at the centre";
    // The stack is 20 + 10 + 40 = 70 high and runs from 35 down to -35. The first item goes on
    // top: a is centred at 35 - 10 = 25 and b at -35 + 20 = -15.
    m->alignItemsVerticallyWithPadding(10);
    EXPECT_EQ(a->getPosition(), Point(0, 25));
    EXPECT_EQ(b->getPosition(), Point(0, -15));
    // With the default gap of 5 the row is 10 + 5 + 30 = 45 wide, from -22.5 to 22.5, which puts
    // the centres at -17.5 and 7.5.
    m->alignItemsHorizontally();
    EXPECT_EQ(a->getPosition(), Point(-17.5f, 0));
    EXPECT_EQ(b->getPosition(), Point(7.5f, 0));
}

TEST_F(MenuTest, ItemsCascadeOpacityAndColourToTheirPictures) {
    // Opacity set on the menu has to pass through the item to reach the picture, two levels down;
    // the colour passes only one.
    menu->setOpacity(128);
    item->setColor({255, 0, 0});
    EXPECT_EQ(item->getNormalImage()->getDisplayedOpacity(), 128);
    EXPECT_EQ(item->getNormalImage()->getDisplayedColor(), Color3B(255, 0, 0));
    EXPECT_EQ(item->getAnchorPoint(), Point(0.5f, 0.5f));
}

TEST_F(MenuTest, ImageItemLoadsItsPicturesOrReturnsNull) {
    const auto dir = std::filesystem::temp_directory_path() / "zx_menu_test";
    std::filesystem::create_directories(dir);
    const std::string png = (dir / "button.png").string();
    // Width and height differ, so the size check below would notice if they were swapped.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 24, 12, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    SDL_FillRect(s, nullptr, 0xff00ff00);
    ASSERT_EQ(IMG_SavePNG(s, png.c_str()), 0);
    SDL_FreeSurface(s);

    MenuItemImage* good = MenuItemImage::create(png, png, panel, &Panel::onTap);
    ASSERT_NE(good, nullptr);
    EXPECT_EQ(good->getContentSize(), Size(24, 12));
    EXPECT_EQ(good->getPictureName(), png);
    // Works without a menu, as activate calls the callback directly.
    good->activate();
    EXPECT_EQ(panel->taps, 1);
    // A picture that cannot be loaded makes create return null, whichever of the three places it
    // is given in.
    EXPECT_EQ(MenuItemImage::create("no_such_picture.png", png), nullptr);
    EXPECT_EQ(MenuItemImage::create(png, "no_such_picture.png"), nullptr);
    EXPECT_EQ(MenuItemImage::create(png, png, "no_such_picture.png"), nullptr);
    EXPECT_NE(MenuItemImage::create(png, ""), nullptr) << "no selected picture is fine";
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace zx
