/*
 * Checks how layers hear touches and the back key through the Director's two dispatchers.
 * InputLayer writes a line to the fixture's log whenever one of its hooks runs, so comparing the
 * whole log checks both who was called and in what order. A test sets a layer's input flags, puts
 * the layer under the scene, feeds a dispatcher by hand and reads the log. Flags may be set before
 * the layer enters the scene or while it runs, and both ways are covered.
 */
#include "engine/scene/Layer.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/input/KeypadDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"
#include "tests/support/EngineFixture.h"

namespace zx {
namespace {

using Log = std::vector<std::string>;

class InputLayer final : public Layer {
public:
    static InputLayer* create(std::string name, Log& log) {
        return autoreleased(new InputLayer(std::move(name), log));
    }
    // Returning true claims the touch. The lower-case "began" marks one-by-one delivery and the
    // capital "Began" below marks all-at-once delivery, so the log also shows the mode.
    bool ccTouchBegan(Touch*) override {
        log_.push_back(name_ + ":began");
        return true;
    }
    void ccTouchEnded(Touch*) override { log_.push_back(name_ + ":ended"); }
    void ccTouchesBegan(const std::vector<Touch*>&) override { log_.push_back(name_ + ":Began"); }
    void keyBackClicked() override {
        log_.push_back(name_ + ":back");
        if (onBack)
            onBack();
    }

    std::function<void()> onBack;

private:
    InputLayer(std::string name, Log& log) : name_(std::move(name)), log_(log) {}

    std::string name_;
    // Held by reference, so the log must outlive the layer.
    Log& log_;
};

class LayerInputTest : public test::EngineFixture {
protected:
    TouchDispatcher& touches() { return *Director::getInstance()->getTouchDispatcher(); }
    KeypadDispatcher& keys() { return *Director::getInstance()->getKeypadDispatcher(); }
    Log log;
};

TEST_F(LayerInputTest, RegistersOnEnterBeforeItsChildrenAndLeavesOnExit) {
    InputLayer* parent = InputLayer::create("parent", log);
    InputLayer* child = InputLayer::create("child", log);
    for (InputLayer* l : {parent, child}) {
        l->setTouchMode(TouchesMode::OneByOne);
        // Both layers claim the touch, so with swallowing on the child would keep it from the
        // parent.
        l->setSwallowsTouches(false);
        l->setTouchEnabled(true);
    }
    parent->addChild(child);
    EXPECT_FALSE(touches().isRegistered(parent)); // not running yet
    scene()->addChild(parent);
    touches().beginTouch(1, {});
    // Equal priority: the child registered last, so it is asked first.
    EXPECT_EQ(log, (Log{"child:began", "parent:began"}));
    // Taking the parent out also takes its child out of the running tree, so both registrations
    // must go.
    parent->removeFromParent();
    EXPECT_FALSE(touches().isRegistered(parent));
    EXPECT_FALSE(touches().isRegistered(child));
}

TEST_F(LayerInputTest, ModePriorityAndSwallowingDecideWhoHears) {
    InputLayer* game = InputLayer::create("game", log); // standard, all at once
    InputLayer* low = InputLayer::create("low", log);
    InputLayer* high = InputLayer::create("high", log);
    game->setTouchEnabled(true);
    for (InputLayer* l : {low, high}) {
        l->setTouchMode(TouchesMode::OneByOne);
        l->setTouchEnabled(true);
    }
    high->setTouchPriority(-1);
    scene()->addChild(game);
    scene()->addChild(high);
    scene()->addChild(low);
    // Touch 1: high, at -1, is asked first and swallows, so neither low nor game hears it.
    touches().beginTouch(1, {});
    high->setSwallowsTouches(false); // re-registers while running
    // Touch 2: high claims but lets it pass, then low swallows it, so game still hears nothing.
    touches().beginTouch(2, {});
    high->setTouchEnabled(false);
    low->setTouchEnabled(false);
    touches().beginTouch(3, {});
    EXPECT_EQ(log, (Log{"high:began", "high:began", "low:began", "game:Began"}));
}

TEST_F(LayerInputTest, BackKeyReachesEveryEnabledLayerInTheOrderTheyEntered) {
    InputLayer* a = InputLayer::create("a", log);
    InputLayer* b = InputLayer::create("b", log);
    InputLayer* c = InputLayer::create("c", log);
    InputLayer* off = InputLayer::create("off", log);
    b->setKeypadEnabled(true);
    a->setKeypadEnabled(true);
    c->setKeypadEnabled(true);
    a->addChild(c); // c enters right after its parent
    scene()->addChild(b);
    scene()->addChild(off);
    scene()->addChild(a);
    // A handler that opens a layer during the key: the new one hears the next key.
    InputLayer* late = InputLayer::create("late", log);
    late->setKeypadEnabled(true);
    // The parent check keeps a second back key from adding late twice. No frame runs before the
    // first key, so the pool still keeps late alive when the handler adds it.
    b->onBack = [&] {
        if (!late->getParent())
            scene()->addChild(late);
    };
    EXPECT_TRUE(keys().dispatchKeyBack());
    EXPECT_EQ(log, (Log{"b:back", "a:back", "c:back"}));
    log.clear();
    // c leaves with its parent a, while late has entered since the first key and is now called
    // after b.
    a->removeFromParent();
    keys().dispatchKeyBack();
    EXPECT_EQ(log, (Log{"b:back", "late:back"}));
}

TEST_F(LayerInputTest, KeypadEnabledWhileRunningRegistersAtOnce) {
    InputLayer* a = InputLayer::create("a", log);
    scene()->addChild(a);
    // The result is false when no layer is registered to take the key.
    EXPECT_FALSE(keys().dispatchKeyBack());
    a->setKeypadEnabled(true);
    keys().dispatchKeyBack();
    a->setKeypadEnabled(false);
    keys().dispatchKeyBack();
    EXPECT_EQ(log, (Log{"a:back"}));
}

TEST_F(LayerInputTest, LayerRemovingItselfInsideItsTouchHookIsSafe) {
    // The layer removes itself (and is the only owner) inside its own hook.
    class SelfRemoving final : public Layer {
    public:
        static SelfRemoving* create() { return autoreleased(new SelfRemoving()); }
        bool ccTouchBegan(Touch*) override {
            removeFromParent();
            return true;
        }
    };
    SelfRemoving* layer = SelfRemoving::create();
    layer->setTouchMode(TouchesMode::OneByOne);
    layer->setTouchEnabled(true);
    scene()->addChild(layer);
    frame(); // drains the pool: the scene is the only owner now
    touches().beginTouch(1, {});
    frame();
    // The touch is still down although its layer has left the tree, so the end must cope with a
    // claimer that is gone.
    touches().endTouch(1, {});
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
}

} // namespace
} // namespace zx
