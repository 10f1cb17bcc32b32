#include "desktop/bot/Screen.h"

#include <gtest/gtest.h>

#include "engine/display/Label.h"
#include "engine/display/Sprite.h"
#include "engine/input/Menu.h"
#include "engine/input/MenuItemSprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/app/Commons.h"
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

} // namespace
} // namespace zx::bot
