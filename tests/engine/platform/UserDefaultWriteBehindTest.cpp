// The settings store writing behind: the durable write handed to the writer
// thread, waited for by every later flush and by the store's end, logged on
// the caller's thread when it fails and written again then.
#include "engine/platform/UserDefault.h"

#include <cerrno>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "tests/engine/platform/TempDir.h"
#include "tests/support/FaultyFileOps.h"

namespace zx {
namespace {

// Save number n of the game: its coins, and a long record.
void Save(UserDefault& store, int n) {
    store.setStringForKey("Money", "coins " + std::to_string(n));
    store.setStringForKey("Stage", std::string(3000, 'a') + std::to_string(n));
}

// The save the store file in folder holds, or -1 when its entries belong to
// different saves.
int SaveOnDisk(const std::string& folder) {
    const UserDefault disk(folder);
    for (int n = 0; n < 10; ++n)
        if (disk.getStringForKey("Money") == "coins " + std::to_string(n))
            return disk.getStringForKey("Stage") == std::string(3000, 'a') + std::to_string(n) ? n
                                                                                               : -1;
    return -1;
}

std::string Bytes(const std::string& path) {
    std::string content;
    FileUtils::readFile(path, content);
    return content;
}

// A disk whose syncs hold until they are let go: the write is in flight for
// as long as the test wants.
class SlowDisk final : public FileOps {
public:
    SlowDisk() { FileOps::install(this); }
    ~SlowDisk() override {
        letGo();
        FileOps::install(nullptr);
    }
    SlowDisk(const SlowDisk&) = delete;
    SlowDisk& operator=(const SlowDisk&) = delete;

    int fsync(int fd) override {
        std::unique_lock lock(mutex_);
        ++syncing_;
        changed_.notify_all();
        changed_.wait(lock, [this] { return free_; });
        return FileOps::fsync(fd);
    }
    void waitUntilSyncing() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return syncing_ > 0; });
    }
    void letGo() {
        const std::lock_guard lock(mutex_);
        free_ = true;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int syncing_ = 0;
    bool free_ = false;
};

TEST(UserDefaultWriteBehind, TheCallerGoesOnWhileTheDiskIsSlowAndTheOldFileStaysWhole) {
    test::TempDir dir;
    const std::string main = dir / UserDefault::kFileName;
    UserDefault store(dir.path());
    Save(store, 1);
    ASSERT_TRUE(store.flush());
    const std::string before = Bytes(main);
    {
        SlowDisk disk;
        Save(store, 2);
        store.flushInBackground(); // returns with the write held in its sync
        disk.waitUntilSyncing();
        // The caller plays on with its entries; the disk still holds the
        // previous save, whole.
        Save(store, 3);
        EXPECT_EQ(store.getStringForKey("Money"), "coins 3");
        EXPECT_EQ(Bytes(main), before);
        disk.letGo();
        EXPECT_TRUE(store.waitForWrite());
    }
    // What was taken for the write is on disk, the previous save is the
    // backup, and the later change waits for the next flush.
    EXPECT_EQ(SaveOnDisk(dir.path()), 2);
    EXPECT_EQ(Bytes(main + ".bak"), before);
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(SaveOnDisk(dir.path()), 3);
}

// Whatever waits for the write, it lands before anything written after it,
// and a second write behind rotates the first into the backup.
TEST(UserDefaultWriteBehind, WritesLandInTheOrderTheyWereAskedFor) {
    struct Case {
        const char* name;
        std::function<void(std::unique_ptr<UserDefault>&)> wait;
    };
    const Case cases[] = {
        {"a flush with nothing new", [](auto& store) { EXPECT_TRUE(store->flush()); }},
        {"a wait", [](auto& store) { EXPECT_TRUE(store->waitForWrite()); }},
        {"the store's end", [](auto& store) { store.reset(); }},
        {"a second write behind, then the end",
         [](auto& store) {
             store->flushInBackground(); // nothing new: nothing to write
             store.reset();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        auto store = std::make_unique<UserDefault>(dir.path());
        Save(*store, 1);
        ASSERT_TRUE(store->flush());
        Save(*store, 2);
        store->flushInBackground();
        Save(*store, 3);
        store->flushInBackground();
        c.wait(store);
        EXPECT_EQ(SaveOnDisk(dir.path()), 3);
        EXPECT_NE(Bytes(dir / "UserDefault.store.bak").find("coins 2"), std::string::npos);
        EXPECT_FALSE(dir.exists(std::string(UserDefault::kFileName) + ".tmp"));
    }
}

// A write behind that fails costs nothing: the disk keeps the previous save,
// the failure is logged on the caller's thread by what waits for it, and the
// next flush writes everything.
TEST(UserDefaultWriteBehind, AFailedWriteIsLoggedByTheWaiterAndWrittenAgain) {
    struct Case {
        const char* name;
        bool waitFirst;
    };
    for (const Case& c : {Case{"waited for, then flushed", true}, Case{"flushed", false}}) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        std::vector<std::string> errors;
        std::vector<std::thread::id> loggedOn;
        Log::setSink([&](LogLevel level, std::string_view line) {
            loggedOn.push_back(std::this_thread::get_id());
            if (level == LogLevel::Error)
                errors.emplace_back(line);
        });
        UserDefault store(dir.path());
        Save(store, 1);
        ASSERT_TRUE(store.flush());
        Save(store, 2);
        {
            test::FaultyFileOps faults;
            faults.arm(test::FaultyFileOps::Op::Fsync, 1, false, EIO);
            store.flushInBackground();
            if (c.waitFirst) {
                EXPECT_FALSE(store.waitForWrite());
                EXPECT_EQ(SaveOnDisk(dir.path()), 1);
            }
            // The fault was for one sync: this flush's own write goes through.
            ASSERT_TRUE(store.flush());
        }
        Log::setSink(nullptr);
        EXPECT_EQ(SaveOnDisk(dir.path()), 2);
        EXPECT_EQ(errors.size(), 1u);
        for (const std::thread::id& id : loggedOn)
            EXPECT_EQ(id, std::this_thread::get_id());
    }
}

} // namespace
} // namespace zx
