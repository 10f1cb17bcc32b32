/*
 * Runs actions on nodes of a live scene, frame by frame, and checks where the nodes end up and in
 * which frame callbacks fire. A test starts actions on nodes from addNode(), steps time with
 * run(), then reads the node's properties or the shared event list that mark() fills. With the
 * default step 60 frames make one second of action time, so most expected values are plain
 * fractions of a duration. Later tests cover changes made while actions run: stopping, removing or
 * releasing nodes from callbacks, pausing, and the order in which targets are updated.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/scene/Node.h"
#include "tests/support/EngineFixture.h"

namespace zx {
namespace {

class ActionTest : public test::EngineFixture {
protected:
    // The scene holds the node, so the returned pointer is good for as long as the node stays in
    // the scene; tests that look at a node after its removal keep a RefPtr as well.
    Node* addNode() {
        Node* n = Node::create();
        scene()->addChild(n);
        return n;
    }
    // Records the frame number at which named events fire.
    CallFunc* mark(const std::string& name) {
        // The frame number is read when the action fires, not when it is made, so one call can be
        // placed anywhere in a sequence.
        return CallFunc::create([this, name] { events.push_back({name, frameNo}); });
    }
    // The counter goes up before the frame is run, so an event of the very first frame is recorded
    // with 1, not 0. Passing a larger dt makes a single frame jump over several steps.
    void run(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) {
            ++frameNo;
            frame(dt);
        }
    }

    int frameNo = 0;
    std::vector<std::pair<std::string, int>> events;
};

// Starting the action moves nothing. The first update then counts in full: 1/60 of a second at 60
// units a second gives 1 unit, and after 60 updates the finished action is already gone from the
// node.
TEST_F(ActionTest, AnActionFirstAdvancesInTheNextUpdateByItsFullDt) {
    Node* n = addNode();
    n->runAction(MoveBy::create(1.0f, {60, 0}));
    EXPECT_FLOAT_EQ(n->getPositionX(), 0);
    run(1);
    EXPECT_NEAR(n->getPositionX(), 1.0f, 1e-4);
    run(59);
    EXPECT_NEAR(n->getPositionX(), 60.0f, 1e-4);
    EXPECT_EQ(n->numberOfRunningActions(), 0u);
}

// An action started by game code during an update, on the node running the
// code or on one that runs after it, waits for the next update, for many
// updates in a row.
TEST_F(ActionTest, AnActionStartedDuringAnUpdateWaitsForTheNext) {
    Node* a = addNode();
    Node* b = addNode();
    // A move by nothing that lasts 100 seconds keeps b busy through all three rounds, which take
    // 62 frames each, about 3.1 seconds together.
    b->runAction(MoveBy::create(100.0f, {0, 0})); // b runs after a
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // The moves of the round before left both nodes at 60, so each round starts again from 0
        // to make the checks below exact.
        a->setPosition(0, 0);
        b->setPosition(0, 0);
        a->runAction(CallFunc::create([a, b] {
            a->runAction(MoveBy::create(1.0f, {60, 0}));
            b->runAction(MoveBy::create(1.0f, {60, 0}));
        }));
        run(1); // the call runs; the moves only start
        EXPECT_EQ(a->getPositionX(), 0);
        EXPECT_EQ(b->getPositionX(), 0);
        run(1);
        EXPECT_NEAR(a->getPositionX(), 1, 1e-3);
        EXPECT_NEAR(b->getPositionX(), 1, 1e-3);
        // Lets both one-second moves finish, so that none of them reaches into the next round.
        run(60);
    }
}

TEST_F(ActionTest, SequenceFiresInstantActionsExactlyOnceWhenTheirTurnComes) {
    Node* n = addNode();
    n->runAction(Sequence::create(mark("lead"), DelayTime::create(0.5f), mark("middle"),
                                  MoveBy::create(0.5f, {10, 0}), mark("close")));
    run(120);
    // Instant actions take no time of their own: "lead" fires in the first update, "middle" when
    // the half-second delay is used up at frame 30, and "close" with the end of the move at frame
    // 60.
    const std::vector<std::pair<std::string, int>> expected = {
        {"lead", 1}, {"middle", 30}, {"close", 60}};
    EXPECT_EQ(events, expected);
    EXPECT_NEAR(n->getPositionX(), 10, 1e-4);
}

TEST_F(ActionTest, SequenceCompletesAStepThatOneFrameJumpedOver) {
    Node* n = addNode();
    n->runAction(Sequence::create(MoveBy::create(0.2f, {10, 0}), mark("between"),
                                  MoveBy::create(0.2f, {0, 10}), mark("end")));
    run(1, 0.3f); // jumps over the first move entirely
    // Of the 0.3 seconds the first move takes 0.2 and ends at its full 10; the 0.1 left over is
    // half of the second move, so y is 5. The mark between them has fired, the one at the end has
    // not.
    EXPECT_NEAR(n->getPositionX(), 10, 1e-4);
    EXPECT_NEAR(n->getPositionY(), 5, 1e-4);
    ASSERT_EQ(events.size(), 1u);
    // Only 0.1 seconds of the move remain, and the surplus must not carry it beyond 10.
    run(1, 0.5f);
    EXPECT_NEAR(n->getPositionY(), 10, 1e-4);
    EXPECT_EQ(events.size(), 2u);
}

// The spawn lasts as long as its one-second move. The fade is over at frame 30 and the mark fires
// in frame 1, yet "after" has to wait until frame 60.
TEST_F(ActionTest, SpawnRunsTogetherForTheLongestDuration) {
    Node* n = addNode();
    n->runAction(Sequence::create(
        Spawn::create(MoveBy::create(1.0f, {30, 0}), FadeOut::create(0.5f), mark("spawned")),
        mark("after")));
    run(30);
    EXPECT_NEAR(n->getPositionX(), 15, 1e-3);
    EXPECT_EQ(n->getOpacity(), 0);
    run(30);
    EXPECT_NEAR(n->getPositionX(), 30, 1e-3);
    const std::vector<std::pair<std::string, int>> expected = {{"spawned", 1}, {"after", 60}};
    EXPECT_EQ(events, expected);
}

TEST_F(ActionTest, RepeatCompletesEachIterationAndCarriesLeftoverTime) {
    Node* n = addNode();
    n->runAction(Repeat::create(Sequence::create(MoveBy::create(0.1f, {1, 0}), mark("i")), 3));
    // Two iterations of 0.1 seconds are completed, each with its mark, and the remaining 0.05 is
    // half of the third move: 1 + 1 + 0.5 = 2.5.
    run(1, 0.25f); // two and a half iterations
    EXPECT_NEAR(n->getPositionX(), 2.5f, 1e-4);
    EXPECT_EQ(events.size(), 2u);
    // Far more time than the third iteration needs; the count of 3 still ends it, with no fourth
    // mark.
    run(1, 1.0f);
    EXPECT_NEAR(n->getPositionX(), 3.0f, 1e-4);
    EXPECT_EQ(events.size(), 3u);
    EXPECT_EQ(n->numberOfRunningActions(), 0u);
}

TEST_F(ActionTest, RepeatForeverLoopsWithoutDrift) {
    Node* n = addNode();
    // The god cloud's sway: there and back every two seconds.
    n->runAction(RepeatForever::create(
        Sequence::create(MoveBy::create(1.0f, {-10, 0}), MoveBy::create(1.0f, {10, 0}))));
    // 3600 frames are 30 full loops of two seconds, so the node should be back at 0. Time lost or
    // gained at each turn would add up and show here; the wider tolerance leaves room for float
    // rounding.
    run(60 * 60); // a minute
    EXPECT_NEAR(n->getPositionX(), 0, 1e-2);
    run(60);
    EXPECT_NEAR(n->getPositionX(), -10, 1e-2);
}

TEST_F(ActionTest, ConcurrentMovesStack) {
    Node* n = addNode();
    n->runAction(MoveBy::create(1.0f, {10, 0}));
    // If this wrote absolute positions, it would pull x back to 0 and undo the other move.
    n->runAction(MoveTo::create(1.0f, {0, 20}));
    run(60);
    // MoveTo converts to a delta at start, so both deltas add up.
    EXPECT_NEAR(n->getPositionX(), 10, 1e-3);
    EXPECT_NEAR(n->getPositionY(), 20, 1e-3);
}

TEST_F(ActionTest, JumpFollowsItsArc) {
    Node* n = addNode();
    n->runAction(JumpBy::create(1.0f, {40, 0}, 20, 2));
    struct Sample {
        int frames;
        float x, y;
    };
    // f = frac(t * 2); y = 20 * 4f(1 - f).
    for (const Sample s :
         {Sample{15, 10, 20}, Sample{15, 20, 0}, Sample{15, 30, 20}, Sample{15, 40, 0}}) {
        run(s.frames);
        EXPECT_NEAR(n->getPositionX(), s.x, 1e-3);
        EXPECT_NEAR(n->getPositionY(), s.y, 1e-3);
    }
}

TEST_F(ActionTest, EaseCurvesBendTime) {
    struct Case {
        const char* name;
        // A plain function pointer; the lambdas below capture nothing and spell out their return
        // type, so that they convert to it.
        ActionInterval* (*make)(ActionInterval*);
        float expectedAtQuarter;
    };
    // The values are the eased time at t = 0.25 with rate 2: in gives 0.25 squared, 0.0625; out
    // gives its square root, 0.5; in-out works on the doubled time, half of 0.5 squared, 0.125.
    const std::vector<Case> cases = {
        {"in 2", [](ActionInterval* a) -> ActionInterval* { return EaseIn::create(a, 2); },
         0.0625f},
        {"out 2", [](ActionInterval* a) -> ActionInterval* { return EaseOut::create(a, 2); }, 0.5f},
        {"in-out 2", [](ActionInterval* a) -> ActionInterval* { return EaseInOut::create(a, 2); },
         0.125f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = addNode();
        n->runAction(c.make(MoveBy::create(1.0f, {100, 0})));
        run(15);
        EXPECT_NEAR(n->getPositionX(), 100 * c.expectedAtQuarter, 1e-2);
        // Whatever the curve does on the way, it has to end at the full distance.
        run(45);
        EXPECT_NEAR(n->getPositionX(), 100, 1e-2);
    }
}

TEST_F(ActionTest, SpeedChangesTakeEffectFromTheNextUpdateAndAreFoundByTag) {
    Node* n = addNode();
    Speed* walk = Speed::create(MoveBy::create(10.0f, {100, 0}), 1.0f);
    walk->setTag(700);
    n->runAction(walk);
    run(60);
    EXPECT_NEAR(n->getPositionX(), 10, 1e-2);
    // The cast holds because the tag was set on the Speed itself, not on the move inside it. At
    // half speed the next second adds 5 units instead of 10.
    static_cast<Speed*>(n->getActionByTag(700))->setSpeed(0.5f);
    run(60);
    EXPECT_NEAR(n->getPositionX(), 15, 1e-2);
}

TEST_F(ActionTest, FadesAndTintsUseTheirDefinedCurves) {
    Node* n = addNode();
    n->setOpacity(100);
    n->runAction(FadeIn::create(1.0f)); // absolute: starts from 0, not from 100
    run(30);
    // Half of 255 is 127.5, and the fraction is cut off, not rounded up. The same holds for the
    // green and the opacity of the next node.
    EXPECT_EQ(n->getOpacity(), 127);
    Node* m = addNode();
    m->setColor({200, 0, 10});
    m->runAction(TintTo::create(1.0f, 100, 255, 10));
    m->runAction(FadeTo::create(1.0f, 0));
    run(30);
    EXPECT_EQ(m->getColor(), Color3B(150, 127, 10));
    EXPECT_EQ(m->getOpacity(), 127);
    Node* k = addNode();
    // The deltas are added to the node's starting colour, here white, so red falls from 255 to 0
    // and the others stay.
    k->runAction(TintBy::create(1.0f, -255, 0, 0));
    run(60);
    EXPECT_EQ(k->getColor(), Color3B(0, 255, 255));
}

TEST_F(ActionTest, RotateAndScale) {
    Node* n = addNode();
    n->runAction(RotateBy::create(1.0f, 720));
    n->runAction(ScaleTo::create(1.0f, 2.0f, 0.5f));
    run(60);
    EXPECT_NEAR(n->getRotation(), 720, 1e-3); // no wrap
    EXPECT_NEAR(n->getScaleX(), 2.0f, 1e-5);
    EXPECT_NEAR(n->getScaleY(), 0.5f, 1e-5);
}

TEST_F(ActionTest, InstantsShowHideFlipPlace) {
    Node* n = addNode();
    n->runAction(Sequence::create(Hide::create(), FlipX::create(true), Place::create({5, 6})));
    run(1);
    EXPECT_FALSE(n->isVisible());
    EXPECT_TRUE(n->isFlipX());
    EXPECT_EQ(n->getPosition(), Point(5, 6));
}

TEST_F(ActionTest, RemoveSelfAtTheEndOfASequenceRemovesWithCleanup) {
    Node* n = addNode();
    n->runAction(RepeatForever::create(MoveBy::create(1.0f, {1, 0})));
    // The reference keeps the child alive after it leaves its parent, so its actions can still be
    // counted.
    RefPtr<Node> child = Node::create();
    n->addChild(child);
    child->runAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create()));
    run(10);
    EXPECT_EQ(n->getChildrenCount(), 0u);
    EXPECT_EQ(child->numberOfRunningActions(), 0u);
}

TEST_F(ActionTest, GameCodeInACallbackMayStopEverythingOnItsNode) {
    Node* n = addNode();
    Node* other = addNode();
    other->runAction(MoveBy::create(1.0f, {10, 0}));
    // The callback runs inside the update that walks these very actions. It stops its own sequence
    // and the move queued beside it, then takes both nodes out of the scene, so nothing after the
    // loop may use either pointer; "never" must not fire.
    n->runAction(Sequence::create(DelayTime::create(0.1f), CallFuncN::create([other](Node* self) {
                                      self->stopAllActions();
                                      other->removeFromParentAndCleanup(true);
                                      self->removeFromParentAndCleanup(true);
                                  }),
                                  mark("never")));
    n->runAction(MoveBy::create(1.0f, {10, 0}));
    run(30);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
}

// A call of an object's member keeps the object for as long as the action
// lives, hands it the node, and may stop and drop the very action calling.
TEST_F(ActionTest, AMemberCallKeepsItsObjectAndMayDropItsOwnAction) {
    int deaths = 0;
    Node* heardFrom = nullptr;
    // Results go out through pointers to the test's locals, since the listener itself is destroyed
    // before they are checked.
    struct Listener : Node {
        Listener(int* d, Node** f) : deaths(d), from(f) {}
        ~Listener() override { ++*deaths; }
        void heard(Node* node) {
            *from = node;
            // From here on the calling action, the listener's only holder, may be let go, so the
            // remaining lines use the argument and none of the members.
            node->stopAllActions();
            node->removeFromParentAndCleanup(true);
        }
        int* deaths;
        Node** from;
    };
    Node* n = addNode();
    RefPtr<Node> keep(n);
    n->runAction(Sequence::create(
        DelayTime::create(0.1f),
        CallFuncN::create(autoreleased(new Listener(&deaths, &heardFrom)), &Listener::heard),
        mark("never")));
    AutoreleasePool::instance().drain(); // the action alone holds the listener
    // Three frames are 0.05 seconds, half the delay: the call is still to come, and a listener not
    // held by the action would already be dead.
    run(3);
    EXPECT_EQ(deaths, 0) << "kept by the action";
    EXPECT_EQ(heardFrom, nullptr);
    run(10);
    EXPECT_EQ(heardFrom, n);
    EXPECT_EQ(deaths, 1) << "let go with the action";
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(n->getParent(), nullptr);
}

TEST_F(ActionTest, ATargetReleasedMidRunTakesItsActionsWithIt) {
    int calls = 0;
    {
        RefPtr<Node> loose = Node::create();
        // The delay is three frames long, so the six frames below are enough for the counter to
        // move before the node leaves the scene.
        loose->runAction(RepeatForever::create(
            Sequence::create(DelayTime::create(0.05f), CallFunc::create([&] { ++calls; }))));
        scene()->addChild(loose);
        run(6);
        loose->removeFromParentAndCleanup(false); // actions survive, paused
        run(6);
    }
    const int before = calls;
    run(30); // the node is gone; nothing may run or crash
    EXPECT_EQ(calls, before);
    // Guards the check above, which would hold trivially if the callback had never run at all.
    EXPECT_GE(before, 1);
}

TEST_F(ActionTest, ActionsOfANodeRemovedWithoutCleanupResumeWhenAddedAgain) {
    RefPtr<Node> n = addNode();
    n->runAction(MoveBy::create(1.0f, {60, 0}));
    run(30);
    // Without cleanup the move stays on the node but stands still: the 30 frames spent outside the
    // scene do not count, and the second half runs once the node is back.
    n->removeFromParentAndCleanup(false);
    run(30);
    EXPECT_NEAR(n->getPositionX(), 30, 1e-3);
    scene()->addChild(n);
    run(30);
    EXPECT_NEAR(n->getPositionX(), 60, 1e-3);
}

TEST_F(ActionTest, ZeroAndNegativeDurationsCompleteAtTheFirstUpdate) {
    Node* n = addNode();
    n->runAction(MoveBy::create(0, {5, 0}));
    n->runAction(MoveBy::create(-1, {0, 5}));
    n->runAction(RepeatForever::create(DelayTime::create(0))); // must not spin forever
    run(1);
    EXPECT_EQ(n->getPosition(), Point(5, 5));
    // The one left is the endless repeat; both moves finished in their first update.
    EXPECT_EQ(n->numberOfRunningActions(), 1u);
}

TEST_F(ActionTest, PausedDirectorStopsActionsAndResumesWithoutAJump) {
    Node* n = addNode();
    n->runAction(MoveBy::create(1.0f, {60, 0}));
    run(30);
    Director::getInstance()->pause();
    run(30);
    EXPECT_NEAR(n->getPositionX(), 30, 1e-3);
    Director::getInstance()->resume();
    run(1); // dt 0 on the first frame after a resume
    EXPECT_NEAR(n->getPositionX(), 30, 1e-3);
    run(30);
    EXPECT_NEAR(n->getPositionX(), 60, 1e-3);
}

TEST_F(ActionTest, AnActionAlreadyRunningIsNotRunASecondTime) {
    Node* n = addNode();
    Node* m = addNode();
    // The reference keeps the action alive after it has finished, so that it can be started again
    // below.
    RefPtr<Action> move = MoveBy::create(1.0f, {60, 0});
    n->runAction(move);
    // This start and the one on m have no effect while the action runs on n: n travels its 60
    // units once and m stays at 0.
    n->runAction(move);
    m->runAction(move);
    run(60);
    EXPECT_NEAR(n->getPositionX(), 60, 1e-3);
    EXPECT_EQ(m->getPositionX(), 0);
    m->runAction(move); // finished: free to run again
    run(30);
    EXPECT_NEAR(m->getPositionX(), 30, 1e-3);
}

// Targets run in the order they got their first action; a target left with
// no action between frames (its actions stopped one by one or all at once)
// starts at the end of that order with its next action, while one that keeps
// an action keeps its place. Checked over many targets, so that the
// bookkeeping of the removals has to hold up across many of them.
TEST_F(ActionTest, ATargetLeftWithoutActionsBetweenFramesRunsLastWithItsNextOne) {
    constexpr int kTargets = 120;
    std::vector<Node*> nodes;
    std::vector<int> order; // the model: targets with actions, in run order
    std::vector<int> fired;
    auto tick = [&](int who) {
        // A marker that fires in the next update, and a long move that keeps
        // the target busy.
        Node* n = nodes[static_cast<std::size_t>(who)];
        n->runAction(CallFunc::create([&fired, who] { fired.push_back(who); }));
    };
    for (int i = 0; i < kTargets; ++i) {
        nodes.push_back(addNode());
        // The hold outlasts the test, which runs 60 frames in all, so a target loses it only when
        // it is stopped below.
        Action* hold = MoveBy::create(100.0f, {1, 0});
        hold->setTag(5);
        nodes.back()->runAction(hold);
        order.push_back(i);
    }
    unsigned seed = 7;
    // A small generator with a fixed seed, so each run makes the same choices and a failing round
    // can be repeated. Unsigned overflow simply wraps; the low 8 bits are dropped because they
    // repeat after few steps in this kind of generator.
    auto next = [&seed](unsigned n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % n;
    };
    for (int round = 0; round < 30; ++round) {
        for (int k = 0; k < 25; ++k) {
            const int who = static_cast<int>(next(kTargets));
            Node* n = nodes[static_cast<std::size_t>(who)];
            switch (next(3)) {
            case 0:
                n->stopAllActions();
                break;
            case 1:
                n->stopActionByTag(5);
                break;
            default:
                break;
            }
            // The earlier markers are gone by now, so the hold is the target's only action and
            // stopping it by either way leaves none. The model then drops the target, and the new
            // hold puts it at the end.
            if (n->numberOfRunningActions() == 0)
                std::erase(order, who);
            // Busy again: a new hold, then the marker.
            if (n->getActionByTag(5) == nullptr) {
                if (std::find(order.begin(), order.end(), who) == order.end())
                    order.push_back(who);
                Action* hold = MoveBy::create(100.0f, {1, 0});
                hold->setTag(5);
                n->runAction(hold);
            }
        }
        fired.clear();
        // Each target already has its hold, so adding markers changes no place: the order in which
        // they fire is the engine's own order of targets, not the order of these calls.
        for (int who : order)
            tick(who);
        run(1);
        ASSERT_EQ(fired, order) << "round " << round;
        run(1); // the markers are done and swept
    }
}

TEST_F(ActionTest, StopByTagAndStopAll) {
    Node* n = addNode();
    Action* a = MoveBy::create(1.0f, {10, 0});
    a->setTag(7);
    n->runAction(a);
    n->runAction(FadeOut::create(1.0f));
    EXPECT_EQ(n->getActionByTag(7), a);
    n->stopActionByTag(7);
    EXPECT_EQ(n->getActionByTag(7), nullptr);
    EXPECT_EQ(n->numberOfRunningActions(), 1u);
    n->stopAllActions();
    EXPECT_EQ(n->numberOfRunningActions(), 0u);
    // Both actions were stopped before their first update, so position and opacity must still be
    // the starting ones after ten frames.
    run(10);
    EXPECT_EQ(n->getPositionX(), 0);
    EXPECT_EQ(n->getOpacity(), 255);
}

} // namespace
} // namespace zx
