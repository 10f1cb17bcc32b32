/*
 * Drives the scheduler frame by frame and checks in which frames timers and updates fire. Most
 * tests put a Recorder in the scene, schedule its methods and advance it with run(), which stamps
 * the frame number before each step so that callbacks can log it. The logged frames are then
 * compared with ones worked out from 60 frames per second. Later tests change the schedule or the
 * node tree from inside callbacks and check that no entry is skipped, doubled or started early.
 */
#include "engine/actions/Scheduler.h"

#include <vector>

#include <gtest/gtest.h>

#include "engine/actions/ActionInstant.h"
#include "engine/scene/Node.h"
#include "tests/support/EngineFixture.h"

namespace zx {
namespace {

// A node that records the frame number of every firing of its timers.
class Recorder : public Node {
public:
    static Recorder* create() { return autoreleased(new Recorder()); }

    void tick(float dt) {
        ticks.push_back(frame);
        args.push_back(dt);
    }
    void other(float) { others.push_back(frame); }
    void update(float) override { updates.push_back(frame); }

    // Advanced only by run(). Tests that step with frame() or frames() leave it unchanged, so they
    // check how many entries were logged, not their values.
    int frame = 0;
    std::vector<int> ticks, others, updates;
    std::vector<float> args;
};

class SchedulerTest : public test::EngineFixture {
protected:
    Recorder* addRecorder() {
        auto* r = Recorder::create();
        scene()->addChild(r);
        return r;
    }
    // Runs n frames and stamps each with its number (1-based).
    void run(Recorder* r, int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) {
            // Must come before the step: callbacks running inside frame 1 have to read 1, not 0.
            ++r->frame;
            frame(dt);
        }
    }
};

// repeat counts the firings after the first, so 1 gives two and 0 gives one. A nonzero delay takes
// the place of the first interval: 0.25 s then 1 s fires at frames 15, 75, 135.
struct TimerCase {
    const char* name;
    float interval;
    unsigned repeat;
    float delay;
    std::vector<int>
        expected; // frames (of 1/60 s) that fire in the first 3.5 s, frame 210 included
};

TEST_F(SchedulerTest, TimersFireAtTheirThresholdsWithoutDrift) {
    const std::vector<TimerCase> cases = {
        {"every second", 1.0f, Scheduler::kRepeatForever, 0, {60, 120, 180}},
        {"half second", 0.5f, Scheduler::kRepeatForever, 0, {30, 60, 90, 120, 150, 180, 210}},
        {"delay then interval", 1.0f, Scheduler::kRepeatForever, 0.25f, {15, 75, 135, 195}},
        {"repeat 1 means two firings", 1.0f, 1, 0, {60, 120}},
        {"once after delay", 0, 0, 2.0f, {120}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* r = addRecorder();
        r->schedule(&Recorder::tick, c.interval, c.repeat, c.delay);
        // 210 frames are 3.5 s, so the half-second timer is due for the seventh time on the very
        // last one. Rounding in the summed frame times that delayed it by a frame would lose that
        // firing.
        run(r, 210);
        EXPECT_EQ(r->ticks, c.expected);
        r->removeFromParent();
    }
}

TEST_F(SchedulerTest, ASimulatedMinuteOfAPeriodicTimerFiresExactlyOncePerPeriod) {
    auto* r = addRecorder();
    r->schedule(&Recorder::tick, 2.9f);
    // 2.9 s is 174 frames, so the 20th firing is due at 20 x 174 = 3480 and the next at 3654, past
    // the 3600 run here. Being one frame late per period would put the 20th at 3500.
    run(r, 60 * 60);
    ASSERT_EQ(r->ticks.size(), 20u); // 60 / 2.9 = 20.7
    // No drift: the 20th firing is at 58 s (frame 3480), not later.
    EXPECT_EQ(r->ticks.back(), 3480);
    // A timer with an interval passes that interval to its callback, not the length of the frame
    // it fired in.
    for (float arg : r->args)
        EXPECT_FLOAT_EQ(arg, 2.9f);
}

TEST_F(SchedulerTest, IntervalZeroFiresEveryFrameWithThatFramesDt) {
    auto* r = addRecorder();
    r->schedule(&Recorder::tick);
    run(r, 3, 0.02f);
    EXPECT_EQ(r->ticks, (std::vector<int>{1, 2, 3}));
    EXPECT_FLOAT_EQ(r->args[0], 0.02f);
}

TEST_F(SchedulerTest, ReschedulingChangesTheIntervalAndKeepsElapsedTime) {
    auto* r = addRecorder();
    r->schedule(&Recorder::tick, 1.0f);
    run(r, 30); // 0.5 s elapsed
    // The 30 frames already counted stay valid: 0.75 s is 45 frames, so the timer fires at 45 and
    // then 90. Starting over would give 75.
    r->schedule(&Recorder::tick, 0.75f);
    run(r, 60);
    EXPECT_EQ(r->ticks, (std::vector<int>{45, 90}));
}

TEST_F(SchedulerTest, UnscheduleThenScheduleStartsFromZero) {
    auto* r = addRecorder();
    r->schedule(&Recorder::tick, 1.0f);
    run(r, 30);
    // Unscheduling discards the half second counted so far, so the new timer fires at 30 + 60 = 90
    // and not at 60.
    r->unschedule(&Recorder::tick);
    r->schedule(&Recorder::tick, 1.0f);
    run(r, 90);
    EXPECT_EQ(r->ticks, (std::vector<int>{90}));
}

TEST_F(SchedulerTest, UnscheduleAndRescheduleInsideATimerCallbackRestartsNextFrame) {
    // The difficulty ramp does exactly this from its own one-second timer.
    auto* r = addRecorder();
    r->schedule(&Recorder::other, 1.0f);
    // Repeat 0 makes this fire once, in frame 30, while the timer it replaces is halfway through
    // its second.
    r->schedule(
        [r](float) {
            r->unschedule(&Recorder::other);
            r->schedule(&Recorder::other, 1.0f);
        },
        "ramp", 0.5f, 0);
    run(r, 120);
    // Restarted at frame 30; counting starts with frame 31, so it fires at 90.
    EXPECT_EQ(r->others, (std::vector<int>{90}));
}

TEST_F(SchedulerTest, PausingATargetFreezesItsTimersAndKeepsElapsed) {
    auto* r = addRecorder();
    r->schedule(&Recorder::tick, 1.0f);
    run(r, 30);
    r->pauseSchedulerAndActions();
    // run() keeps numbering frames during the pause although the timer stands still, hence the
    // firing at 30 + 600 + 30 = 660.
    run(r, 600);
    EXPECT_TRUE(r->ticks.empty());
    r->resumeSchedulerAndActions();
    run(r, 30);
    EXPECT_EQ(r->ticks, (std::vector<int>{660}));
}

TEST_F(SchedulerTest, ALongFrameFiresOnceAndLosesTheExcess) {
    auto* r = addRecorder();
    r->schedule(&Recorder::tick, 0.1f);
    run(r, 1, 1.0f); // ten intervals in one frame
    EXPECT_EQ(r->ticks.size(), 1u);
    run(r, 1, 0.0f); // the kept remainder is at most one interval
    // Frames of zero length add no time, so the second firing can come only from the kept
    // remainder. It is good for one more firing, not for the nine intervals that were skipped.
    run(r, 1, 0.0f);
    EXPECT_EQ(r->ticks.size(), 2u);
}

TEST_F(SchedulerTest, TimerScheduledDuringAnUpdateStartsCountingNextFrame) {
    auto* r = addRecorder();
    // The outer timer fires in frame 1. The one it adds has interval zero and would fire in that
    // same frame if the running pass picked it up.
    r->scheduleOnce([r](float) { r->schedule(&Recorder::other); }, "late", 0);
    run(r, 3);
    EXPECT_EQ(r->others, (std::vector<int>{2, 3}));
}

TEST_F(SchedulerTest, TimersAndUpdatesScheduledByAnActionStartNextFrame) {
    auto* r = addRecorder();
    r->runAction(CallFunc::create([r] {
        r->schedule(&Recorder::other);
        r->scheduleUpdate();
    }));
    run(r, 3);
    // The action runs in frame 1; both start counting in frame 2.
    EXPECT_EQ(r->others, (std::vector<int>{2, 3}));
    EXPECT_EQ(r->updates, (std::vector<int>{2, 3}));
}

// Inserting an entry ahead of the running one shifts the list. A walk by plain index would meet
// the starter again one place further on and call it twice. The repeated scheduleUpdate() in frame
// 2 must not disturb the entry already there.
TEST_F(SchedulerTest, AnUpdateScheduledAheadOfTheRunningOneDoesNotRunItTwice) {
    struct Starter : Node {
        void update(float) override {
            ++calls;
            other->scheduleUpdate(); // priority 0, ahead of this one
        }
        Node* other = nullptr;
        int calls = 0;
    };
    auto* starter = autoreleased(new Starter());
    auto* started = addRecorder();
    starter->other = started;
    scene()->addChild(starter);
    starter->scheduleUpdateWithPriority(1);
    run(started, 2);
    EXPECT_EQ(starter->calls, 2);
    EXPECT_EQ(started->updates, (std::vector<int>{2}));
}

TEST_F(SchedulerTest, RaisingAPriorityDuringThePassKeepsEachUpdateOncePerFrame) {
    // A node that moves itself ahead while the pass is walking the list.
    struct Mover : Node {
        void update(float) override {
            ++calls;
            // calls has already been incremented, so the priorities are -11, -12, -13: a new value
            // each frame, which makes the entry move during every pass.
            scheduleUpdateWithPriority(-10 - calls);
        }
        int calls = 0;
    };
    auto* mover = autoreleased(new Mover());
    auto* other = addRecorder();
    scene()->addChild(mover);
    other->scheduleUpdateWithPriority(-1);
    mover->scheduleUpdateWithPriority(5);
    frames(3);
    EXPECT_EQ(mover->calls, 3);
    EXPECT_EQ(other->updates.size(), 3u);
}

TEST_F(SchedulerTest, TimersOnANodeOutsideTheSceneWaitUntilItEnters) {
    // No parent owns the node during the first five frames, so this reference keeps the
    // autoreleased object alive.
    RefPtr<Recorder> r = Recorder::create();
    r->schedule(&Recorder::tick);
    run(r, 5);
    EXPECT_TRUE(r->ticks.empty());
    scene()->addChild(r);
    run(r, 2);
    EXPECT_EQ(r->ticks.size(), 2u);
}

// Lower priorities run first and equal ones in the order they were scheduled, so late precedes
// tie. The timer is registered before early and tie but still fires after all updates.
TEST_F(SchedulerTest, UpdatesRunByPriorityThenTimers) {
    std::vector<std::string> order;
    // A local struct cannot use the test's local variables, so each node carries a pointer to the
    // shared list.
    struct Tagged : Node {
        Tagged(std::vector<std::string>* o, std::string n) : out(o), name(std::move(n)) {}
        void update(float) override { out->push_back(name); }
        std::vector<std::string>* out;
        std::string name;
    };
    auto* late = autoreleased(new Tagged(&order, "late"));
    auto* early = autoreleased(new Tagged(&order, "early"));
    auto* tie = autoreleased(new Tagged(&order, "tie"));
    for (Node* n : {static_cast<Node*>(late), static_cast<Node*>(early), static_cast<Node*>(tie)})
        scene()->addChild(n);
    late->scheduleUpdateWithPriority(5);
    late->schedule([&](float) { order.push_back("timer"); }, "t");
    early->scheduleUpdateWithPriority(-1);
    tie->scheduleUpdateWithPriority(5);
    frame();
    EXPECT_EQ(order, (std::vector<std::string>{"early", "late", "tie", "timer"}));
}

TEST_F(SchedulerTest, BadIntervalsAreDefined) {
    auto* r = addRecorder();
    r->schedule(&Recorder::tick, -3.0f, Scheduler::kRepeatForever, -1.0f);
    run(r, 2);
    EXPECT_EQ(r->ticks.size(), 2u); // negative counts as zero: every frame
}

TEST_F(SchedulerTest, RemovingWithCleanupStopsTimersAndWithoutCleanupPausesThem) {
    auto* kept = addRecorder();
    auto* cleaned = addRecorder();
    // Removal drops the scene's hold on the node, and this reference keeps it alive until it is
    // added again.
    RefPtr<Recorder> hold = kept;
    kept->schedule(&Recorder::tick);
    cleaned->schedule(&Recorder::tick);
    EXPECT_TRUE(cleaned->isScheduled(&Recorder::tick));
    kept->removeFromParentAndCleanup(false);
    cleaned->removeFromParentAndCleanup(true);
    EXPECT_FALSE(cleaned->isScheduled(&Recorder::tick));
    EXPECT_TRUE(kept->isScheduled(&Recorder::tick));
    frames(3);
    EXPECT_TRUE(kept->ticks.empty());
    // Entering the scene is enough to wake the paused timer; nothing is scheduled again.
    scene()->addChild(kept);
    frame();
    EXPECT_EQ(kept->ticks.size(), 1u);
}

TEST_F(SchedulerTest, ACallbackThatRemovesItsOwnNodeIsSafe) {
    auto* r = addRecorder();
    r->schedule([r](float) { r->removeFromParentAndCleanup(true); }, "bye", 0.1f);
    // Due in the same frame as the timer above, so the scheduler has another entry of this node in
    // hand when the node is removed.
    r->schedule(&Recorder::tick, 0.1f);
    frames(20); // must not touch freed memory (the sanitizer build checks)
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
}

} // namespace
} // namespace zx
