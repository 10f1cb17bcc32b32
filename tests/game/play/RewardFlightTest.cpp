#include "game/play/RewardFlight.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/scene/Node.h"
#include "tests/support/EngineFixture.h"

namespace zx::game {
namespace {

// The flight as the composed actions it stands for.
ActionInterval* composedFlight(const RewardFlight::Timing& t, Point counter,
                               FiniteTimeAction* arrival) {
    return Sequence::createWithArray(
        {DelayTime::create(t.wait), FadeIn::create(t.fadeIn),
         JumpBy::create(t.jump, Point(0, 10), 10, 2),
         Spawn::create(EaseIn::create(MoveTo::create(t.fly, counter), 2),
                       ScaleTo::create(t.fly, 0.5f)),
         FadeOut::create(t.fadeOut), arrival});
}

struct Flown {
    RefPtr<Node> node;  // kept to look at once the arrival took it off
    int arrivedAt = -1; // the frame the arrival ran in
    int arrivals = 0;
};

class RewardFlightTest : public test::EngineFixture {
protected:
    // Two rewards set off alike, one on each flight; the arrival takes the
    // reward off the field as the game's does.
    void launch(const RewardFlight::Timing& timing, Point from, float scale, bool alsoPushed) {
        for (int i = 0; i < 2; ++i) {
            Flown& f = flown[i];
            f.node = Node::create();
            f.node->setPosition(from);
            f.node->setScale(scale);
            f.node->setOpacity(0);
            scene()->addChild(f.node.get());
            auto* arrival = CallFuncN::create([this, &f](Node* node) {
                f.arrivedAt = frameNo;
                ++f.arrivals;
                node->removeFromParent();
            });
            f.node->runAction(i == 0 ? composedFlight(timing, kCounter, arrival)
                                     : RewardFlight::create(timing, kCounter, arrival));
            // Something else moving the reward at the same time: the moves
            // add up.
            if (alsoPushed)
                f.node->runAction(MoveBy::create(0.7f, {-30, 45}));
        }
    }

    // Each frame both rewards must be alike to the bit.
    void expectAlikeOver(const std::vector<float>& steps, int stopAt = -1) {
        for (float dt : steps) {
            ++frameNo;
            if (frameNo == stopAt)
                for (Flown& f : flown)
                    f.node->stopAllActions();
            frame(dt);
            const Node* a = flown[0].node.get();
            const Node* b = flown[1].node.get();
            SCOPED_TRACE("frame " + std::to_string(frameNo));
            ASSERT_EQ(a->getPositionX(), b->getPositionX());
            ASSERT_EQ(a->getPositionY(), b->getPositionY());
            ASSERT_EQ(a->getScaleX(), b->getScaleX());
            ASSERT_EQ(a->getScaleY(), b->getScaleY());
            ASSERT_EQ(a->getOpacity(), b->getOpacity());
            ASSERT_EQ(a->getParent(), b->getParent());
            ASSERT_EQ(a->numberOfRunningActions(), b->numberOfRunningActions());
            ASSERT_EQ(flown[0].arrivedAt, flown[1].arrivedAt);
        }
        EXPECT_EQ(flown[0].arrivals, flown[1].arrivals);
        EXPECT_LE(flown[1].arrivals, 1);
    }

    static constexpr Point kCounter{11, 511};
    Flown flown[2];
    int frameNo = 0;
};

std::vector<float> steadyFrames(int n) {
    return std::vector<float>(static_cast<std::size_t>(n), 1.0f / 60);
}

// Frames of every length, from none at all to several parts at once.
std::vector<float> unevenFrames(int n, unsigned seed) {
    return test::UnevenFrames(n, seed, 0.35f, 7, 3);
}

TEST_F(RewardFlightTest, FliesFrameForFrameAsTheComposedFlight) {
    const struct {
        RewardFlight::Timing timing;
        float scale;
        bool pushed;
    } cases[] = {
        {{0.0f, 0.2f, 0.4f, 0.5f, 0.1f}, 1, false},   // a coin dropped at once
        {{0.05f, 0.2f, 0.4f, 0.5f, 0.1f}, 1, false},  // a later coin of a kill
        {{1.3f, 0.2f, 0.4f, 0.5f, 0.1f}, 1, true},    // after a death style, pushed
        {{1.0f, 0.3f, 0.5f, 0.6f, 0.2f}, 2, false},   // a key bubble, from twice its size
        {{0.4f, 0.0f, 0.0f, 0.0f, 0.0f}, 1, false},   // parts of no length
        {{0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, 1, true},    // all of it in one frame
        {{-1.0f, 0.2f, -0.4f, 0.5f, 0.1f}, 1, false}, // negative lengths count as none
    };
    int n = 0;
    for (const auto& c : cases) {
        for (int pattern = 0; pattern < 3; ++pattern) {
            SCOPED_TRACE("case " + std::to_string(n) + " frames " + std::to_string(pattern));
            frameNo = 0;
            flown[0] = flown[1] = {};
            launch(c.timing, {120, 260}, c.scale, c.pushed);
            const std::vector<float> steps = pattern == 0   ? steadyFrames(200)
                                             : pattern == 1 ? unevenFrames(40, 7u + n)
                                                            : std::vector<float>{5.0f, kFrame};
            expectAlikeOver(steps);
            EXPECT_EQ(flown[1].arrivals, 1);
            EXPECT_EQ(flown[1].node->getParent(), nullptr) << "the arrival took it off";
        }
        ++n;
    }
}

TEST_F(RewardFlightTest, AFlightStoppedOnTheWayNeverArrives) {
    for (int stopAt : {1, 20, 40, 60}) {
        SCOPED_TRACE("stopped at frame " + std::to_string(stopAt));
        frameNo = 0;
        flown[0] = flown[1] = {};
        launch({0.1f, 0.2f, 0.4f, 0.5f, 0.1f}, {120, 260}, 1, false);
        expectAlikeOver(steadyFrames(90), stopAt);
        EXPECT_EQ(flown[1].arrivals, 0);
        EXPECT_EQ(flown[1].node->getParent(), scene());
    }
}

TEST_F(RewardFlightTest, NeedsAnArrival) {
    EXPECT_EQ(RewardFlight::create({0, 0.2f, 0.4f, 0.5f, 0.1f}, kCounter, nullptr), nullptr);
}

} // namespace
} // namespace zx::game
