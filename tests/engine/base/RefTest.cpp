/*
 * Checks when reference-counted objects die, by letting a probe count its own destructions.
 * Objects come either from the autorelease pool, whose count lasts until drain(), or from new held
 * by a RefPtr. The pool is one shared instance, so a test that fills it also drains it before its
 * local counter goes out of scope.
 */
#include "engine/base/Ref.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"

namespace zx {
namespace {

// Adds to the caller's counter on destruction, so that int must outlive the object.
struct Probe : Ref {
    explicit Probe(int* deaths) : deaths_(deaths) {}
    ~Probe() override { ++*deaths_; }
    int* deaths_;
};

TEST(Ref, AutoreleasedObjectNobodyTookDiesWhenThePoolDrains) {
    int deaths = 0;
    makeAutoreleased<Probe>(&deaths);
    EXPECT_EQ(deaths, 0);
    AutoreleasePool::instance().drain();
    EXPECT_EQ(deaths, 1);
}

TEST(Ref, RefPtrKeepsAnAutoreleasedObjectPastTheDrain) {
    int deaths = 0;
    RefPtr<Probe> kept = makeAutoreleased<Probe>(&deaths);
    AutoreleasePool::instance().drain();
    EXPECT_EQ(deaths, 0);
    // The pool's count went with the drain, leaving the RefPtr's own.
    EXPECT_EQ(kept->referenceCount(), 1u);
    kept.reset();
    EXPECT_EQ(deaths, 1);
}

TEST(Ref, CopiesAndMovesCountOwners) {
    int deaths = 0;
    RefPtr<Probe> a = new Probe(&deaths);
    RefPtr<Probe> b = a;
    EXPECT_EQ(a->referenceCount(), 2u);
    // A move hands over b's share, so the count stays at 2 and b is left empty.
    RefPtr<Probe> c = std::move(b);
    EXPECT_FALSE(b);
    EXPECT_EQ(c->referenceCount(), 2u);
    a = nullptr;
    c = nullptr;
    EXPECT_EQ(deaths, 1);
}

// Lets the test choose what init() reports.
struct TwoStep : Probe {
    TwoStep(int* deaths, bool succeeds) : Probe(deaths), succeeds_(succeeds) {}
    bool init() { return succeeds_; }
    bool succeeds_;
};

TEST(Ref, CreateInitialisedGivesNullAndDestroysWhenInitFails) {
    int deaths = 0;
    // The failed object is destroyed inside the call; no drain is needed before the counter shows
    // it.
    EXPECT_EQ(createInitialised<TwoStep>(&deaths, false), nullptr);
    EXPECT_EQ(deaths, 1);

    TwoStep* made = createInitialised<TwoStep>(&deaths, true);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->referenceCount(), 1u); // the pool's count, until the drain
    AutoreleasePool::instance().drain();
    EXPECT_EQ(deaths, 2);
}

TEST(Ref, WorkWaitingForTheDrainRunsOnceWhatWasPooledIsReleased) {
    int deaths = 0;
    std::vector<std::string> order;
    AutoreleasePool& pool = AutoreleasePool::instance();
    // Runs at once only because earlier tests left the pool empty.
    pool.whenDrained([&] { order.push_back("at once: the pool was empty"); });
    makeAutoreleased<Probe>(&deaths);
    // Reads the counter when it runs, not when it is queued, so the text recorded tells whether
    // the release came first.
    pool.whenDrained([&] { order.push_back(deaths == 1 ? "after the release" : "too early"); });
    EXPECT_EQ(order.size(), 1u);
    pool.drain();
    EXPECT_EQ(order,
              (std::vector<std::string>{"at once: the pool was empty", "after the release"}));
    pool.drain();
    EXPECT_EQ(order.size(), 2u) << "once";
}

} // namespace
} // namespace zx
