/*
 * Checks the touch dispatcher's rules on order, claims, swallowing and changes made to the handler
 * list in the middle of a dispatch. Recorders are registered as targeted or standard handlers and
 * write their calls to a shared log, which is then compared as a whole. A touch goes to the
 * targeted handlers by priority first; one that claims it in began hears its later phases, and if
 * it swallows, handlers after it and the standard ones hear nothing of that touch. Most tests use
 * a dispatcher of their own and not the Director's.
 */
#include "engine/input/Touch.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/input/TouchDelegate.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"
#include "tests/support/EngineFixture.h"

namespace zx {
namespace {

using Log = std::vector<std::string>;

// Writes "name:phase:id" for every call it gets; began claims when told to.
class Recorder : public TouchDelegate {
public:
    // The claims flag matters only for targeted handlers, as the standard hooks return nothing.
    // The log is held by reference and must outlive the recorder.
    Recorder(std::string name, Log& log, bool claims = true)
        : name_(std::move(name)), log_(log), claims_(claims) {}

    bool ccTouchBegan(Touch* t) override {
        note("began", t);
        // Runs after the call is logged but before the claim is returned, so a test can change the
        // dispatcher in the middle of its dispatch.
        if (onBegan)
            onBegan();
        return claims_;
    }
    void ccTouchMoved(Touch* t) override { note("moved", t); }
    void ccTouchEnded(Touch* t) override { note("ended", t); }
    void ccTouchCancelled(Touch* t) override { note("cancelled", t); }
    void ccTouchesBegan(const std::vector<Touch*>& ts) override { noteAll("Began", ts); }
    void ccTouchesMoved(const std::vector<Touch*>& ts) override { noteAll("Moved", ts); }
    void ccTouchesEnded(const std::vector<Touch*>& ts) override { noteAll("Ended", ts); }
    void ccTouchesCancelled(const std::vector<Touch*>& ts) override { noteAll("Cancelled", ts); }

    std::function<void()> onBegan;

private:
    void note(const char* phase, Touch* t) {
        log_.push_back(name_ + ":" + phase + ":" + std::to_string(t->getID()));
    }
    void noteAll(const char* phase, const std::vector<Touch*>& ts) {
        // The ids are joined without a separator, so touches 1 and 2 in one call read "12".
        std::string ids;
        for (Touch* t : ts)
            ids += std::to_string(t->getID());
        log_.push_back(name_ + ":" + phase + ":" + ids);
    }

    std::string name_;
    Log& log_;
    bool claims_;
};

class TouchDispatcherTest : public test::EngineFixture {
protected:
    // Recorders are locals of a test and die before this member; a destroyed handler takes itself
    // off the dispatcher.
    TouchDispatcher d;
    Log log;
};

TEST_F(TouchDispatcherTest, LowerPriorityFirstAndTheMostRecentAmongEquals) {
    Recorder a("a", log, false), b("b", log, false), c("c", log, false), e("e", log, false);
    d.addTargetedDelegate(&a, 0, false);
    d.addTargetedDelegate(&b, -5, false);
    d.addTargetedDelegate(&c, 0, false);
    d.addTargetedDelegate(&e, 3, false);
    // Nobody claims, so all four are asked: b at -5, then c before a since both are at 0 and c was
    // added later, then e at 3.
    d.beginTouch(1, {10, 10});
    EXPECT_EQ(log, (Log{"b:began:1", "c:began:1", "a:began:1", "e:began:1"}));
}

TEST_F(TouchDispatcherTest, OnlyTheClaimerHearsMovesAndTheEnd) {
    Recorder first("first", log, false), claimer("claimer", log, true), after("after", log, false);
    d.addTargetedDelegate(&first, 0, false);
    d.addTargetedDelegate(&claimer, 1, false);
    d.addTargetedDelegate(&after, 2, false);
    d.beginTouch(7, {1, 1});
    // Drops the began lines, where all three handlers were asked; only the later phases matter
    // here.
    log.clear();
    d.moveTouch(7, {2, 2});
    d.endTouch(7, {3, 3});
    d.moveTouch(7, {4, 4}); // ended: nobody hears it
    EXPECT_EQ(log, (Log{"claimer:moved:7", "claimer:ended:7"}));
}

TEST_F(TouchDispatcherTest, SwallowingHidesTheTouchAndNonSwallowingLetsOthersClaimToo) {
    struct Case {
        bool swallows;
        Log expected;
    };
    const Case cases[] = {
        {true, {"top:began:1", "top:began:2", "top:ended:1", "top:ended:2"}},
        {false,
         {"top:began:1", "low:began:1", "top:began:2", "low:began:2", "std:Began:12", "top:ended:1",
          "low:ended:1", "top:ended:2", "low:ended:2", "std:Ended:12"}},
    };
    for (const Case& c : cases) {
        Log out;
        // A fresh dispatcher for each case, so no registration or claim carries over.
        TouchDispatcher disp;
        Recorder top("top", out, true), low("low", out, true), standard("std", out);
        disp.addTargetedDelegate(&top, -10, c.swallows);
        disp.addTargetedDelegate(&low, 0, false);
        disp.addStandardDelegate(&standard, 0);
        Touch* t1 = Touch::create(1, {});
        Touch* t2 = Touch::create(2, {});
        // Targeted handlers get the touches one at a time, touch 1 going through all of them
        // before touch 2 starts. The standard handler gets what is left in a single call, or no
        // call at all when everything was swallowed.
        disp.touchesBegan({t1, t2});
        disp.touchesEnded({t1, t2});
        EXPECT_EQ(out, c.expected) << "swallows=" << c.swallows;
    }
}

TEST_F(TouchDispatcherTest, StandardHandlersSeeEveryPhaseOfUnswallowedTouchesOnly) {
    Recorder menu("menu", log, true), standard("std", log);
    d.addStandardDelegate(&standard, 0);
    // Added after the standard handler, yet it hears the touch first: targeted handlers come
    // before standard ones.
    d.addTargetedDelegate(&menu, -128, true);
    d.beginTouch(1, {}); // claimed and swallowed
    d.moveTouch(1, {5, 5});
    // Touch 1 is still down here; only a new touch is used to show that the standard handler now
    // hears everything.
    d.removeDelegate(&menu);
    d.beginTouch(2, {}); // nobody claims it now
    d.moveTouch(2, {5, 5});
    d.endTouch(2, {5, 5});
    EXPECT_EQ(log,
              (Log{"menu:began:1", "menu:moved:1", "std:Began:2", "std:Moved:2", "std:Ended:2"}));
}

TEST_F(TouchDispatcherTest, HandlersAddedDuringDispatchStartWithTheNextOne) {
    Recorder late("late", log, true), early("early", log, false);
    early.onBegan = [&] { d.addTargetedDelegate(&late, 5, true); };
    d.addTargetedDelegate(&early, 0, false);
    d.beginTouch(1, {});
    // Registered at once, but not asked about touch 1, although its priority 5 would put it right
    // after early.
    EXPECT_TRUE(d.isRegistered(&late));
    // Cleared so that the second touch does not add late again.
    early.onBegan = nullptr;
    d.beginTouch(2, {});
    EXPECT_EQ(log, (Log{"early:began:1", "early:began:2", "late:began:2"}));
}

TEST_F(TouchDispatcherTest, HandlerRemovedDuringDispatchGetsNoFurtherCalls) {
    Recorder first("first", log, false), second("second", log, true), standard("std", log);
    // This runs for both touches, so the second pass removes handlers that are already gone, which
    // must do no harm.
    first.onBegan = [&] {
        d.removeDelegate(&second);
        d.removeDelegate(&standard);
    };
    d.addTargetedDelegate(&first, 0, false);
    d.addTargetedDelegate(&second, 1, true);
    d.addStandardDelegate(&standard, 0);
    // Both touches travel in one call, so the removal made during touch 1 must already hold for
    // touch 2 and for the standard handler that comes last.
    d.touchesBegan({Touch::create(1, {}), Touch::create(2, {})});
    EXPECT_EQ(log, (Log{"first:began:1", "first:began:2"}));
    EXPECT_FALSE(d.isRegistered(&second));
}

TEST_F(TouchDispatcherTest, HandlerThatRemovesItselfInBeganHoldsNoClaim) {
    Recorder self("self", log, true), standard("std", log);
    // The hook still returns true after this, but a handler no longer registered gets no claim, so
    // the touch goes on to the standard handler.
    self.onBegan = [&] { d.removeDelegate(&self); };
    d.addTargetedDelegate(&self, 0, false);
    d.addStandardDelegate(&standard, 0);
    d.beginTouch(1, {});
    // Put back to expose a leftover claim: had one survived, the end of touch 1 would add
    // "self:ended:1" to the log.
    d.addTargetedDelegate(&self, 0, false);
    self.onBegan = nullptr;
    d.endTouch(1, {});
    EXPECT_EQ(log, (Log{"self:began:1", "std:Began:1", "std:Ended:1"}));
}

TEST_F(TouchDispatcherTest, DestroyedHandlerLeavesTheDispatcher) {
    auto doomed = std::make_unique<Recorder>("doomed", log, true);
    Recorder standard("std", log);
    d.addTargetedDelegate(doomed.get(), 0, true);
    d.addStandardDelegate(&standard, 0);
    d.beginTouch(1, {});
    // Destroyed while it holds touch 1, which it has swallowed.
    doomed.reset();
    // Neither the dead handler nor the standard one hears this end: a swallowed touch stays hidden
    // from the others even after its claimer is gone.
    d.endTouch(1, {});
    d.beginTouch(2, {});
    EXPECT_EQ(log, (Log{"doomed:began:1", "std:Began:2"}));
}

TEST_F(TouchDispatcherTest, SetPriorityReordersAndKeepsClaims) {
    Recorder a("a", log, true), b("b", log, false);
    d.addTargetedDelegate(&a, 0, false);
    d.addTargetedDelegate(&b, 1, false);
    d.beginTouch(1, {});
    // Moves b from 1 to -1, ahead of a at 0. Touch 2 is therefore offered to b first, while a
    // keeps its claim on touch 1 and still hears it end.
    d.setPriority(-1, &b);
    d.beginTouch(2, {});
    d.endTouch(1, {});
    EXPECT_EQ(log, (Log{"a:began:1", "b:began:1", "b:began:2", "a:began:2", "a:ended:1"}));
}

TEST_F(TouchDispatcherTest, TouchesByIdTrackLocationsAndABeginTwiceCancelsTheFirst) {
    Touch* seen = nullptr;
    struct Grab : Recorder {
        using Recorder::Recorder;
        // Where the hook stores the touch it gets. The pointer does not own the touch, so it is
        // read only while touch 3 is down.
        Touch** out = nullptr;
        bool ccTouchBegan(Touch* t) override {
            *out = t;
            return Recorder::ccTouchBegan(t);
        }
    } grab("grab", log, true);
    grab.out = &seen;
    d.addTargetedDelegate(&grab, 0, true);
    d.beginTouch(3, {10, 20});
    d.moveTouch(3, {14, 17});
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(seen->getStartLocation(), Point(10, 20));
    // After a single move the previous location is still the start; the delta is (14 - 10, 17 -
    // 20) = (4, -3).
    EXPECT_EQ(seen->getPreviousLocation(), Point(10, 20));
    EXPECT_EQ(seen->getLocation(), Point(14, 17));
    EXPECT_EQ(seen->getDelta(), Point(4, -3));
    // At the default 640 x 1068 frame: twice the design units, y from the top.
    EXPECT_EQ(seen->getLocationInView(), Point(28, 1034));
    // The way back from the view: 28 / 2 = 14 and (1068 - 1034) / 2 = 17.
    EXPECT_EQ(Director::getInstance()->convertToGL(seen->getLocationInView()), Point(14, 17));
    // The id is still down, so the old touch is cancelled before the new one begins, and the count
    // stays at 1 instead of reaching 2.
    d.beginTouch(3, {0, 0});
    EXPECT_EQ(d.getActiveTouchCount(), 1u);
    d.cancelAllTouches();
    EXPECT_EQ(d.getActiveTouchCount(), 0u);
    EXPECT_EQ(log, (Log{"grab:began:3", "grab:moved:3", "grab:cancelled:3", "grab:began:3",
                        "grab:cancelled:3"}));
}

TEST_F(TouchDispatcherTest, DispatchWorksWhileTheDirectorIsPaused) {
    TouchDispatcher& dd = *Director::getInstance()->getTouchDispatcher();
    Recorder r("r", log, true);
    // Registered with the shared dispatcher, which outlives this test; the recorder leaves it when
    // it is destroyed.
    dd.addTargetedDelegate(&r, 0, true);
    Director::getInstance()->pause();
    // Lets a frame pass in the paused state, so the touches arrive while the pause is in force.
    frame();
    dd.beginTouch(1, {});
    dd.endTouch(1, {});
    EXPECT_EQ(log, (Log{"r:began:1", "r:ended:1"}));
}

TEST_F(TouchDispatcherTest, DispatchEventsOffDropsTouches) {
    Recorder r("r", log, true);
    d.addTargetedDelegate(&r, 0, true);
    // With dispatch off, even a handler that would claim and swallow the touch is not asked.
    d.setDispatchEvents(false);
    d.beginTouch(1, {});
    EXPECT_TRUE(log.empty());
}

} // namespace
} // namespace zx
