/*
 * Checks that an open panel keeps touches from everything in the scene beneath it, and that the
 * helper's flags follow the panels. A play scene gets a field that counts touches and buttons that
 * count taps; the tests then open popups, the pause panel, a story page and the review prompt over
 * them and tap by coordinates. Whether a popup is open is read in three ways, from the tagged
 * children, the helper's flag and ModalGuard, and these must agree after each step.
 */
#include "game/ui/ModalGuard.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/input/Menu.h"
#include "engine/input/MenuItemImage.h"
#include "game/app/Commons.h"
#include "game/scenes/StoryLayer.h"
#include "game/scenes/SystemPopups.h"
#include "game/services/GameHelper.h"
#include "game/ui/ScrollButtonLayer.h"
#include "game/ui/ScrollLayer.h"
#include "tests/support/SceneFixture.h"

namespace zx::game {
namespace {

GameHelper& Helper() {
    return *GameHelper::CreateInstance();
}

// The play field's all-touches handler.
class Field final : public Layer {
public:
    void ccTouchesBegan(const std::vector<Touch*>&) override { ++began; }
    int began = 0;
};

// Receives the taps of the list's button, which calls a member function on a target node instead
// of a lambda.
class Target final : public Node {
public:
    void OnTap(Ref*) { ++taps; }
    int taps = 0;
};

class ModalGuardTest : public test::SceneFixture {
protected:
    // The field is added after Run(), since it belongs to the scene started there. At z -1 it lies
    // beneath the scene's other children.
    void SetUp() override {
        SceneFixture::SetUp();
        Run(test::TestScene::kPlay);
        field = autoreleased(new Field());
        field->setTouchEnabled(true);
        scene().addChild(field, -1);
    }
    // A button of the scene's own at (x, 300), in a menu of its own.
    MenuItem* SceneButton(float x) {
        MenuItem* item = Commons::CreateMenuItem("Pause_bt.png", "Pause_bt_t.png",
                                                 [this](Ref*) { ++sceneTaps; });
        item->setPosition(x, 300);
        Menu* menu = Menu::create(item);
        // With the menu at the origin, the item's position is also its place in the scene, so the
        // tests can tap at getPosition().
        menu->setPosition(0, 0);
        scene().addChild(menu, 20); // drawn above the popups: only the guard keeps it out
        return item;
    }
    // Counts all children with the tag, because getChildByTag() would stop at the first one and
    // hide a second popup.
    int Popups() const {
        int n = 0;
        for (const auto& child : scene().getChildren())
            n += child->getTag() == SystemPopups::kTagPopup;
        return n;
    }

    // The scene keeps the field alive, so the pointer is not to be used after a test has started
    // another scene.
    Field* field = nullptr;
    int sceneTaps = 0;
};

TEST_F(ModalGuardTest, NoTouchReachesTheSceneBehindAModalPanel) {
    MenuItem* before = SceneButton(40);
    Target* target = makeAutoreleased<Target>();
    scene().addChild(target);
    Node* content = Node::create();
    content->setContentSize({300, 200});
    ScrollButtonLayer* row = ScrollButtonLayer::buttonWithFile(
        "buy_btn.png", "buy_btn_t.png", "buy_btn.png", target, &Target::OnTap);
    row->setPosition(80, 20);
    content->addChild(row);
    ScrollLayer* list = ScrollLayer::create();
    // The content is as large as the view, so nothing is scrolled: the button stands at (10 + 80,
    // 20 + 20) = (90, 40), and the tap at (150, 40) below is meant for it.
    list->CreateScroll({10, 20}, {300, 200}, content, {}, ScrollViewDirection::Vertical, {0, 0});
    scene().addChild(list, 1);

    scene().ShowPopup("need_key");
    MenuItem* after = SceneButton(280); // built while the popup shows
    // Both scene buttons, the list's button and a bare spot of the field.
    const Point places[] = {before->getPosition(), after->getPosition(), {150, 40}, {160, 500}};
    for (const Point p : places)
        probe.tapAt(p);
    EXPECT_EQ(sceneTaps, 0);
    EXPECT_EQ(target->taps, 0) << "the list's button under the popup";
    EXPECT_EQ(field->began, 0) << "the play field";
    EXPECT_NE(probe.whyUnseen(before).find("is behind \"PopupBg.png\""), std::string::npos)
        << "drawn above the popup, yet out of reach: " << probe.whyUnseen(before);

    ASSERT_TRUE(probe.tap(probe.menuItem("OK")));
    EXPECT_FALSE(Helper().bPopupOpen);
    EXPECT_EQ(Popups(), 0);
    // The same tap that counted for nothing before now counts, so the zeros above were the guard's
    // work and not a missed button.
    probe.tapAt(before->getPosition());
    EXPECT_EQ(sceneTaps, 1) << "the scene hears touches again";
}

TEST_F(ModalGuardTest, APanelOpenedUnderAnotherWaitsUntilTheOneAboveCloses) {
    scene().OpenPause();
    scene().ShowPopup("need_key"); // asked for while the pause panel is open
    MenuItem* ok = probe.menuItem("OK");
    ASSERT_NE(ok, nullptr);
    EXPECT_FALSE(probe.isSeen(ok)) << "the pause panel is on top";
    // Aims at a point just inside the button's corner, whatever lies on top of it there.
    probe.tapAt(test::ScreenProbe::visibleBox(ok).origin + Point(5, 5));
    EXPECT_EQ(Popups(), 1) << "the popup under the pause panel does not take the tap";
    EXPECT_TRUE(Helper().bPopupOpen);

    ASSERT_TRUE(probe.tap(probe.menuItem("resume")));
    EXPECT_FALSE(Helper().bPauseOpen);
    EXPECT_TRUE(Helper().bPopupOpen) << "the popup still shows";
    // The button found earlier is tapped again, so the popup has to be the same one that waited,
    // not a rebuilt one.
    ASSERT_TRUE(probe.tap(ok));
    EXPECT_EQ(Popups(), 0);
    EXPECT_FALSE(Helper().bPopupOpen);
}

TEST_F(ModalGuardTest, PopupOpenIsTrueExactlyWhileAPopupShows) {
    struct Step {
        const char* what;
        std::function<void()> act;
        int popups;     // panels with tag 70
        bool popupOpen; // what bPopupOpen must say
    };
    // The steps run in order in one scene, and each starts from the panels the last one left, so
    // they cannot be moved or dropped singly.
    const Step steps[] = {
        {"a message", [&] { scene().ShowPopup("need_key"); }, 1, true},
        {"a second message in the same frame", [&] { scene().ShowPopup("stage_open"); }, 1, true},
        {"the game-service menu over it (play)", [&] { scene().AndroidGamePopup(); }, 1, true},
        {"a story page over it", [&] { scene().CreateStory("stage", 2); }, 1, true},
        {"the story page closed",
         [&] {
             Seconds(3);
             probe.tap(probe.menuItem("OK"));
         },
         1, true},
        {"the back key on the menu", [&] { scene().keyBackClicked(); }, 0, false},
        {"a message, then its panel taken away",
         [&] {
             scene().ShowPopup("need_key");
             // Removes the panel without its close button. The flag has to follow the life of the
             // node, not only the usual way of closing it.
             scene().removeChildByTag(SystemPopups::kTagPopup);
         },
         0, false},
        {"a message, then another scene",
         [&] {
             scene().ShowPopup("need_key");
             Run(test::TestScene::kTitle);
         },
         0, false},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(Popups(), s.popups) << s.what;
        EXPECT_EQ(Helper().bPopupOpen, s.popupOpen) << s.what;
        EXPECT_EQ(ModalGuard::AnyPopupShowing(), s.popupOpen) << s.what;
    }
}

TEST_F(ModalGuardTest, TheBackKeyAndTapsWhileTheReviewPromptSlidesIn) {
    // The fixture starts in a run, while the prompt is tried on the title.
    Run(test::TestScene::kTitle);
    scene().popups().ReviewPopup();
    Seconds(0.1); // still sliding
    scene().keyBackClicked();
    EXPECT_FALSE(Helper().bPopupOpen);
    EXPECT_FALSE(scene().popups().bReviewPopup);
    EXPECT_EQ(scene().getChildByTag(SystemPopups::kTagReview), nullptr);
    EXPECT_EQ(scene().Count("GameResumeAll"), 1) << "the title runs on";
    // Gives a slide that was left running the time to act on the panel just removed.
    Seconds(1);

    scene().popups().ReviewPopup();
    Seconds(0.28); // nearly there
    MenuItem* cancel = probe.menuItem("Cancel");
    ASSERT_NE(cancel, nullptr);
    const Rect box = test::ScreenProbe::visibleBox(cancel);
    // The tap proves something only if part of the button is already on the screen.
    ASSERT_GT(box.size.height, 0) << "part of it already shows";
    probe.tapAt({box.getMidX(), box.getMidY()});
    EXPECT_EQ(scene().getChildByTag(SystemPopups::kTagReview), nullptr);
    EXPECT_FALSE(Helper().bPopupOpen);
    Seconds(1); // its slide was stopped with it
}

} // namespace
} // namespace zx::game
