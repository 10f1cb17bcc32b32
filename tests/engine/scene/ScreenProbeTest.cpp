/*
 * Tests the probe that looks at a scene and touches it as a player would. The fixture puts one
 * button in a menu on a layer; the tests then hide, cover, move or scroll nodes and ask whyUnseen
 * for its reason, where an empty string means the node is seen. Taps and drags go through the
 * dispatcher, and a counter raised by the button's callback shows whether they arrived.
 */
#include "tests/support/ScreenProbe.h"

#include <functional>
#include <string>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "engine/display/Label.h"
#include "engine/display/Sprite.h"
#include "engine/input/Menu.h"
#include "engine/input/MenuItemSprite.h"
#include "engine/input/ScrollView.h"
#include "engine/scene/Layer.h"
#include "tests/engine/display/DisplayFixture.h"

namespace zx {
namespace {

// A 40 x 20 button at (100, 200)-(140, 220) in a menu on a layer, and a
// full-screen picture that can be laid over it.
class ScreenProbeTest : public test::DisplayFixture {
protected:
    void SetUp() override {
        DisplayFixture::SetUp();
        // The 80 x 40 pixels make the 40 x 20 button, so the 20 x 20 sheet measures 10 x 10 on
        // screen. Its alpha of 128 shows that a half-transparent picture counts as a cover too.
        writeSolidPng("button.png", 80, 40, {200, 40, 40, 255});
        writeSolidPng("sheet.png", 20, 20, {0, 0, 0, 128});
        layer = Layer::create();
        scene()->addChild(layer);
        picture = Sprite::create(path("button.png"));
        ASSERT_NE(picture, nullptr);
        item = MenuItemSprite::create(picture, nullptr, nullptr, [this](Ref*) { ++taps; });
        item->setPosition(120, 210);
        caption = Label::create("GO", "Thonburi", 10);
        item->addChild(caption); // over the button, but its own: it does not hide it
        menu = Menu::create(item);
        // With the menu at the origin, the item's position is also its place on the screen,
        // centred on (120, 210).
        menu->setPosition(0, 0);
        layer->addChild(menu);
    }
    // Anchored at its bottom-left corner, so at is where the sheet begins. At scale 30 from (0, 0)
    // it spans 300 x 300 and covers the button; at scale 1 from (150, 200) it starts 10 to the
    // right of the button's edge.
    Sprite* sheetAt(Node* parent, Point at, float scale) {
        Sprite* s = Sprite::create(path("sheet.png"));
        s->setAnchorPoint({0, 0});
        s->setPosition(at);
        s->setScale(scale);
        parent->addChild(s);
        return s;
    }

    test::ScreenProbe probe;
    // These point into the tree that SetUp builds, and the tree owns the nodes.
    Layer* layer = nullptr;
    Sprite* picture = nullptr;
    MenuItemSprite* item = nullptr;
    Label* caption = nullptr;
    Menu* menu = nullptr;
    int taps = 0;
};

TEST_F(ScreenProbeTest, SeesANodeOnlyWhenAPlayerWould) {
    struct Case {
        const char* what;
        std::function<void()> apply, undo;
        // Only a part of the expected message is given, enough to tell one reason from another.
        const char* reason; // empty: seen
    };
    // Set by a case's apply and read by its undo, so they live outside the table and the lambdas
    // capture them by reference.
    Sprite* beside = nullptr;
    Sprite* cover = nullptr;
    const Case cases[] = {
        {"as built", [] {}, [] {}, ""},
        {"the item hidden", [&] { item->setVisible(false); }, [&] { item->setVisible(true); },
         "is hidden"},
        {"an ancestor hidden", [&] { layer->setVisible(false); }, [&] { layer->setVisible(true); },
         "is hidden (by"},
        {"faded out", [&] { menu->setOpacity(0); }, [&] { menu->setOpacity(255); },
         "fully transparent"},
        {"moved off screen", [&] { item->setPosition(400, 210); },
         [&] { item->setPosition(120, 210); }, "off screen"},
        {"a picture beside it",
         [&] {
             beside = sheetAt(layer, {150, 200}, 1);
         },
         [&] { beside->removeFromParent(); }, ""},
        {"a picture drawn over it",
         [&] {
             cover = sheetAt(layer, {0, 0}, 30);
         },
         [&] { cover->removeFromParent(); }, "covered by \""},
        {"a transparent picture over it",
         [&] {
             (cover = sheetAt(layer, {0, 0}, 30))->setOpacity(0);
         },
         [&] { cover->removeFromParent(); }, ""},
        {"a picture under it",
         [&] {
             // Put below the layer by its z, it hides nothing, so it can stay on the scene for the
             // case that follows.
             sheetAt(scene(), {0, 0}, 30)->setZOrder(-1);
         },
         [] {}, ""},
        {"taken off the scene", [&] { menu->removeFromParentAndCleanup(false); },
         [&] { layer->addChild(menu); }, "not on the running scene"},
    };
    // The cases share one scene, so each is undone before the next begins. The undo comes after
    // the checks, which do not end the test when they fail.
    for (const Case& c : cases) {
        c.apply();
        const std::string why = probe.whyUnseen(item);
        if (std::string(c.reason).empty())
            EXPECT_EQ(why, "") << c.what;
        else
            EXPECT_NE(why.find(c.reason), std::string::npos) << c.what << ": " << why;
        c.undo();
    }
}

TEST_F(ScreenProbeTest, ANodeInAScrollViewIsSeenOnlyInsideTheView) {
    Node* content = Node::create();
    content->setContentSize({320, 1000});
    ScrollView* view = ScrollView::create({320, 100}, content);
    view->setPosition(0, 300);
    view->setContentSize(content->getContentSize());
    // An offset of -900 shows the content from y 900 to 1000, where the sheet at 950 lies and the
    // one at 10 does not. With offset 0 the view shows 0 to 100, and the two change places.
    view->setContentOffset({0, 100 - 1000}); // the top row shows
    scene()->addChild(view);
    Sprite* top = sheetAt(content, {10, 950}, 1);
    Sprite* bottom = sheetAt(content, {10, 10}, 1);
    EXPECT_EQ(probe.whyUnseen(top), "");
    EXPECT_NE(probe.whyUnseen(bottom).find("outside its scroll view"), std::string::npos);
    view->setContentOffset({0, 0}); // the bottom row shows
    EXPECT_EQ(probe.whyUnseen(bottom), "");
    EXPECT_FALSE(probe.isSeen(top));
}

TEST_F(ScreenProbeTest, TapsWhatIsSeenThroughTheDispatcherAndRefusesWhatIsNot) {
    EXPECT_TRUE(probe.tap(item));
    EXPECT_EQ(taps, 1);
    Sprite* cover = sheetAt(layer, {0, 0}, 30);
    // Starts as true, so the check for false below proves that the refused tap did return its
    // answer.
    bool tapped = true;
    // A refused tap reports a test failure of its own. This macro expects that failure and keeps
    // it from failing the test.
    EXPECT_NONFATAL_FAILURE(tapped = probe.tap(item), "is covered by");
    EXPECT_FALSE(tapped);
    EXPECT_EQ(taps, 1) << "nothing was touched";
    // Tapping at the point itself still goes to the dispatcher: the menu does
    // not know about the picture, so the tap goes through.
    probe.tapAt({120, 210});
    EXPECT_EQ(taps, 2);
    cover->removeFromParent();
    // A drag that leaves the button and comes back to it still taps (the menu
    // picks the item under the finger at the release).
    probe.drag({120, 210}, {120, 290}, 3);
    // The finger was let go at y 290, well above the button's top edge at 220, so nothing was
    // picked.
    EXPECT_EQ(taps, 2);
    probe.press({120, 210});
    // The moves are relative to where the finger is: up to y 290, then back to 210, with no
    // release in between.
    probe.moveBy({0, 80});
    probe.moveBy({0, -80});
    EXPECT_TRUE(probe.isDown());
    probe.release();
    EXPECT_EQ(taps, 3);
}

TEST_F(ScreenProbeTest, FindsNodesByPictureTextTagAndMenuItem) {
    caption->setTag(7);
    EXPECT_EQ(probe.withPicture(path("button.png")), picture);
    EXPECT_EQ(probe.allWithPicture(path("button.png")).size(), 1u);
    EXPECT_EQ(probe.withText("GO"), caption);
    EXPECT_EQ(probe.withTag(7), caption);
    // A menu item is found by the text of a label inside it or by its picture, and an unknown name
    // gives null.
    EXPECT_EQ(probe.menuItem("GO"), item);
    EXPECT_EQ(probe.menuItem(path("button.png")), item);
    EXPECT_EQ(probe.menuItem("STOP"), nullptr);
    EXPECT_EQ(probe.withText("STOP"), nullptr);
    EXPECT_EQ(probe.labels(menu).size(), 1u);
    // A null node gets a reason like any other unseen one, so the result of a failed search can be
    // passed straight in.
    EXPECT_NE(probe.whyUnseen(nullptr).find("no such node"), std::string::npos);
}

} // namespace
} // namespace zx
