// The settings store under failing file calls: every call a flush makes
// (open, write, fsync, close, rename) failing once or from then on, with an
// I/O error or a full disk.
#include "engine/platform/UserDefault.h"

#include <cerrno>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "tests/engine/platform/TempDir.h"
#include "tests/support/FaultyFileOps.h"

namespace zx {
namespace {

using Op = test::FaultyFileOps::Op;
using Entries = std::map<std::string, std::string>;

// One save of the game: every entry says which one it belongs to.
Entries Generation(int n) {
    const std::string tag = std::to_string(n);
    return {{"Energy", "energy " + tag},
            {"Money", "coins " + tag},
            {"Stage", std::string(4000, static_cast<char>('a' + n)) + tag}};
}

void Put(UserDefault& store, const Entries& entries) {
    for (const auto& [key, value] : entries)
        store.setStringForKey(key, value);
}

Entries Read(const UserDefault& store) {
    Entries out;
    for (const std::string& key : store.keys())
        out[key] = store.getStringForKey(key);
    return out;
}

TEST(UserDefaultFaults, AFailedFlushLosesNothingAndTheNextOneWritesEverything) {
    struct OpCase {
        Op op;
        const char* name;
    };
    const OpCase ops[] = {{Op::Open, "open"},
                          {Op::Write, "write"},
                          {Op::Fsync, "fsync"},
                          {Op::Close, "close"},
                          {Op::Rename, "rename"}};
    int cases = 0;
    for (const OpCase& op : ops)
        for (int nth = 1; nth <= 3; ++nth)
            for (bool fromThenOn : {false, true})
                for (int error : {EIO, ENOSPC}) {
                    SCOPED_TRACE(std::string(op.name) + " call " + std::to_string(nth) +
                                 (fromThenOn ? " from then on, " : " once, ") +
                                 (error == EIO ? "EIO" : "ENOSPC"));
                    ++cases;
                    test::TempDir dir;
                    std::vector<std::string> errors;
                    Log::setSink([&errors](LogLevel level, std::string_view line) {
                        if (level == LogLevel::Error)
                            errors.emplace_back(line);
                    });
                    UserDefault store(dir.path());
                    Put(store, Generation(1));
                    ASSERT_TRUE(store.flush());
                    Put(store, Generation(2));
                    ASSERT_TRUE(store.flush());

                    Put(store, Generation(3));
                    bool flushed;
                    {
                        test::FaultyFileOps faults;
                        faults.arm(op.op, nth, fromThenOn, error);
                        flushed = store.flush();
                        if (fromThenOn && !flushed) {
                            EXPECT_FALSE(store.flush()); // still failing: still kept
                        }
                    }
                    Log::setSink(nullptr);
                    // Either the new save or the previous one, whole; a failure is
                    // said in the log.
                    const Entries onDisk = Read(UserDefault(dir.path()));
                    EXPECT_EQ(onDisk, flushed ? Generation(3) : Generation(2));
                    EXPECT_EQ(!flushed, !errors.empty());
                    EXPECT_FALSE(dir.exists(std::string(UserDefault::kFileName) + ".tmp"));
                    EXPECT_EQ(Read(store), Generation(3)); // the game plays on with it

                    ASSERT_TRUE(store.flush());
                    EXPECT_EQ(Read(UserDefault(dir.path())), Generation(3));
                }
    EXPECT_EQ(cases, 60);
}

} // namespace
} // namespace zx
