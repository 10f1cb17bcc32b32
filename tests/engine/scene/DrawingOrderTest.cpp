/*
 * Checks that forEachInDrawingOrder reaches nodes in the order the Director really draws them.
 * Markers on the fixture's scene append their names to a list when drawn; the walk builds a second
 * list from the same tree, and the two must match. A second test changes the tree from inside the
 * callback, to pin what a walk does with nodes that disappear under it.
 */
#include "engine/scene/DrawingOrder.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/display/Renderer.h"
#include "engine/display/SurfaceRenderer.h"
#include "engine/scene/Director.h"
#include "tests/support/EngineFixture.h"

namespace zx {
namespace {

// A node that notes its name when it is drawn.
class Marker final : public Node {
public:
    Marker(std::string name, std::vector<std::string>& drawn)
        : name_(std::move(name)), drawn_(drawn) {}
    void draw(Renderer&, const AffineTransform&) override { drawn_.push_back(name_); }
    const std::string& name() const { return name_; }

private:
    std::string name_;
    // Shared by the markers of one test and owned by that test, so it has to outlive any draw.
    std::vector<std::string>& drawn_;
};

class DrawingOrderTest : public test::EngineFixture {};

TEST_F(DrawingOrderTest, WalksNodesInTheOrderTheSceneDrawsThem) {
    std::vector<std::string> drawn;
    auto add = [&](Node* parent, const char* name, int z) {
        auto* m = makeAutoreleased<Marker>(name, drawn);
        parent->addChild(m, z);
        return m;
    };
    Marker* a = add(scene(), "a", 0);
    add(a, "a+1", 1);
    add(a, "a-1", -1);
    Marker* b = add(scene(), "b", -2); // before a, by z
    add(b, "b0", 0);
    add(b, "b-5", -5);
    add(a, "a+1 later", 1); // equal z: order of arrival
    Marker* c = add(scene(), "c", 0);
    // The scene's children now run b, c, a. Within a parent, children of negative z come before
    // the parent itself and the others after it, so b gives b-5, b, b0.
    scene()->reorderChild(a, 0); // a becomes the last among equals

    auto renderer = SurfaceRenderer::create(32, 32);
    ASSERT_NE(renderer, nullptr);
    Director::getInstance()->setRenderer(renderer.get());
    Director::getInstance()->drawScene();
    // The renderer belongs to this test, so the Director must let go of it before the test
    // returns.
    Director::getInstance()->setRenderer(nullptr);

    std::vector<std::string> walked;
    forEachInDrawingOrder(scene(), [&](Node* n) {
        if (auto* m = dynamic_cast<Marker*>(n))
            walked.push_back(m->name());
    });
    EXPECT_EQ(walked, drawn);
    EXPECT_EQ(walked,
              (std::vector<std::string>{"b-5", "b", "b0", "c", "a-1", "a", "a+1", "a+1 later"}));

    c->setVisible(false); // invisible nodes are walked all the same
    std::size_t count = 0;
    forEachInDrawingOrder(scene(), [&](Node*) { ++count; });
    EXPECT_EQ(count, 9u) << "the scene and its eight markers";
}

TEST_F(DrawingOrderTest, NodesTheCallbackRemovesAreNotWalked) {
    std::vector<std::string> drawn;
    auto* parent = makeAutoreleased<Marker>("parent", drawn);
    scene()->addChild(parent);
    for (const char* name : {"x", "y", "z"})
        parent->addChild(makeAutoreleased<Marker>(name, drawn));
    std::vector<std::string> walked;
    forEachInDrawingOrder(scene(), [&](Node* n) {
        if (auto* m = dynamic_cast<Marker*>(n)) {
            walked.push_back(m->name());
            // The children have z 0 and come after their parent, so they are still ahead of the
            // walk when they go.
            if (m == parent)
                parent->removeAllChildren();
        }
    });
    EXPECT_EQ(walked, (std::vector<std::string>{"parent"}));
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

} // namespace
} // namespace zx
