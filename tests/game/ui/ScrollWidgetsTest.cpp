#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/input/Menu.h"
#include "engine/input/MenuItemImage.h"
#include "game/app/Commons.h"
#include "game/ui/ScrollButtonLayer.h"
#include "game/ui/ScrollLayer.h"
#include "tests/support/SceneFixture.h"

namespace zx::game {
namespace {

// A window of the deck: its buttons call it, and what a tap does is the
// test's choice (a shop rebuilding its rows, the map rebuilding its strip).
class Window final : public Node {
public:
    void OnBuy(Ref*) { onBuy(); }
    std::function<void()> onBuy;
};

// A handler behind the windows that hears every touch nobody swallowed (the
// play layer's touches).
class Behind final : public Layer {
public:
    void ccTouchesBegan(const std::vector<Touch*>&) override { ++began; }
    int began = 0;
};

// A window (tag 10) with a vertical list: a 300 x 200 view at (10, 100) on
// 300 x 600 of content, its top row showing, and in that row a 140 x 40
// button whose box on screen is (110, 200)-(250, 240).
class ScrollWidgetsTest : public test::SceneFixture {
protected:
    static constexpr int kTagWindow = 10;
    static constexpr Point kButtonCentre{180, 220};

    void SetUp() override {
        SceneFixture::SetUp();
        Run(test::TestScene::kPlay);
        behind = autoreleased(new Behind());
        behind->setTouchEnabled(true);
        scene().addChild(behind, -1);
    }

    void BuildWindow(float contentHeight = 600, float offsetY = 200 - 600) {
        scene().removeChildByTag(kTagWindow);
        window = makeAutoreleased<Window>();
        window->onBuy = [this] {
            ++taps;
            if (afterTap)
                afterTap();
        };
        scene().addChild(window, 10, kTagWindow);
        content = Node::create();
        content->setContentSize({300, contentHeight});
        button = ScrollButtonLayer::buttonWithFile("buy_btn.png", "buy_btn_t.png", "buy_btn.png",
                                                   window, &Window::OnBuy);
        ASSERT_NE(button, nullptr);
        button->setPosition(100, contentHeight - 100);
        content->addChild(button);
        list = ScrollLayer::create();
        ASSERT_NE(list, nullptr);
        list->setAnchorPoint({0, 0});
        list->setPosition(0, 0);
        ASSERT_TRUE(list->CreateScroll({10, 100}, {300, 200}, content, {},
                                       ScrollViewDirection::Vertical, {0, offsetY}));
        window->addChild(list);
    }

    Behind* behind = nullptr;
    Window* window = nullptr;
    Node* content = nullptr;
    ScrollButtonLayer* button = nullptr;
    ScrollLayer* list = nullptr;
    int taps = 0;
    std::function<void()> afterTap;
};

TEST_F(ScrollWidgetsTest, ATapIsATouchThatNeverWentMoreThanTenUnitsFromWhereItBegan) {
    struct Case {
        const char* what;
        Point start;
        std::vector<Point> path; // where the finger goes, from the start
        bool taps;
    };
    const Case cases[] = {
        {"no move", kButtonCentre, {}, true},
        {"exactly 10 units away", kButtonCentre, {{6, 8}}, true},
        {"10.5 units away", kButtonCentre, {{0, 10.5f}}, false},
        {"released just off the button", {247, 220}, {{6, 0}}, true},
        {"more than 10 away, then back", kButtonCentre, {{0, 11}, {0, 0}}, false},
        {"a drag along the list", kButtonCentre, {{0, 5}, {0, 30}, {0, 60}}, false},
    };
    for (const Case& c : cases) {
        BuildWindow();
        taps = 0;
        probe.press(c.start);
        EXPECT_TRUE(button->isPressed()) << c.what;
        EXPECT_TRUE(button->getSelectedImage()->isVisible()) << c.what;
        for (Point p : c.path)
            probe.moveTo(c.start + p);
        EXPECT_EQ(button->isPressed(), c.taps) << c.what;
        probe.release();
        EXPECT_EQ(taps, c.taps ? 1 : 0) << c.what;
        EXPECT_FALSE(button->isPressed()) << c.what;
        EXPECT_TRUE(button->getNormalImage()->isVisible()) << c.what;
    }
    EXPECT_GT(list->getScrollView()->getContentOffset().y, -400) << "the drag scrolled the list";
}

TEST_F(ScrollWidgetsTest, AShortListSitsAtTheTopOfItsView) {
    BuildWindow(100, 200 - 100);
    EXPECT_EQ(test::ScreenProbe::worldBox(content).getMaxY(), 300) << "the view's top";
    EXPECT_TRUE(probe.isSeen(button)) << probe.whyUnseen(button);
    probe.drag({160, 250}, {160, 200}, 5);
    Seconds(2);
    EXPECT_EQ(test::ScreenProbe::worldBox(content).getMaxY(), 300);
}

TEST_F(ScrollWidgetsTest, AButtonAPlayerCannotSeeTakesNoTap) {
    // Scrolled up past the view's top: the button lies above the view, where
    // the window shows its title.
    BuildWindow(600, -250);
    EXPECT_FALSE(probe.isSeen(button));
    probe.tapAt({180, 370});
    EXPECT_EQ(taps, 0);
    BuildWindow();
    window->setVisible(false);
    probe.tapAt(kButtonCentre);
    EXPECT_EQ(taps, 0);
    window->setVisible(true);
    EXPECT_TRUE(probe.tap(button));
    EXPECT_EQ(taps, 1);
}

TEST_F(ScrollWidgetsTest, AnOpenListTakesEveryTouchThatMenusAndItsButtonsLeave) {
    int deckTaps = 0;
    MenuItem* deckButton =
        Commons::CreateMenuItem("Pause_bt.png", "Pause_bt_t.png", [&](Ref*) { ++deckTaps; });
    deckButton->setPosition(300, 500);
    Menu* deck = Menu::create(deckButton);
    deck->setPosition(0, 0);
    scene().addChild(deck, 20);

    BuildWindow();
    probe.tapAt({60, 40}); // nothing there but the play field
    probe.tapAt(kButtonCentre);
    EXPECT_TRUE(probe.tap(deckButton));
    EXPECT_EQ(behind->began, 0) << "the play field hears nothing while a window is open";
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(deckTaps, 1);

    scene().removeChildByTag(kTagWindow);
    EXPECT_EQ(list->getChildrenCount(), 0u) << "a list that leaves takes its children with it";
    probe.tapAt({60, 40});
    EXPECT_EQ(behind->began, 1);
}

// The callbacks of list buttons rebuild what holds them: each tap must leave
// nothing behind that is used after it is freed (the sanitizer build checks).
TEST_F(ScrollWidgetsTest, AButtonMayTakeAwayTheListOrWindowThatHoldsIt) {
    struct Case {
        const char* what;
        std::function<void()> onTap;
        bool rebuilt;
    };
    const Case cases[] = {
        {"the window closes", [this] { scene().removeChildByTag(kTagWindow); }, false},
        {"the window rebuilds its rows", [this] { BuildWindow(); }, true},
        {"the strip is rebuilt", [this] { list->removeFromParent(); }, false},
    };
    for (const Case& c : cases) {
        BuildWindow();
        Seconds(0.1); // only the tree holds the window now
        taps = 0;
        afterTap = c.onTap;
        probe.tapAt(kButtonCentre);
        EXPECT_EQ(taps, 1) << c.what;
        Seconds(0.1);
        afterTap = nullptr;
        if (c.rebuilt) {
            EXPECT_TRUE(probe.tap(button)) << c.what;
            EXPECT_EQ(taps, 2) << c.what;
        } else {
            probe.tapAt(kButtonCentre);
            EXPECT_EQ(taps, 1) << c.what << ": the button is gone";
        }
    }
}

} // namespace
} // namespace zx::game
