/*
 * Checks that MovePath moves a node exactly as a Sequence of MoveBy actions does. Each case puts
 * two nodes in one scene, the first running the composed reference and the second the MovePath, so
 * both receive the same frame times. After each frame their position, rotation and running action
 * count must be equal. Three frame patterns vary where step boundaries fall within a frame.
 */
#include "engine/actions/MovePath.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/actions/ActionInterval.h"
#include "engine/scene/Node.h"
#include "tests/support/EngineFixture.h"

namespace zx {
namespace {

ActionInterval* composedPath(float each, const std::vector<Point>& steps) {
    std::vector<FiniteTimeAction*> moves;
    for (Point step : steps)
        moves.push_back(MoveBy::create(each, step));
    return Sequence::createWithArray(moves);
}

class MovePathTest : public test::EngineFixture {};

// Frames of every length, from none at all to several steps at once.
std::vector<float> unevenFrames(int n, unsigned seed) {
    return test::UnevenFrames(n, seed, 0.25f, 5, 2);
}

TEST_F(MovePathTest, MovesFrameForFrameAsASequenceOfMoves) {
    const std::vector<Point> shake = {{-5, 0}, {5, 0}, {-5, 3}, {-5, -3}, {0, 0}, {0.3f, 7.1f}};
    const struct {
        float each;
        std::vector<Point> steps;
        bool inSequence; // followed by a turn, in a sequence of its own
        bool pushed;     // another move on the node at the same time
    } cases[] = {
        {0.1f, shake, false, false},     {0.2f, shake, true, false},
        {0.1f, shake, false, true},      {0.0f, shake, false, false}, // every step at once
        {-1.0f, {{3, 4}}, false, false}, {1.0f / 60, {{1, 1}, {2, 2}, {3, 3}}, true, true},
    };
    // Names the case in failure traces and shifts the seed, so each case gets its own repeatable
    // uneven frames.
    int n = 0;
    for (const auto& c : cases) {
        for (int pattern = 0; pattern < 3; ++pattern) {
            SCOPED_TRACE("case " + std::to_string(n) + " frames " + std::to_string(pattern));
            Node* nodes[2];
            for (int i = 0; i < 2; ++i) {
                nodes[i] = Node::create();
                nodes[i]->setPosition(100, 200);
                scene()->addChild(nodes[i]);
                ActionInterval* path =
                    i == 0 ? composedPath(c.each, c.steps) : MovePath::create(c.each, c.steps);
                // The turn starts when the path ends, so a wrong end time, or leftover time passed
                // on differently, shows up as a rotation mismatch.
                nodes[i]->runAction(
                    c.inSequence ? Sequence::create(path, RotateBy::create(0.2f, 30)) : path);
                if (c.pushed)
                    nodes[i]->runAction(MoveBy::create(0.35f, {9, -4}));
            }
            // The longest case takes 6 x 0.2 + 0.2 = 1.4 s, which 90 frames of 1/60 s cover. The
            // last pattern swallows the whole path in one 3 s frame.
            const std::vector<float> steps = pattern == 0   ? std::vector<float>(90, kFrame)
                                             : pattern == 1 ? unevenFrames(30, 11u + n)
                                                            : std::vector<float>{3.0f, kFrame};
            int f = 0;
            for (float dt : steps) {
                frame(dt);
                SCOPED_TRACE("frame " + std::to_string(++f));
                // Equality is exact, without a tolerance, so even a different rounding order in
                // MovePath fails here.
                ASSERT_EQ(nodes[0]->getPositionX(), nodes[1]->getPositionX());
                ASSERT_EQ(nodes[0]->getPositionY(), nodes[1]->getPositionY());
                ASSERT_EQ(nodes[0]->getRotation(), nodes[1]->getRotation());
                ASSERT_EQ(nodes[0]->numberOfRunningActions(), nodes[1]->numberOfRunningActions());
            }
            EXPECT_EQ(nodes[1]->numberOfRunningActions(), 0u);
            for (Node* node : nodes)
                node->removeFromParent();
        }
        ++n;
    }
}

TEST_F(MovePathTest, NeedsSteps) {
    EXPECT_EQ(MovePath::create(0.1f, {}), nullptr);
}

} // namespace
} // namespace zx
