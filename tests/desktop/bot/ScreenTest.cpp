#include "desktop/bot/Screen.h"

#include <gtest/gtest.h>

#include "desktop/bot/AutoPlayer.h"
#include "engine/display/Label.h"
#include "engine/display/Sprite.h"
#include "engine/input/Menu.h"
#include "engine/input/MenuItemSprite.h"
#include "engine/input/ScrollView.h"
#include "engine/scene/Director.h"
#include "engine/scene/DrawingOrder.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sight.h"
#include "game/scenes/Intro.h"
#include "tests/desktop/bot/BotFixture.h"
#include "tests/support/SceneFixture.h"

namespace zx::bot {
namespace {

using test::SceneFixture;

class ScreenTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        scene_ = Scene::create();
        Director::getInstance()->runWithScene(scene_);
    }
    Sprite* Add(Node* parent, const std::string& picture, Point at, int z = 0) {
        Sprite* sprite = game::Commons::CreateSprite(picture);
        sprite->setAnchorPoint({0, 0});
        sprite->setPosition(at);
        parent->addChild(sprite, z);
        return sprite;
    }
    // A menu with one picture button captioned text, at a point of the scene.
    MenuItemSprite* Button(const std::string& picture, const std::string& caption, Point at) {
        Menu* menu = Menu::create();
        menu->setPosition(0, 0);
        MenuItemSprite* item = MenuItemSprite::create(game::Commons::CreateSprite(picture),
                                                      game::Commons::CreateSprite(picture));
        item->setAnchorPoint({0, 0});
        item->setPosition(at);
        Label* label = game::Commons::CreateLabel(caption, "Thonburi", 12);
        label->setPosition(item->getContentSize().width / 2, item->getContentSize().height / 2);
        item->addChild(label);
        menu->addChild(item);
        scene_->addChild(menu, 5);
        return item;
    }
    Scene* scene() const { return scene_.get(); }

private:
    RefPtr<Scene> scene_;
};

TEST_F(ScreenTest, APictureIsSeenOnlyWhenAPlayerCouldSeeIt) {
    Sprite* shown = Add(scene(), "Key.png", {10, 10});
    Sprite* holder = Add(scene(), "Wt_Key_Bar.png", {100, 100});
    Sprite* insideHidden = Add(holder, "coin.png", {2, 2});
    Sprite* clear = Add(scene(), "Money_pocket.png", {50, 300});
    Sprite* away = Add(scene(), "Bean.png", {400, 10});
    // A child drawn under its parent comes before it, and still knows it.
    Sprite* below = Add(holder, "Bean2.png", {1, 1}, -1);
    holder->setVisible(false);
    clear->setOpacity(0);

    const Screen screen = Screen::read();
    struct Case {
        Node* node;
        bool present;
        bool seen;
    };
    for (const Case& c :
         {Case{shown, true, true}, Case{insideHidden, false, false}, Case{clear, true, false},
          Case{away, true, false}, Case{below, false, false}}) {
        SCOPED_TRACE(c.node->getPictureName());
        const Seen* seen = nullptr;
        for (const Seen& s : screen.all())
            if (s.node == c.node)
                seen = &s;
        ASSERT_TRUE(seen);
        EXPECT_EQ(seen->visible, c.present);
        EXPECT_EQ(seen->seen(), c.seen);
    }
    const Seen* child = nullptr;
    const Seen* parent = nullptr;
    for (const Seen& s : screen.all()) {
        if (s.node == below)
            child = &s;
        if (s.node == holder)
            parent = &s;
    }
    ASSERT_TRUE(child && parent);
    EXPECT_LT(screen.indexOf(*child), screen.indexOf(*parent));
    ASSERT_TRUE(screen.parentOf(*child));
    EXPECT_EQ(screen.parentOf(*child)->node, holder);
    EXPECT_EQ(screen.present("Key.png"), screen.allPresent("Key.png").front());
    EXPECT_EQ(screen.present("coin.png"), nullptr);
}

TEST_F(ScreenTest, AButtonIsFoundByPictureOrCaptionAndTappedOnlyWhenNothingCoversIt) {
    MenuItemSprite* item = Button("Pink_Btn.png", "OK", {100, 200});
    {
        const Screen screen = Screen::read();
        const Seen* byCaption = screen.button("OK");
        ASSERT_TRUE(byCaption);
        EXPECT_EQ(byCaption, screen.button("Pink_Btn.png"));
        EXPECT_EQ(byCaption->node, item);
        EXPECT_TRUE(screen.canTap(*byCaption)) << "its own caption does not cover it";
        EXPECT_EQ(screen.button("Cancel"), nullptr);
    }
    // A panel drawn later over its centre hides it from the finger.
    Sprite* panel = Add(scene(), "PopupBg.png", {0, 0}, 9);
    panel->setScale(3);
    {
        const Screen screen = Screen::read();
        const Seen* button = screen.button("OK");
        ASSERT_TRUE(button);
        EXPECT_FALSE(screen.canTap(*button));
        ASSERT_TRUE(screen.coverOf(*button));
        EXPECT_EQ(screen.coverOf(*button)->picture, "PopupBg.png");
    }
    panel->removeFromParent();
    static_cast<Menu*>(item->getParent())->setEnabled(false);
    const Screen screen = Screen::read();
    EXPECT_FALSE(screen.canTap(*screen.button("OK"))) << "a disabled menu takes no touch";
}

// The screen is read in one walk that carries down what ancestors hand on;
// what it reads must be what the engine's own sight says of each node alone.
// Checked on the real scenes a player meets from the logo into a run (the
// map's clipped card strip, windows with scrolled lists, children drawn
// under their parents, screens larger and smaller than the last read, into
// one screen kept from read to read as the player keeps it).
class ScreenWhilePlayingTest : public test::BotTest {
protected:
    static constexpr int kMarkTag = 7301;
    // The game draws hardly anything under its parent (a dragon's breath):
    // each scene gets a picture under its first layer, itself over one of
    // its own drawn under it.
    static void MarkUnderFirstLayer() {
        Scene* scene = Director::getInstance()->getRunningScene();
        if (!scene || scene->getChildren().empty())
            return;
        Node* layer = scene->getChildren().front().get();
        if (layer->getChildByTag(kMarkTag))
            return;
        Sprite* mark = game::Commons::CreateSprite("Key.png");
        mark->setPosition(100, 200);
        mark->addChild(game::Commons::CreateSprite("coin.png"), -2);
        mark->addChild(game::Commons::CreateSprite("Bean.png"), 1);
        layer->addChild(mark, -1, kMarkTag);
    }
};

TEST_F(ScreenWhilePlayingTest, EveryReadAgreesWithTheEngineSightOfEachNode) {
    Director::getInstance()->runWithScene(game::Intro::scene());
    AutoPlayer player({});
    Screen screen;
    int frame = 0, reads = 0, clipped = 0, drawnUnderParent = 0, shrunk = 0, onField = 0;
    std::size_t lastSize = 0;
    Play(player, 75, [&] {
        if (++frame % 20 != 0 || HasFailure())
            return;
        MarkUnderFirstLayer();
        screen.update();
        ++reads;
        shrunk += screen.size() < lastSize;
        lastSize = screen.size();
        onField += recognise(screen).place == Place::Run;
        std::vector<Node*> order;
        forEachInDrawingOrder(Director::getInstance()->getRunningScene(),
                              [&](Node* n) { order.push_back(n); });
        ASSERT_EQ(screen.size(), order.size());
        for (std::size_t i = 0; i < order.size(); ++i) {
            const Node* node = order[i];
            const Seen& seen = screen.all()[i];
            SCOPED_TRACE(testing::Message() << "frame " << frame << ", " << node->getPictureName());
            ASSERT_EQ(seen.node, node);
            const Seen* parent = screen.parentOf(seen);
            EXPECT_EQ(parent ? parent->node : nullptr, node->getParent());
            const Node* view = node->getParent();
            while (view && !dynamic_cast<const ScrollView*>(view))
                view = view->getParent();
            EXPECT_EQ(seen.scroll >= 0 ? screen.all()[seen.scroll].node : nullptr, view);
            EXPECT_EQ(seen.visible, isVisibleThroughAncestors(node));
            EXPECT_EQ(seen.opacity, node->getDisplayedOpacity());
            EXPECT_EQ(seen.fullBox, worldBoxOf(node));
            EXPECT_EQ(seen.box, visibleBoxOf(node));
            EXPECT_EQ(seen.draws, drawsPixels(node));
            EXPECT_EQ(seen.button, dynamic_cast<const MenuItem*>(node) != nullptr);
            const auto* label = dynamic_cast<const Label*>(node);
            EXPECT_EQ(seen.text, label ? label->getString() : std::string());
            clipped += seen.box != onScreenPartOf(seen.fullBox);
            drawnUnderParent += parent && screen.indexOf(*parent) > static_cast<int>(i);
            // What is under a node is what has it among its ancestors.
            for (const Seen* p = parent; p; p = screen.parentOf(*p))
                ASSERT_TRUE(screen.isUnder(seen, *p));
            if (parent) {
                EXPECT_FALSE(screen.isUnder(*parent, seen));
            }
            if (HasFailure())
                return; // one node's faults say enough
        }
    });
    EXPECT_GT(reads, 100);
    EXPECT_GT(clipped, 0) << "no node was clipped by a scroll view";
    EXPECT_GT(drawnUnderParent, 0) << "no node was drawn under its parent";
    EXPECT_GT(shrunk, 0) << "no read was smaller than the one before";
    EXPECT_GT(onField, 0) << "the player never got to a run";
    EXPECT_GT(player.taps(), 0);
}

} // namespace
} // namespace zx::bot
