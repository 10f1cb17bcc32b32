/*
 * Exercises the UserDefault key-value store on real files in a temporary folder. The usual course
 * is to set values and flush them through one store, then open a second store on the same folder
 * to see what reached the disk. A flush with changes writes the main file and keeps the previous
 * good one as the backup; opening tries the main file, then the backup, and otherwise starts
 * empty, which loadedFrom() reports. Several tests plant damaged files by hand to check that
 * choice and that damaged data is kept under another name.
 */
#include "engine/platform/UserDefault.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "tests/engine/platform/TempDir.h"

namespace zx {
namespace {

const std::string kMain = UserDefault::kFileName;
// Built from kMain, so it must stay below it: globals in one source file are initialised in the
// order they are written.
const std::string kBak = kMain + ".bak";
const std::string kTmp = kMain + ".tmp";

// Each test gets its own folder and log list. Most tests build their stores directly on dir_ and
// leave the singleton alone.
class UserDefaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setSink([this](LogLevel, std::string_view line) { logged_.emplace_back(line); });
    }
    void TearDown() override {
        // The sink writes to logged_, so it is removed before the fixture dies. Both singletons
        // are dropped as well, so the folder chosen by one test does not reach the next.
        Log::setSink(nullptr);
        UserDefault::resetInstance();
        FileUtils::destroyInstance();
    }
    // Two flushes: the main file holds "Money" = "2", the backup "1".
    void storeTwoGenerations() {
        // The first flush creates the main file with "1" and no backup. The second moves that file
        // to the backup and writes "2". A failed ASSERT leaves just this helper; the calling test
        // carries on.
        UserDefault store(dir_.path());
        store.setStringForKey("Energy", "e");
        store.setStringForKey("Money", "1");
        ASSERT_TRUE(store.flush());
        store.setStringForKey("Money", "2");
        ASSERT_TRUE(store.flush());
    }
    std::vector<std::string> filesInDir() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir_.path()))
            names.push_back(e.path().filename().string());
        // Directory iteration has no defined order, so the names are sorted to be comparable with
        // a fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }
    test::TempDir dir_;
    std::vector<std::string> logged_;
};

TEST_F(UserDefaultTest, MissingKeysReadAsTheDefault) {
    UserDefault store(dir_.path());
    EXPECT_EQ(store.loadedFrom(), UserDefault::Source::Empty);
    EXPECT_EQ(store.getStringForKey("Money", "NODATA"), "NODATA");
    EXPECT_EQ(store.getStringForKey("Money"), "");
    EXPECT_EQ(store.getIntegerForKey("n", -1), -1);
    EXPECT_TRUE(store.getBoolForKey("b", true));
    EXPECT_EQ(store.getDoubleForKey("d", 2.5), 2.5);
    // The getters were given defaults for missing keys, and neither they nor the constructor may
    // create a file.
    EXPECT_TRUE(filesInDir().empty()); // opening writes nothing
}

TEST_F(UserDefaultTest, FlushedValuesSurviveAReopen) {
    {
        UserDefault store(dir_.path());
        store.setStringForKey("Money", "{\"nCoin\": 12}");
        // The smallest int is written as a subtraction because 2147483648 on its own does not fit
        // an int.
        store.setIntegerForKey("int", -2147483647 - 1);
        store.setBoolForKey("bool", true);
        // This quotient has no short decimal form, so the exact comparison after reopening fails
        // if the store writes too few digits.
        store.setDoubleForKey("double", 600.0 / 7);
        ASSERT_TRUE(store.flush());
    }
    UserDefault store(dir_.path());
    EXPECT_EQ(store.loadedFrom(), UserDefault::Source::Main);
    EXPECT_EQ(store.getStringForKey("Money"), "{\"nCoin\": 12}");
    EXPECT_EQ(store.getIntegerForKey("int"), -2147483647 - 1);
    EXPECT_TRUE(store.getBoolForKey("bool"));
    EXPECT_EQ(store.getDoubleForKey("double"), 600.0 / 7);
    // A first flush has no earlier file to keep, so there is no backup either.
    EXPECT_EQ(filesInDir(), std::vector<std::string>{kMain}); // no temp file
}

TEST_F(UserDefaultTest, AwkwardTextsRoundTripExactly) {
    std::string allBytes;
    // Starts at 1 because the zero byte has a case of its own, "nul".
    for (int c = 1; c < 256; ++c)
        allBytes += static_cast<char>(c);
    std::string big(1 << 20, 'x');
    // Places a special character every 997 bytes. As 997 leaves 1 when divided by 4, the choice
    // rotates: newline at 0, tab at 997, backslash at 1994, carriage return at 2991.
    for (std::size_t i = 0; i < big.size(); i += 997)
        big[i] = "\n\t\\\r"[i % 4];
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"newlines", "line one\nline two\n"},
        {"tabs", "a\tb\t"},
        {"backslashes", "\\n is not a newline \\\\ \\x41"},
        {"korean", "좀비 디펜스 저장"},
        {"carriage", "\r\n"},
        {"nul", std::string("a\0b", 3)},
        {"every byte", allBytes},
        {"empty", ""},
        {"END 1 00000000", "looks like a closing line"},
        {"key\twith\ttabs\nand newline", "v"},
        {"", "empty key"},
        {"1 MB", big},
    };
    {
        UserDefault store(dir_.path());
        for (const auto& [key, value] : cases)
            store.setStringForKey(key, value);
        ASSERT_TRUE(store.flush());
    }
    UserDefault store(dir_.path());
    ASSERT_EQ(store.loadedFrom(), UserDefault::Source::Main);
    // Equal counts show that no awkward key was split into two entries or merged with another.
    EXPECT_EQ(store.count(), cases.size());
    for (const auto& [key, value] : cases) {
        EXPECT_TRUE(store.hasKey(key)) << key;
        // The default "?" tells a lost entry from one stored as empty. Comparing inside
        // EXPECT_TRUE keeps a failure from printing the megabyte value.
        EXPECT_TRUE(store.getStringForKey(key, "?") == value) << key;
    }
}

TEST_F(UserDefaultTest, TheFileFollowsTheDocumentedFormat) {
    UserDefault store(dir_.path());
    // Set in the order b, a but expected as a, b: entries are written sorted by key. The line
    // break in the value becomes a backslash and an n, so an entry stays on one line, and the
    // closing line gives the count, 2, before the checksum.
    store.setStringForKey("b", "two\nlines");
    store.setStringForKey("a", "1");
    ASSERT_TRUE(store.flush());
    // The checksum is what zlib.crc32 gives for everything before the END line.
    EXPECT_EQ(dir_.read(kMain), "ZXSTORE 1\n"
                                "a\t1\n"
                                "b\ttwo\\nlines\n"
                                "END 2 6e9b950b\n");
}

TEST_F(UserDefaultTest, EachFlushKeepsThePreviousFileAsTheBackup) {
    storeTwoGenerations();
    EXPECT_EQ(filesInDir(), (std::vector<std::string>{kMain, kBak}));
    // Moves the backup over the main file, so that a plain open reads it as the main file and
    // shows it is complete by itself.
    std::filesystem::rename(dir_ / kBak, dir_ / "old");
    std::filesystem::rename(dir_ / "old", dir_ / kMain); // put the backup in place
    UserDefault store(dir_.path());
    EXPECT_EQ(store.getStringForKey("Money"), "1");
}

TEST_F(UserDefaultTest, ADamagedMainFileFallsBackToTheBackup) {
    storeTwoGenerations();
    // The good text is cut or altered below; the backup with "Money" = "1" stays intact, so a
    // result of "2" would mean that damaged content was accepted.
    const std::string good = dir_.read(kMain);
    const struct {
        const char* what;
        std::string content;
    } cases[] = {
        {"truncated in the middle", good.substr(0, good.size() / 2)},
        {"truncated by one byte", good.substr(0, good.size() - 1)},
        {"closing line lost", good.substr(0, good.find("END"))},
        {"empty", ""},
        {"garbage", "\x7f"
                    "ELF\x01\x02 garbage \xff\xfe"},
        {"a byte changed",
         [&] {
             std::string s = good;
             // "Money" and the tab take six characters, so offset 6 is the digit. The length and
             // layout stay valid and the checksum alone gives the change away.
             s[s.find("Money\t2") + 6] = '3';
             return s;
         }()},
        {"bytes after the end", good + "x"},
        // Well-formed checksums over bodies that still break the format:
        {"an entry line without a tab", "ZXSTORE 1\nab\nEND 1 5d35f1cb\n"},
        {"another version", "ZXSTORE 2\nEND 0 adfad38a\n"},
        {"a repeated key", "ZXSTORE 1\nMoney\t1\nMoney\t2\nEND 2 9da3442f\n"},
        {"a bad escape", "ZXSTORE 1\nMoney\t\\q\nEND 1 feb5aa79\n"},
        {"a wrong count", "ZXSTORE 1\nMoney\t1\nEND 2 795fc2ea\n"},
    };
    for (const auto& c : cases) {
        // Replaces just the main file. The backup can serve all the cases because no iteration
        // changes a value, and so none of the flushes writes.
        dir_.write(kMain, c.content);
        // Cleared so that the log line checked below comes from this open and not from an earlier
        // case.
        logged_.clear();
        UserDefault store(dir_.path());
        EXPECT_EQ(store.loadedFrom(), UserDefault::Source::Backup) << c.what;
        EXPECT_EQ(store.getStringForKey("Money"), "1") << c.what;
        EXPECT_EQ(store.getStringForKey("Energy"), "e") << c.what;
        EXPECT_FALSE(logged_.empty()) << c.what;
        // Reading changed nothing on disk, and an unchanged store writes nothing.
        EXPECT_TRUE(store.flush());
        EXPECT_EQ(dir_.read(kMain), c.content) << c.what;
    }
}

TEST_F(UserDefaultTest, AMissingMainFileFallsBackToTheBackup) {
    storeTwoGenerations();
    std::filesystem::remove(dir_ / kMain);
    UserDefault store(dir_.path());
    EXPECT_EQ(store.loadedFrom(), UserDefault::Source::Backup);
    // The value is one generation old: "2" went with the main file.
    EXPECT_EQ(store.getStringForKey("Money"), "1");
}

TEST_F(UserDefaultTest, WithBothFilesDamagedTheStoreStartsEmptyAndTouchesNothing) {
    // The entry is readable but the closing line is absent, so the file is refused whole and
    // "Money" is not salvaged from it.
    dir_.write(kMain, "ZXSTORE 1\nMoney\t5\n");
    dir_.write(kBak, "junk");
    UserDefault store(dir_.path());
    EXPECT_EQ(store.loadedFrom(), UserDefault::Source::Empty);
    EXPECT_EQ(store.count(), 0u);
    EXPECT_EQ(store.getStringForKey("Money", "NODATA"), "NODATA");
    // With nothing changed since the open, a flush succeeds without writing, so both damaged files
    // stay as they were.
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(dir_.read(kMain), "ZXSTORE 1\nMoney\t5\n");
    EXPECT_EQ(dir_.read(kBak), "junk");
}

TEST_F(UserDefaultTest, ADamagedBackupIsSetAsideBeforeAGoodFileIsRotatedOverIt) {
    dir_.write(kMain, "ZXSTORE 1\nMoney\t5\n");
    dir_.write(kBak, "ZXSTORE 1\nMoney\t4\n");
    // Each flush has a real change to write: the first launch stores "off" under both keys, the
    // second "on". A flush without a change would not rotate anything.
    for (const char* sound : {"off", "on"}) { // two launches, each flushing twice
        UserDefault store(dir_.path());
        store.setStringForKey("Sound", sound);
        ASSERT_TRUE(store.flush());
        store.setStringForKey("Money", sound);
        ASSERT_TRUE(store.flush());
    }
    // The two damaged files get separate names. The second launch opens good files, so it has
    // nothing to set aside and these copies still hold the first contents.
    EXPECT_EQ(dir_.read(kMain + ".damaged"), "ZXSTORE 1\nMoney\t5\n");
    EXPECT_EQ(dir_.read(kBak + ".damaged"), "ZXSTORE 1\nMoney\t4\n");
    UserDefault reopened(dir_.path());
    EXPECT_EQ(reopened.getStringForKey("Sound"), "on");
}

// The open did not need the backup (the main file was good), so only the
// first rotation finds out it is damaged; it is kept all the same.
TEST_F(UserDefaultTest, ADamagedBackupBehindAGoodMainFileIsSetAsideBeforeTheRotation) {
    storeTwoGenerations();
    dir_.write(kBak, "ZXSTORE 1\nMoney\t1\nEND 1 00000000\n");
    {
        UserDefault store(dir_.path());
        EXPECT_EQ(store.loadedFrom(), UserDefault::Source::Main);
        // This flush moves the damaged backup away, turns the main file with "2" into the backup
        // and writes "3". The next one makes "3" the backup and writes "4".
        store.setStringForKey("Money", "3");
        ASSERT_TRUE(store.flush());
        store.setStringForKey("Money", "4");
        ASSERT_TRUE(store.flush()); // later rotations are of our own files
    }
    EXPECT_EQ(dir_.read(kBak + ".damaged"), "ZXSTORE 1\nMoney\t1\nEND 1 00000000\n");
    // A second set-aside file would mean that the later rotation had treated the store's own
    // backup as damaged.
    EXPECT_FALSE(dir_.exists(kBak + ".damaged-1"));
    UserDefault reopened(dir_.path());
    EXPECT_EQ(reopened.getStringForKey("Money"), "4");
    // Without the main file the open falls back, which shows what the backup holds: "3", one flush
    // behind.
    std::filesystem::remove(dir_ / kMain);
    EXPECT_EQ(UserDefault(dir_.path()).getStringForKey("Money"), "3");
}

TEST_F(UserDefaultTest, AFlushAfterReadingTheBackupNeverRotatesTheDamagedFileIn) {
    storeTwoGenerations();
    dir_.write(kMain, "damaged");
    {
        UserDefault store(dir_.path());
        // The store was filled from the backup, so this changes "1" to "3" and keeps "Energy" for
        // the new main file.
        store.setStringForKey("Money", "3");
        ASSERT_TRUE(store.flush());
    }
    const std::string backup = dir_.read(kBak);
    // The backup must still be the good file with "1". Rotating in the usual way would have put
    // the damaged text over the last sound copy.
    EXPECT_NE(backup.find("Money\t1\n"), std::string::npos);
    UserDefault store(dir_.path());
    EXPECT_EQ(store.loadedFrom(), UserDefault::Source::Main);
    EXPECT_EQ(store.getStringForKey("Money"), "3");
    EXPECT_EQ(store.getStringForKey("Energy"), "e");
}

TEST_F(UserDefaultTest, AStoreThatCouldNotBeReadIsSetAsideBeforeTheFirstWrite) {
    // One digit changed: the checksum fails, though every entry is intact.
    // A first session has no backup yet, so only setting it aside keeps it.
    const std::string damaged = "ZXSTORE 1\nMoney\t900\nEND 1 00000000\n";
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // In the second round this overwrites the good file the first round left, so there is
        // again a damaged store to set aside while the name ".damaged" is already taken.
        dir_.write(kMain, damaged);
        // The first round's second flush left a backup. It has to go, or this open would load it
        // and not start empty. Removing a file that does not exist is no error here.
        std::filesystem::remove(dir_.path() + "/" + kBak);
        UserDefault store(dir_.path());
        EXPECT_EQ(store.loadedFrom(), UserDefault::Source::Empty);
        store.setStringForKey("Sound", "off");
        ASSERT_TRUE(store.flush());
        store.setStringForKey("Sound", "on");
        ASSERT_TRUE(store.flush()); // later flushes rotate as usual
    }
    // Each damaged file got a name of its own; none was overwritten.
    EXPECT_EQ(dir_.read(kMain + ".damaged"), damaged);
    EXPECT_EQ(dir_.read(kMain + ".damaged-1"), damaged);
    UserDefault reopened(dir_.path());
    EXPECT_EQ(reopened.loadedFrom(), UserDefault::Source::Main);
    EXPECT_EQ(reopened.getStringForKey("Sound"), "on");
}

TEST_F(UserDefaultTest, SettingTheSameValueIsNoChange) {
    storeTwoGenerations();
    const std::string backup = dir_.read(kBak);
    UserDefault store(dir_.path());
    // The stored value is already "2". If this counted as a change, the flush would rotate and the
    // backup would hold "2" in place of "1".
    store.setStringForKey("Money", "2");
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(dir_.read(kBak), backup); // no flush happened, no rotation
    // Removing an existing key is a change that the flush must write; removing an unknown key does
    // no harm.
    store.deleteValueForKey("Money");
    store.deleteValueForKey("never there");
    ASSERT_TRUE(store.flush());
    EXPECT_FALSE(UserDefault(dir_.path()).hasKey("Money"));
}

TEST_F(UserDefaultTest, ALeftoverTemporaryFileIsRemovedAndIgnored) {
    storeTwoGenerations();
    dir_.write(kTmp, "half written");
    UserDefault store(dir_.path());
    EXPECT_EQ(store.loadedFrom(), UserDefault::Source::Main);
    EXPECT_EQ(store.getStringForKey("Money"), "2");
    // No flush has run, so it is the open that removes the file.
    EXPECT_FALSE(dir_.exists(kTmp));
}

TEST_F(UserDefaultTest, AFailedFlushKeepsTheChangesAndRetries) {
    dir_.write("blocked", "a file where the folder should be");
    // The store's folder lies below a regular file, so it cannot be created and the flush has no
    // place to write.
    UserDefault store(dir_ / "blocked/store");
    store.setStringForKey("Money", "7");
    // Drops whatever opening the store may have logged, so the line expected next belongs to the
    // flush.
    logged_.clear();
    EXPECT_FALSE(store.flush());
    EXPECT_FALSE(logged_.empty());
    EXPECT_EQ(store.getStringForKey("Money"), "7");
    std::filesystem::remove(dir_ / "blocked");
    // No value is set again: the failed flush left the change pending, and this one creates the
    // folder and writes it.
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(UserDefault(dir_ / "blocked/store").getStringForKey("Money"), "7");
}

TEST_F(UserDefaultTest, NumbersThatDoNotParseReadAsTheDefault) {
    UserDefault store(dir_.path());
    // The whole text must be a number: "12abc" gives the default and not 12. The next value is
    // beyond the largest int, 2147483647, and also gives the default instead of being clamped.
    store.setStringForKey("n", "12abc");
    store.setStringForKey("big", "99999999999");
    store.setStringForKey("b", "yes");
    EXPECT_EQ(store.getIntegerForKey("n", -1), -1);
    EXPECT_EQ(store.getIntegerForKey("big", -1), -1);
    EXPECT_EQ(store.getDoubleForKey("n", 0.5), 0.5);
    EXPECT_FALSE(store.getBoolForKey("b", false));
}

TEST_F(UserDefaultTest, TheSingletonLivesInTheWritableFolder) {
    FileUtils::getInstance()->setWritablePath(dir_ / "data");
    // The instance takes its folder when it is created, so an existing one is dropped after the
    // writable path changes and before getInstance() is called.
    UserDefault::resetInstance();
    UserDefault* store = UserDefault::getInstance();
    EXPECT_EQ(store->getFilePath(), dir_ / "data/" + kMain);
    store->setStringForKey("k", "v");
    ASSERT_TRUE(store->flush());
    EXPECT_TRUE(dir_.exists("data/" + kMain));

    // An explicit folder overrides the writable one. The new instance starts from that folder's
    // files, so "k" from the previous store is not carried over.
    UserDefault::resetInstance(dir_ / "elsewhere");
    EXPECT_EQ(UserDefault::getInstance()->getFilePath(), dir_ / "elsewhere/" + kMain);
    EXPECT_FALSE(UserDefault::getInstance()->hasKey("k"));
}

} // namespace
} // namespace zx
