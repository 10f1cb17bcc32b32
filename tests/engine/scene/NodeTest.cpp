/*
 * Pins the behaviour of Node within the tree: child order, tags, geometry, cascading colour and
 * opacity, enter and exit hooks, lifetime, and the drawing walk. Tests build small trees, often
 * under the fixture's running scene, and call frame() where something is due only at the frame's
 * end, such as releasing removed nodes or switching scenes. Probe nodes append to a list owned by
 * the test, so the order of calls can be compared as plain strings. The longest test runs a parent
 * against a simple model of its children.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/display/HeadlessRenderer.h"
#include "engine/scene/Layer.h"
#include "tests/support/EngineFixture.h"

namespace zx {
namespace {

class NodeTest : public test::EngineFixture {};

Node* sized(float w, float h) {
    Node* n = Node::create();
    n->setContentSize({w, h});
    return n;
}

// Children are sorted by z, then by arrival. Tags 0 and 2 share z 1 and tag 0 came first, giving
// 3, 1, 0, 2. Reordering to the same z still counts as a new arrival, so tag 0 moves behind tag 2.
TEST_F(NodeTest, EqualZKeepsOrderOfArrivalAndReorderingGoesLast) {
    Node* parent = Node::create();
    std::vector<Node*> kids;
    for (int i = 0; i < 4; ++i) {
        kids.push_back(Node::create());
        kids.back()->setTag(i);
    }
    parent->addChild(kids[0], 1);
    parent->addChild(kids[1], 0);
    parent->addChild(kids[2], 1);
    parent->addChild(kids[3], -1);
    auto tags = [&] {
        std::vector<int> out;
        for (const auto& c : parent->getChildren())
            out.push_back(c->getTag());
        return out;
    };
    EXPECT_EQ(tags(), (std::vector<int>{3, 1, 0, 2}));
    parent->reorderChild(kids[0], 1);
    EXPECT_EQ(tags(), (std::vector<int>{3, 1, 2, 0}));
}

TEST_F(NodeTest, GetChildByTagReturnsTheFirstInDrawingOrder) {
    Node* parent = Node::create();
    Node* back = Node::create();
    Node* front = Node::create();
    // The third argument is the tag, here the same for both. The front child arrives first but has
    // the higher z, so the look-up must go by drawing order and not by arrival. Removing by tag
    // takes only that first match.
    parent->addChild(front, 5, 70);
    parent->addChild(back, 1, 70);
    EXPECT_EQ(parent->getChildByTag(70), back);
    parent->removeChildByTag(70);
    EXPECT_EQ(parent->getChildByTag(70), front);
    EXPECT_EQ(parent->getChildByTag(71), nullptr);
}

TEST_F(NodeTest, ATagIsFoundByWhatTheChildCarriesNowWhereverItGoes) {
    Node* parent = Node::create();
    Node* other = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    parent->addChild(a, 0, 40);
    parent->addChild(b, 0, 40);
    a->setTag(41); // retagged while it is a child
    EXPECT_EQ(parent->getChildByTag(40), b);
    EXPECT_EQ(parent->getChildByTag(41), a);
    parent->removeChild(b);
    EXPECT_EQ(parent->getChildByTag(40), nullptr) << "the last child tagged 40 went";
    a->setTag(40);
    EXPECT_EQ(parent->getChildByTag(40), a);
    EXPECT_EQ(parent->getChildByTag(41), nullptr);
    // Moved to another parent, it is found there and no longer here.
    parent->removeChild(a, false);
    // Added without a tag argument, the child keeps the tag it already carries, here 40.
    other->addChild(a);
    EXPECT_EQ(parent->getChildByTag(40), nullptr);
    EXPECT_EQ(other->getChildByTag(40), a);
    // Retagged with no parent, it keeps the tag it is added with.
    other->removeAllChildrenWithCleanup(true);
    b->setTag(7);
    parent->addChild(b);
    EXPECT_EQ(parent->getChildByTag(7), b);
    EXPECT_EQ(other->getChildByTag(40), nullptr);
}

// The order a parent keeps through a storm of removals mixed with
// additions, z changes and tag look-ups is the one it would keep removing
// each child on its own: (z, arrival) of those still there.
TEST_F(NodeTest, ManyRemovalsKeepTheOrderOfTheRest) {
    Node* parent = Node::create();
    // What the test believes about one child. The arrival number breaks ties between equal z and
    // is unique, so the expected order is never ambiguous.
    struct Kept {
        Node* node;
        int z;
        int arrival;
    };
    std::vector<Kept> model;
    // Holds a reference to each removed node, so that it can still be examined at the end and its
    // address cannot be reused by a node created later.
    std::vector<RefPtr<Node>> removed;
    int arrivals = 0;
    auto add = [&](int z) {
        // Arrival 50 gets the tag 1050, which no other child has, while arrival 51 gets 51 % 7 =
        // 2, shared with many. Look-ups thus meet both a tag whose only owner may go and a tag
        // with other owners left.
        Node* n = Node::create();
        // Most tags are shared by many children; some child has one of its own.
        n->setTag(arrivals % 25 == 0 ? 1000 + arrivals : arrivals % 7);
        parent->addChild(n, z);
        model.push_back({n, z, arrivals++});
    };
    // Sorts a copy, since the model itself stays in the order of insertion and is indexed at
    // random by the rounds below.
    auto expected = [&] {
        std::vector<Kept> sorted = model;
        std::stable_sort(sorted.begin(), sorted.end(), [](const Kept& a, const Kept& b) {
            return a.z != b.z ? a.z < b.z : a.arrival < b.arrival;
        });
        std::vector<Node*> out;
        for (const Kept& k : sorted)
            out.push_back(k.node);
        return out;
    };
    auto actual = [&] {
        std::vector<Node*> out;
        for (const auto& c : parent->getChildren())
            out.push_back(c.get());
        return out;
    };
    // i % 5 - 2 runs from -2 to 2, so 60 children share each z.
    for (int i = 0; i < 300; ++i)
        add(i % 5 - 2);
    unsigned seed = 12345;
    // A small generator with a fixed seed, so a failure repeats exactly. Unsigned overflow wraps
    // by definition. The low 8 bits are dropped because they vary least in a generator of this
    // kind. n must not be 0, which is why callers test the model for emptiness first.
    auto next = [&seed](unsigned n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % n;
    };
    for (int round = 0; round < 40; ++round) {
        // Several removals in a row with nothing looking in between, as at
        // the end of a show.
        for (int k = 0; k < 9 && !model.empty(); ++k) {
            // A round removes up to 9 children and adds one, so 300 shrinks by 8 a round to 4
            // after 37 rounds. The last three rounds therefore empty the list before the addition,
            // and the loop's empty test keeps next() from dividing by zero.
            const std::size_t at = next(static_cast<unsigned>(model.size()));
            removed.emplace_back(model[at].node);
            // Both ways of removing a child, from its own side and from the parent's, must leave
            // the same list.
            if (next(2) == 0)
                model[at].node->removeFromParent();
            else
                parent->removeChild(model[at].node);
            // The entry goes only after the node was removed, since the calls above read the
            // pointer from it.
            model.erase(model.begin() + static_cast<std::ptrdiff_t>(at));
        }
        add(static_cast<int>(next(5)) - 2);
        if (round % 3 == 0 && !model.empty()) {
            Kept& moved = model[next(static_cast<unsigned>(model.size()))];
            // Reordering puts the child last among those with z 1, so the model gives it a fresh
            // arrival number as well as the new z.
            parent->reorderChild(moved.node, 1);
            moved.z = 1;
            moved.arrival = arrivals++;
        }
        // The count is compared in each round, without asking for the list, so it must be right
        // even straight after a run of removals.
        EXPECT_EQ(parent->getChildrenCount(), model.size());
        if (round % 2 == 0) {
            // The first tag is one of the shared ones, 0 to 6, and may have no owner left. The
            // second is read from a child still present, so that look-up has something to find.
            std::vector<int> tags = {static_cast<int>(next(7))};
            if (!model.empty())
                tags.push_back(model[next(static_cast<unsigned>(model.size()))].node->getTag());
            for (const int tag : tags) {
                // Stays null when no child carries the tag, which is then the answer expected from
                // the parent too.
                Node* first = nullptr;
                for (Node* n : expected())
                    if (n->getTag() == tag) {
                        first = n;
                        break;
                    }
                EXPECT_EQ(parent->getChildByTag(tag), first) << "round " << round << " tag " << tag;
            }
        }
        // The whole list is read only in every fifth round, so additions, removals and z changes
        // from several rounds are mixed before the order is compared.
        if (round % 5 == 0) {
            ASSERT_EQ(actual(), expected()) << "round " << round;
        }
    }
    ASSERT_EQ(actual(), expected());
    // Two thirds of a full list at once, with nothing looking in between.
    for (int i = 0; i < 300; ++i)
        add(i % 5 - 2);
    // A copy of the pointers, so the loop can go on by index while the parent's own list shrinks.
    // The rounds left one child, so there are 301 here: indices 0, 3, 6 and so on keep 101, and
    // 200 go.
    const std::vector<Node*> full = actual();
    for (std::size_t i = 0; i < full.size(); ++i) {
        if (i % 3 == 0)
            continue;
        removed.emplace_back(full[i]);
        full[i]->removeFromParent();
        // Matched by address, because the index into full says nothing about a position in the
        // model.
        std::erase_if(model, [&](const Kept& k) { return k.node == full[i]; });
    }
    EXPECT_EQ(parent->getChildrenCount(), model.size());
    ASSERT_EQ(actual(), expected());
    // A removed node is nobody's child and may join another parent.
    Node* other = Node::create();
    for (const auto& gone : removed) {
        EXPECT_EQ(gone->getParent(), nullptr);
        // Asked of the former parent once more, this must not disturb the children still there,
        // which the comparison of the order below confirms.
        parent->removeChild(gone.get()); // not a child any more: nothing happens
    }
    other->addChild(removed.front().get());
    EXPECT_EQ(other->getChildren().front(), removed.front());
    EXPECT_EQ(actual(), expected());
    parent->removeAllChildren();
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    EXPECT_TRUE(parent->getChildren().empty());
}

// One placement of a 40 x 56 node and the box expected for it in its parent's space, as x, y,
// width and height.
struct BoxCase {
    const char* name;
    Point anchor;
    Point position;
    float scaleX, scaleY, rotation;
    bool flip;
    Rect expected;
};

TEST_F(NodeTest, BoundingBoxAppliesAnchorScaleAndRotationButNotFlip) {
    // The anchor is the point that lands on the position. Centred at (100, 100), the corner is at
    // 100 - 20 = 80 and 100 - 28 = 72. At scale 0.5 by 2 the size is 20 x 112 and half the scaled
    // width is taken off x, giving 90. A clockwise quarter turn lays the height along x and the
    // width below the origin, hence y -40. With a negative scale the origin moves and the width
    // stays positive.
    const std::vector<BoxCase> cases = {
        {"bottom-left anchor", {0, 0}, {10, 20}, 1, 1, 0, false, {10, 20, 40, 56}},
        {"centred anchor", {0.5f, 0.5f}, {100, 100}, 1, 1, 0, false, {80, 72, 40, 56}},
        {"scaled about the anchor", {0.5f, 0}, {100, 0}, 0.5f, 2, 0, false, {90, 0, 20, 112}},
        {"negative scale mirrors", {0, 0}, {0, 0}, -1, 1, 0, false, {-40, 0, 40, 56}},
        {"quarter turn clockwise", {0, 0}, {0, 0}, 1, 1, 90, false, {0, -40, 56, 40}},
        {"flip changes nothing", {0, 0}, {10, 20}, 1, 1, 0, true, {10, 20, 40, 56}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = sized(40, 56);
        n->setAnchorPoint(c.anchor);
        n->setPosition(c.position);
        n->setScale(c.scaleX, c.scaleY);
        n->setRotation(c.rotation);
        n->setFlipX(c.flip);
        const Rect box = n->boundingBox();
        // Compared with a tolerance, since a rotation goes through sines and cosines that are not
        // exact in floating point.
        EXPECT_NEAR(box.origin.x, c.expected.origin.x, 1e-3);
        EXPECT_NEAR(box.origin.y, c.expected.origin.y, 1e-3);
        EXPECT_NEAR(box.size.width, c.expected.size.width, 1e-3);
        EXPECT_NEAR(box.size.height, c.expected.size.height, 1e-3);
    }
}

TEST_F(NodeTest, LayersIgnoreTheirAnchorForPosition) {
    Layer* layer = Layer::create();
    layer->setPosition({0, 534});
    EXPECT_EQ(layer->getContentSize(), Size(320, 534));
    // The box must start exactly at the position, with no part of the layer's 320 x 534 size taken
    // off for an anchor.
    const Rect box = layer->boundingBox();
    EXPECT_FLOAT_EQ(box.origin.x, 0);
    EXPECT_FLOAT_EQ(box.origin.y, 534);
}

TEST_F(NodeTest, ConvertsBetweenNodeAndWorldSpace) {
    Node* outer = sized(100, 100);
    outer->setPosition({50, 60});
    outer->setScale(2);
    Node* inner = sized(10, 10);
    inner->setAnchorPoint({0.5f, 0.5f});
    inner->setPosition({10, 10});
    outer->addChild(inner);
    scene()->addChild(outer);
    // The inner node is centred on (10, 10), so its corner is at (5, 5) in the outer one. Scaled
    // by 2 and moved by (50, 60), that gives (60, 70).
    const Point world = inner->convertToWorldSpace({0, 0});
    EXPECT_NEAR(world.x, 50 + 2 * 5, 1e-4);
    EXPECT_NEAR(world.y, 60 + 2 * 5, 1e-4);
    const Point back = inner->convertToNodeSpace(world);
    EXPECT_NEAR(back.x, 0, 1e-4);
    EXPECT_NEAR(back.y, 0, 1e-4);
    // The AR variant measures from the anchor point instead of the corner: 0 - 0.5 * 10 = -5.
    EXPECT_NEAR(inner->convertToNodeSpaceAR(world).x, -5, 1e-4);
}

TEST_F(NodeTest, ANodeScaledToNothingContainsNoPoint) {
    // Popups grow from scale 0; a touch must not land in them before then.
    Node* popup = sized(100, 100);
    popup->setScale(0);
    scene()->addChild(popup);
    // A scale of 0 cannot be inverted, so there is no true answer in node space. The test leaves
    // the value open and only requires that it falls outside the node's rectangle.
    const Point inside = popup->convertToNodeSpace({10, 10});
    EXPECT_FALSE(Rect(0, 0, 100, 100).containsPoint(inside));
}

TEST_F(NodeTest, DisplayedOpacityCascadesOnlyWhenTheParentCascades) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    parent->setOpacity(128);
    child->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    parent->setCascadeOpacityEnabled(true);
    // Two opacities multiply as fractions of 255: 128 * 128 / 255 is about 64.25, kept as 64.
    // Before the parent cascades, the child shows its own 128.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    parent->setColor({255, 0, 128});
    parent->setCascadeColorEnabled(true);
    EXPECT_EQ(child->getDisplayedColor(), Color3B(255, 0, 128));
}

// Logs on the outer side of the base calls: before Node::onEnter and after Node::onExit. The base
// calls pass the event on to the children, so a child's lines fall between those of its parent.
// Leaving them out would cut the children off.
class Hooked : public Node {
public:
    Hooked(std::vector<std::string>* log, std::string name) : log_(log), name_(std::move(name)) {}
    void onEnter() override {
        log_->push_back("enter " + name_);
        Node::onEnter();
    }
    void onExit() override {
        Node::onExit();
        log_->push_back("exit " + name_);
    }

private:
    std::vector<std::string>* log_;
    std::string name_;
};

TEST_F(NodeTest, EnterAndExitHooksRunParentFirstOnEnter) {
    std::vector<std::string> log;
    auto* parent = autoreleased(new Hooked(&log, "parent"));
    auto* child = autoreleased(new Hooked(&log, "child"));
    parent->addChild(child);
    // Having a parent is not enough to run: the hooks wait until the subtree joins the running
    // scene.
    EXPECT_FALSE(child->isRunning());
    scene()->addChild(parent);
    EXPECT_TRUE(child->isRunning());
    scene()->removeChild(parent);
    EXPECT_FALSE(child->isRunning());
    EXPECT_EQ(log, (std::vector<std::string>{"enter parent", "enter child", "exit child",
                                             "exit parent"}));
}

TEST_F(NodeTest, RemovingTwiceOrAddingToASecondParentIsHarmless) {
    Node* a = Node::create();
    Node* b = Node::create();
    Node* child = Node::create();
    a->addChild(child);
    b->addChild(child); // refused: a node has one parent
    EXPECT_EQ(child->getParent(), a);
    EXPECT_EQ(b->getChildrenCount(), 0u);
    a->removeChild(child);
    // The second removal finds no such child and the call after it finds no parent. Both must do
    // nothing.
    a->removeChild(child);
    child->removeFromParent();
    EXPECT_EQ(a->getChildrenCount(), 0u);
}

TEST_F(NodeTest, ARemovedChildLivesUntilTheEndOfTheFrame) {
    int deaths = 0;
    struct Mortal : Node {
        explicit Mortal(int* d) : deaths(d) {}
        ~Mortal() override { ++*deaths; }
        int* deaths;
    };
    Node* child = autoreleased(new Mortal(&deaths));
    scene()->addChild(child);
    // Drops the pool's reference from creation, which leaves the scene as the only owner.
    // Otherwise the pool would keep the child alive after the removal and the test would prove
    // nothing about removal itself.
    AutoreleasePool::instance().drain();
    scene()->removeChild(child);
    EXPECT_EQ(deaths, 0);
    EXPECT_FALSE(child->isRunning()); // still safe to look at
    frame();
    EXPECT_EQ(deaths, 1);
}

TEST_F(NodeTest, ReplaceSceneSwitchesAtTheEndOfTheFrameAndCleansUpTheOldOne) {
    Node* n = Node::create();
    scene()->addChild(n);
    n->schedule([](float) {}, "tick", 1.0f);
    // Keeps the old scene, and with it the child n, alive past the switch, so both can be
    // questioned afterwards.
    RefPtr<Scene> old = scene();
    Scene* next = Scene::create();
    Director::getInstance()->replaceScene(next);
    // The replacement is only noted at first, so code still running in this frame keeps its scene.
    EXPECT_EQ(Director::getInstance()->getRunningScene(), old.get());
    frame();
    EXPECT_EQ(Director::getInstance()->getRunningScene(), next);
    EXPECT_TRUE(next->isRunning());
    EXPECT_FALSE(old->isRunning());
    EXPECT_FALSE(n->isScheduled("tick"));
}

TEST_F(NodeTest, TheVirtualClockAdvancesWithFramesEvenWhilePaused) {
    const double start = Clock::now();
    Director::getInstance()->pause();
    // Three seconds at 60 steps a second make 180 steps. Each adds to the clock, and the tolerance
    // below covers the rounding of that sum.
    EXPECT_EQ(Director::getInstance()->stepSeconds(3.0), 180u);
    EXPECT_NEAR(Clock::now() - start, 3.0, 1e-5);
}

// Notes its name when drawn, and may take nodes off the tree while it draws.
class DrawProbe final : public Node {
public:
    DrawProbe(std::string name, std::vector<std::string>& drawn)
        : name_(std::move(name)), drawn_(drawn) {}
    // The name is noted before the removals, so a node that takes itself off the tree still counts
    // as drawn.
    void draw(Renderer&, const AffineTransform&) override {
        drawn_.push_back(name_);
        for (Node* n : removes)
            n->removeFromParent();
    }
    // Plain pointers to nodes the tree owns, taken off in the order listed.
    std::vector<Node*> removes;

private:
    std::string name_;
    std::vector<std::string>& drawn_;
};

TEST_F(NodeTest, ANodeRemovedWhileTheSceneIsDrawnIsNotDrawnAndStaysAliveUntilTheFrameEnds) {
    std::vector<std::string> drawn;
    auto* parent = makeAutoreleased<DrawProbe>("parent", drawn);
    auto* first = makeAutoreleased<DrawProbe>("first", drawn);
    auto* second = makeAutoreleased<DrawProbe>("second", drawn);
    auto* third = makeAutoreleased<DrawProbe>("third", drawn);
    scene()->addChild(parent);
    parent->addChild(first);
    parent->addChild(second);
    parent->addChild(third);
    // The first child takes itself and the one after it off the tree.
    first->removes = {second, first};
    // From here the tree alone owns the nodes, so a removal during the draw gives up the last
    // lasting reference. The walk must cope with that while it is still inside the node being
    // drawn.
    AutoreleasePool::instance().drain();
    RefPtr<Node> watch = second;
    HeadlessRenderer renderer;
    Director::getInstance()->setRenderer(&renderer);
    frame();
    Director::getInstance()->setRenderer(nullptr);
    // The third child is still drawn although two entries before it left the list in the middle of
    // the walk, so none is skipped by the shift.
    EXPECT_EQ(drawn, (std::vector<std::string>{"parent", "first", "third"}));
    EXPECT_EQ(parent->getChildrenCount(), 1u);
    // The one reference left is watch itself.
    EXPECT_EQ(watch->referenceCount(), 1u) << "released at the frame's end";
}

// Notes its name when the walk reaches it.
class VisitProbe final : public Node {
public:
    VisitProbe(std::string name, std::vector<std::string>& visited)
        : name_(std::move(name)), visited_(visited) {}
    // Overrides the walk, not the drawing, so it is noted even when nothing draws. The base call
    // carries the walk on to the children.
    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override {
        visited_.push_back(name_);
        Node::visit(renderer, parentToWorld);
    }

private:
    std::string name_;
    std::vector<std::string>& visited_;
};

TEST_F(NodeTest, AHeadlessRendererThatDoesNotCountWalksTheSceneInOrderAndNothingDraws) {
    std::vector<std::string> visited, drawn;
    auto* parent = makeAutoreleased<VisitProbe>("parent", visited);
    auto* front = makeAutoreleased<VisitProbe>("front", visited);
    auto* back = makeAutoreleased<VisitProbe>("back", visited);
    scene()->addChild(parent);
    parent->addChild(front);
    parent->addChild(back);
    parent->reorderChild(back, -1);
    // These children are what makes front and back worth visiting. Neither appears in a list
    // itself: the picture is not drawn, and the leaf is not visited.
    front->addChild(makeAutoreleased<DrawProbe>("picture", drawn));
    back->addChild(makeAutoreleased<VisitProbe>("leaf", visited));
    HeadlessRenderer renderer;
    renderer.setCounting(false);
    Director::getInstance()->setRenderer(&renderer);
    frame();
    Director::getInstance()->setRenderer(nullptr);
    // Every node with children to put in order, in drawing order; a leaf
    // has nothing to walk.
    EXPECT_EQ(visited, (std::vector<std::string>{"parent", "back", "front"}));
    EXPECT_TRUE(drawn.empty());
    EXPECT_EQ(renderer.getQuadCount(), 0u);
}

TEST_F(NodeTest, DesignCoordinatesStretchEachAxis) {
    Director* d = Director::getInstance();
    // The design area is 320 x 534, so x is halved and y keeps its scale. Window y runs down from
    // the top and design y up from the bottom, so (320, 0) becomes (160, 534).
    d->setFrameSize(640, 534); // squashed window: exact fit, no letterbox
    const Point p = d->convertToGL({320, 0});
    EXPECT_FLOAT_EQ(p.x, 160);
    EXPECT_FLOAT_EQ(p.y, 534);
    const Point q = d->convertToGL({640, 534});
    EXPECT_FLOAT_EQ(q.x, 320);
    EXPECT_FLOAT_EQ(q.y, 0);
}

} // namespace
} // namespace zx
