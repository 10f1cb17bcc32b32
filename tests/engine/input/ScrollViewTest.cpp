/*
 * Checks the scroll view by dragging a finger over a 320 x 400 view of a 320 x 1000 content and
 * reading the content offset. The offset's y is the height of the content's bottom edge above the
 * view's, so it rests between 400 - 1000 = -600, top row showing, and 0, bottom row showing. A
 * touch must first pass a small threshold; further moves shift the offset, and a release may start
 * a slide or an ease back that advances with the frames. Tests step those frames and compare
 * offsets on the way and at rest.
 */
#include "engine/input/ScrollView.h"

#include <vector>

#include <gtest/gtest.h>

#include "engine/display/Renderer.h"
#include "engine/input/ScrollViewDelegate.h"
#include "engine/scene/Director.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ScreenProbe.h"

namespace zx {
namespace {

class CountingDelegate final : public ScrollViewDelegate {
public:
    void scrollViewDidScroll(ScrollView*) override { ++scrolls; }
    void scrollViewDidZoom(ScrollView*) override {}
    int scrolls = 0;
};

// A vertical list: view 320 x 400 at (0, 100), content 320 x 1000, top row showing.
class ScrollViewTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        content = Node::create();
        content->setContentSize({320, 1000});
        view = ScrollView::create({320, 400}, content);
        view->setDirection(ScrollViewDirection::Vertical);
        view->setContentSize(content->getContentSize());
        view->setContentOffset({0, 400 - 1000});
        // The view now covers y from 100 to 500 on the screen, and a drag must begin in that range
        // to count.
        view->setPosition(0, 100);
        view->setDelegate(&delegate);
        scene()->addChild(view);
    }
    float offsetY() const { return view->getContentOffset().y; }
    // Down at (160, y0), then moves of dy each, then (optionally) up.
    void drag(float y0, const std::vector<float>& moves, bool release = true) {
        finger.press({160, y0});
        // Each move is relative to the finger's last place, so {3, 1} ends 4 units above y0.
        for (float dy : moves)
            finger.moveBy({0, dy});
        if (release)
            finger.release();
    }
    // Enough for a slide to end: from a delta of 10 the speed falls below 1 after 45 steps, as 10
    // x 0.95^45 is about 0.99.
    void settle() { frames(120); }

    Node* content = nullptr;
    ScrollView* view = nullptr;
    CountingDelegate delegate;
    test::ScreenProbe finger;
};

TEST_F(ScrollViewTest, DragStartsPastTheThresholdWithoutAJumpThenFollows) {
    drag(200, {3, 1}, false); // 4 units: not yet
    EXPECT_FALSE(view->isDragging());
    EXPECT_EQ(offsetY(), -600);
    // The move that crosses the threshold only starts the drag. Applying it as well would make the
    // content jump by 4.5.
    finger.moveTo({160, 204.5f}); // 4.5: the drag starts, content stays
    EXPECT_TRUE(view->isDragging());
    EXPECT_TRUE(view->isTouchMoved());
    EXPECT_EQ(offsetY(), -600);
    finger.moveTo({170, 214.5f}); // sideways moves do not scroll a vertical list
    EXPECT_EQ(offsetY(), -590);
    EXPECT_EQ(view->getContentOffset().x, 0);
    // Down 20 from -590 gives -610, which is past the limit of -600; with bounce on, a drag may
    // overshoot.
    finger.moveTo({170, 194.5f});
    EXPECT_EQ(offsetY(), -610);
    EXPECT_GT(delegate.scrolls, 0);
}

TEST_F(ScrollViewTest, TapWithoutADragIsNotADragAndMovesNothing) {
    // The finger ends at 200 + 2 - 3 = 199 and never gets further than 2 units from its start,
    // well under the threshold.
    drag(200, {2, -3}, false);
    EXPECT_FALSE(view->isDragging());
    finger.releaseAt({160, 199});
    settle();
    EXPECT_EQ(offsetY(), -600);
    EXPECT_FALSE(view->isScrolling());
}

TEST_F(ScrollViewTest, ReleaseAfterADragDeceleratesByFivePercentAFrameUntilSlow) {
    // Only the second and third moves scroll, so the release finds the offset at -600 + 20 = -580.
    drag(150, {10, 10, 10}); // last delta 10 (the first 10 started the drag)
    EXPECT_EQ(offsetY(), -580);
    frame();
    // The first frame adds the whole last delta of 10, the second 10 x 0.95 = 9.5.
    EXPECT_FLOAT_EQ(offsetY(), -570);
    frame();
    EXPECT_FLOAT_EQ(offsetY(), -560.5f);
    // The rest: 10 x 0.95^k while the carried delta stays above 1.
    float expected = -560.5f, delta = 10 * 0.95f * 0.95f;
    // Two steps are already spent, so the loop starts at 9.025 and adds a step before shrinking
    // it.
    while (delta > 1) {
        expected += delta;
        delta *= 0.95f;
    }
    settle();
    EXPECT_NEAR(offsetY(), expected, 0.01f);
    EXPECT_FALSE(view->isScrolling());
}

TEST_F(ScrollViewTest, OvershootIsLimitedAndEasesBackInsideTheBounds) {
    view->setContentOffset({0, -20});
    // The 5 starts the drag; the 150 would bring the offset from -20 to 130, but it is held at 0.2
    // x 400 = 80.
    drag(110, {5, 150}, false); // pulls the content's bottom up past its largest offset
    EXPECT_FLOAT_EQ(offsetY(), 80) << "20 % of the 400-unit view";
    finger.releaseAt({160, 265});
    frame(); // the bound is passed at once: ease back
    EXPECT_TRUE(view->isScrolling());
    frames(5);
    // Still above 0 after six frames, so the way back is gradual and not a jump.
    EXPECT_GT(offsetY(), 0);
    frames(10); // 0.15 s have passed
    EXPECT_EQ(offsetY(), 0);
    EXPECT_FALSE(view->isScrolling());
}

TEST_F(ScrollViewTest, WithoutBounceTheContentStopsAtItsBounds) {
    view->setBounceable(false);
    // Without bounce, a direct set is clamped as well: 50 is above the largest offset, 0.
    view->setContentOffset({0, 50});
    EXPECT_EQ(offsetY(), 0);
    view->setContentOffset({0, -550});
    // The moves after the threshold ask for -550 - 200 = -750, well past the lower bound.
    drag(450, {-5, -100, -100});
    EXPECT_EQ(offsetY(), -600) << "the smallest offset is view - content";
    settle();
    EXPECT_EQ(offsetY(), -600);
}

TEST_F(ScrollViewTest, ShortContentRestsAtTheTopOfTheView) {
    content->setContentSize({320, 100});
    view->setContentSize({320, 100});
    // Content 100 high needs an offset of 400 - 100 = 300 for its top to meet the view's top.
    // After the drag it must come to rest there again and not at the bottom.
    view->setContentOffset({0, 300});
    drag(300, {-5, -40});
    settle();
    EXPECT_EQ(offsetY(), 300);
}

TEST_F(ScrollViewTest, AnimatedOffsetTakesAFifteenthOfASecondAndANewTouchHoldsIt) {
    view->setContentOffset({0, -300}, true);
    frames(4);
    EXPECT_GT(offsetY(), -600);
    EXPECT_LT(offsetY(), -300);
    frames(6);
    EXPECT_EQ(offsetY(), -300);
    view->setContentOffset({0, -500}, true);
    frames(3);
    // Taken in the middle of the animation. Twenty more frames would have finished it, so an
    // unchanged offset shows that the touch stopped it.
    const float held = offsetY();
    finger.press({160, 300});
    frames(20);
    EXPECT_EQ(offsetY(), held);
}

TEST_F(ScrollViewTest, TakesOnlyTouchesBeginningInsideAVisibleViewAndSwallowsNothing) {
    struct Below : Layer {
        int began = 0;
        // Counts and claims in one step, since the raised count is above 0.
        bool ccTouchBegan(Touch*) override { return ++began > 0; }
    };
    Below* below = autoreleased(new Below());
    below->setTouchMode(TouchesMode::OneByOne);
    // Lower numbers are asked first, so Below hears only what handlers ahead of it have not
    // swallowed.
    below->setTouchPriority(1);
    below->setTouchEnabled(true);
    scene()->addChild(below);

    // The finger moves up to y = 155, inside the view, but the place where the touch began
    // decides.
    drag(50, {5, 50, 50}); // begins below the view (which starts at y = 100)
    EXPECT_EQ(offsetY(), -600);
    view->setVisible(false);
    drag(200, {5, 50});
    EXPECT_EQ(offsetY(), -600);
    view->setVisible(true);
    scene()->setVisible(false);
    drag(200, {5, 50});
    EXPECT_EQ(offsetY(), -600);
    scene()->setVisible(true);
    // Kept down, so the offset can be read before any slide begins.
    drag(200, {5, 50}, false);
    EXPECT_EQ(offsetY(), -550);
    // Below counts all four drags, even the one under a hidden scene, because its own hook does
    // not look at visibility.
    EXPECT_EQ(below->began, 4) << "the scroll view does not swallow";
}

TEST_F(ScrollViewTest, ChildrenGoIntoTheContainer) {
    Node* row = Node::create();
    view->addChild(row);
    EXPECT_EQ(row->getParent(), content);
    // Anchored at its lower left corner, so the offset is the position of that corner.
    EXPECT_EQ(content->getAnchorPoint(), Point(0, 0));
    EXPECT_EQ(view->getViewSize(), Size(320, 400));
    EXPECT_EQ(view->getContainerSize(), Size(320, 1000));
}

class ClipRecorder final : public Renderer {
public:
    void beginFrame() override {}
    void endFrame() override {}
    void drawQuad(Texture2D*, const Quad&, BlendMode) override {}
    void pushClip(const Rect& r) override {
        clips.push_back(r);
        // Up on push and down on pop, so 0 at the end shows that the pairs match.
        ++depth;
    }
    void popClip() override { --depth; }
    // Twice the design size, so a clip given in pixels would not match the rectangle expected in
    // design units.
    Size getTargetPixelSize() const override { return {640, 1068}; }
    std::vector<Rect> clips;
    int depth = 0;
};

TEST_F(ScrollViewTest, DrawingIsClippedToTheViewRectangleInDesignSpace) {
    ClipRecorder r;
    Node* parent = Node::create();
    // False skips the cleanup, as the view goes straight back into the tree under another parent.
    view->removeFromParentAndCleanup(false);
    parent->addChild(view);
    parent->setPosition(5, 7);
    scene()->addChild(parent);
    Director::getInstance()->setRenderer(&r);
    frame();
    // The recorder is a local, so the Director must let go of it before the test returns.
    Director::getInstance()->setRenderer(nullptr);
    ASSERT_EQ(r.clips.size(), 1u);
    // The view's (0, 100) plus the parent's (5, 7), with the size of the view and not of the
    // content.
    EXPECT_EQ(r.clips[0], Rect(5, 107, 320, 400));
    EXPECT_EQ(r.depth, 0);
}

} // namespace
} // namespace zx
