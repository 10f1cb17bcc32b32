/*
 * Exercises the value classes directly: how Number converts, how Dictionary orders, replaces and
 * finds its entries, and how Array handles positions and identity. Ownership is checked with a
 * probe that counts destructions. Objects made by the create functions belong to the autorelease
 * pool, which the fixture drains after each test, so raw pointers stay usable within a test unless
 * it drains the pool itself.
 */
#include "engine/base/Value.h"

#include <climits>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"

namespace zx {
namespace {

// Reports its destruction through the caller's int, which has to live longer than the object.
struct Probe : Ref {
    explicit Probe(int* deaths) : deaths_(deaths) {}
    ~Probe() override { ++*deaths_; }
    int* deaths_;
};

class ValueTest : public ::testing::Test {
protected:
    void TearDown() override { AutoreleasePool::instance().drain(); }
};

TEST_F(ValueTest, NumberFromADoubleTruncatesTowardZeroAndSaturates) {
    const double inf = std::numeric_limits<double>::infinity();
    // 2147483647.9 and -2147483648.5 lie just outside int but truncate to its limits, so they
    // probe the boundary itself; 1e12 and the infinities saturate from far beyond it. NaN has no
    // nearest integer and is given as 0.
    const struct {
        double in;
        int out;
    } cases[] = {
        {85.714, 85},
        {-85.714, -85},
        {-0.0, 0},
        {0.999, 0},
        {-0.999, 0},
        {1e12, INT_MAX},
        {-1e12, INT_MIN},
        {2147483647.9, INT_MAX},
        {-2147483648.5, INT_MIN},
        {inf, INT_MAX},
        {-inf, INT_MIN},
        {std::nan(""), 0},
    };
    for (const auto& c : cases) {
        Number* n = Number::createWithDouble(c.in);
        EXPECT_EQ(n->intValue(), c.out) << c.in;
        // NaN is unequal even to itself, so EXPECT_EQ on it would fail although the value was
        // kept.
        if (!std::isnan(c.in)) {
            EXPECT_EQ(n->doubleValue(), c.in);
        }
    }
    EXPECT_EQ(Number::createWithInt(INT_MIN)->doubleValue(), static_cast<double>(INT_MIN));
    // The two halves are stored as given; neither is derived from the other.
    Number* both = Number::create(7, 7.5);
    EXPECT_EQ(both->intValue(), 7);
    EXPECT_EQ(both->doubleValue(), 7.5);
}

TEST_F(ValueTest, DictionaryKeepsFirstInsertionOrderAndReplacesInPlace) {
    Dictionary* d = Dictionary::create();
    d->setObject(Number::createWithInt(1), "b");
    d->setObject(Number::createWithInt(2), "a");
    d->setObject(Number::createWithInt(3), "c");
    d->setObject(String::create("x"), "a"); // replaced, keeps its place
    EXPECT_EQ(d->allKeys(), (std::vector<std::string>{"b", "a", "c"}));
    ASSERT_NE(d->objectForKey<String>("a"), nullptr);
    EXPECT_EQ(d->objectForKey<String>("a")->getString(), "x");
    EXPECT_EQ(d->objectForKey<Number>("a"), nullptr); // wrong kind
    EXPECT_NE(d->objectForKey("a"), nullptr);

    // Removing the first entry moves "a" and "c" forward, so a lookup that remembers positions has
    // to be updated. Reading "c" below would show a stale one. Setting "b" again counts as a new
    // insertion and puts it at the end.
    d->removeObjectForKey("b");
    d->setObject(Bool::create(true), "b"); // comes back last
    EXPECT_EQ(d->allKeys(), (std::vector<std::string>{"a", "c", "b"}));
    EXPECT_EQ(d->objectForKey<Number>("c")->intValue(), 3); // index still right
    EXPECT_EQ(d->count(), 3u);

    std::vector<std::string> walked;
    for (const Dictionary::Entry& e : *d)
        walked.push_back(e.key);
    EXPECT_EQ(walked, d->allKeys());
}

TEST_F(ValueTest, DictionaryLookupIsCaseSensitiveAndMissingIsNull) {
    Dictionary* d = Dictionary::create();
    d->setObject(Number::createWithInt(1), "nCoin");
    EXPECT_EQ(d->objectForKey("ncoin"), nullptr);
    EXPECT_EQ(d->objectForKey("missing"), nullptr);
    d->removeObjectForKey("missing"); // harmless
    EXPECT_EQ(d->count(), 1u);
}

// Null is never stored, so a null from objectForKey without a type means the key is absent.
TEST_F(ValueTest, SettingNullRemovesTheKey) {
    Dictionary* d = Dictionary::create();
    d->setObject(Array::create(), "arList");
    d->setObject(nullptr, "arList");
    EXPECT_EQ(d->objectForKey("arList"), nullptr);
    EXPECT_EQ(d->count(), 0u);
}

TEST_F(ValueTest, ContainersOwnWhatTheyHoldAndReleaseItOnRemoval) {
    int deaths = 0;
    // The containers are held by RefPtr because the drain below would otherwise destroy them along
    // with the pool's counts.
    RefPtr<Array> array = Array::create();
    RefPtr<Dictionary> dict = Dictionary::create();
    array->addObject(makeAutoreleased<Probe>(&deaths));
    dict->setObject(makeAutoreleased<Probe>(&deaths), "k");
    dict->setObject(makeAutoreleased<Probe>(&deaths), "j");
    AutoreleasePool::instance().drain();
    EXPECT_EQ(deaths, 0);
    // From here each removal is the last release of one probe: the array's goes first, then "k" is
    // replaced, then "j" goes with the clearing.
    array->removeObjectAtIndex(0);
    EXPECT_EQ(deaths, 1);
    dict->setObject(Bool::create(false), "k"); // the replaced value is released
    EXPECT_EQ(deaths, 2);
    dict->removeAllObjects();
    EXPECT_EQ(deaths, 3);
}

TEST_F(ValueTest, ArrayInsertsRemovesAndFindsByIdentity) {
    Array* a = Array::create();
    Ref* one = String::create("1");
    Ref* two = String::create("2");
    Ref* three = String::create("3");
    a->addObject(one);
    a->addObject(three);
    // The list grows from 1, 3 to 1, 2, 3 and then to 1, 2, 3, 2. An index equal to the count
    // appends, and a larger one changes nothing.
    a->insertObject(two, 1);
    a->insertObject(two, 3); // at the end: allowed
    a->insertObject(one, 9); // past the end: refused
    a->addObject(nullptr);   // refused
    ASSERT_EQ(a->count(), 4u);
    EXPECT_EQ(a->objectAt(1), two);
    EXPECT_EQ(a->objectAt(4), nullptr);
    EXPECT_EQ(a->lastObject(), two);
    EXPECT_EQ(a->indexOf(two), 1u);
    EXPECT_EQ(a->indexOf(String::create("2")), Array::npos); // equal text, other object

    // Leaves 1, 3, 2, so the same object is now found at index 2.
    a->removeObject(two); // first occurrence only
    EXPECT_EQ(a->indexOf(two), 2u);
    a->removeObjectAtIndex(7); // harmless
    std::vector<std::string> texts;
    for (Ref* r : *a)
        texts.push_back(static_cast<String*>(r)->getString());
    EXPECT_EQ(texts, (std::vector<std::string>{"1", "3", "2"}));
    // A typed lookup gives null when the element is of another kind, just as the dictionary's
    // does.
    EXPECT_EQ(a->objectAt<Number>(0), nullptr);
    a->removeAllObjects();
    EXPECT_TRUE(a->empty());
    EXPECT_EQ(a->lastObject(), nullptr);
}

} // namespace
} // namespace zx
