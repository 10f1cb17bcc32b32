/*
 * Runs the FileUtils singleton against real files in a temporary folder: finding a name through
 * the search folders, reading whole files, and choosing the resource and writable folders. The
 * fixture builds a fresh singleton for each test and points it at that folder, with "hd" searched
 * before "data". Log lines are collected in logged_, so a test can tell a quiet success from a
 * reported failure.
 */
#include "engine/platform/FileUtils.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "tests/engine/platform/ScopedEnv.h"
#include "tests/engine/platform/TempDir.h"

namespace zx {
namespace {

using test::ScopedEnv;

class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Drops any instance left from before, so its root, search folders and writable path
        // cannot leak into this test.
        FileUtils::destroyInstance();
        files_ = FileUtils::getInstance();
        files_->setResourceRoot(res_.path());
        files_->setSearchPaths({"hd", "data"});
        Log::setSink([this](LogLevel, std::string_view line) { logged_.emplace_back(line); });
    }
    void TearDown() override {
        // The sink captures this, so it has to go before the fixture and its logged_ are
        // destroyed.
        Log::setSink(nullptr);
        FileUtils::destroyInstance();
    }
    test::TempDir res_;
    FileUtils* files_ = nullptr;
    std::vector<std::string> logged_;
};

TEST_F(FileUtilsTest, SearchFoldersAreTriedInOrderThenTheRoot) {
    res_.write("hd/both.png", "hd");
    res_.write("data/both.png", "data");
    res_.write("both.png", "root");
    res_.write("data/level.xml", "level");
    res_.write("data/particles/rain.plist", "plist");
    res_.write("only_root.txt", "root");
    const struct {
        const char* name;
        const char* found; // relative to the root, or "" for nothing
    } cases[] = {
        {"both.png", "hd/both.png"},
        {"level.xml", "data/level.xml"},
        {"data/level.xml", "data/level.xml"}, // the root is searched too
        {"particles/rain.plist", "data/particles/rain.plist"},
        {"only_root.txt", "only_root.txt"},
        {"missing.png", ""},
        {"hd", ""}, // a folder is not a file
        {"", ""},
    };
    for (const auto& c : cases) {
        const std::string expected = *c.found ? res_ / c.found : "";
        EXPECT_EQ(files_->fullPathForFilename(c.name), expected) << c.name;
        EXPECT_EQ(files_->isFileExist(c.name), *c.found != '\0') << c.name;
    }
    EXPECT_EQ(files_->getStringFromFile("both.png"), "hd");
}

TEST_F(FileUtilsTest, AbsolutePathsPassThroughOnlyWhenTheFileExists) {
    const std::string outside = res_.write("elsewhere/abs.txt", "abs");
    EXPECT_EQ(files_->fullPathForFilename(outside), outside);
    EXPECT_EQ(files_->fullPathForFilename(res_ / "elsewhere/none.txt"), "");
}

TEST_F(FileUtilsTest, ReadsWholeFilesBinarySafe) {
    std::string blob(200000, '\0');
    // Since 7 shares no factor with 256, the pattern runs through all 256 byte values, zero and
    // line ends included, so a read that stops at a zero or translates line ends would show.
    for (std::size_t i = 0; i < blob.size(); ++i)
        blob[i] = static_cast<char>(i * 7);
    res_.write("data/blob.bin", blob);
    res_.write("data/empty.txt", "");
    EXPECT_EQ(files_->getStringFromFile("blob.bin"), blob);
    const std::vector<unsigned char> data = files_->getDataFromFile("blob.bin");
    EXPECT_EQ(std::string(data.begin(), data.end()), blob);
    EXPECT_EQ(files_->getStringFromFile("empty.txt"), "");
    // An empty file is a successful read: unlike a missing one, it leaves no log line.
    EXPECT_TRUE(logged_.empty());
}

TEST_F(FileUtilsTest, AMissingFileReadsEmptyWithALogLine) {
    EXPECT_EQ(files_->getStringFromFile("nothing.txt"), "");
    EXPECT_TRUE(files_->getDataFromFile("nothing.txt").empty());
    ASSERT_EQ(logged_.size(), 2u);
    EXPECT_NE(logged_[0].find("nothing.txt"), std::string::npos);
}

// The settings store tells a missing file (a first launch) from one that
// cannot be read (kept aside, never overwritten), so the three outcomes differ.
TEST_F(FileUtilsTest, ReadingByPathTellsMissingFromUnreadable) {
    // The explicit length keeps the zero byte and the "b"; without it the string would end after
    // "a".
    const std::string file = res_.write("data/a.txt", std::string("a\0b", 3));
    // Larger than a block read at a time, every byte different from its neighbours.
    std::string large(300'001, '\0');
    // The i / 256 term shifts the pattern from one 256-byte stretch to the next: byte 0 is 0,
    // while byte 256 is 1793 modulo 256, which is 1.
    for (std::size_t i = 0; i < large.size(); ++i)
        large[i] = static_cast<char>(i * 7 + i / 256);
    const std::string big = res_.write("data/big.bin", large);
    std::filesystem::create_directories(res_ / "folder");
    struct Case {
        std::string path;
        FileUtils::ReadResult result;
        std::string content;
        int error;
    };
    const Case cases[] = {
        {file, FileUtils::ReadResult::Read, std::string("a\0b", 3), 0},
        {big, FileUtils::ReadResult::Read, large, 0},
        {res_ / "none.txt", FileUtils::ReadResult::Missing, "", ENOENT},
        {res_ / "folder", FileUtils::ReadResult::Failed, "", EISDIR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // The old text must be replaced on every outcome, so a missing or unreadable file has to
        // leave out empty.
        std::string out = "left over";
        // Successful calls need not reset errno, so a value from an earlier case could otherwise
        // pass for this one's.
        errno = 0;
        EXPECT_EQ(FileUtils::readFile(c.path, out), c.result);
        EXPECT_EQ(out, c.content);
        // After a successful read errno has no defined meaning, so it is compared just for the
        // failing cases.
        if (c.error) {
            EXPECT_EQ(errno, c.error);
        }
    }
}

TEST_F(FileUtilsTest, TheResourceRootDefaultsToTheEnvironment) {
    ScopedEnv env("ZX_RESOURCES", "/some/where/res");
    // SetUp gave the old instance an explicit root; the next getInstance() builds a new one, which
    // sees the variable. The pointer in files_ must not be used after this.
    FileUtils::destroyInstance();
    EXPECT_EQ(FileUtils::getInstance()->getResourceRoot(), "/some/where/res");
}

TEST_F(FileUtilsTest, WithoutTheEnvironmentTheRootIsBesideTheProgram) {
    ScopedEnv env("ZX_RESOURCES", nullptr);
    FileUtils::destroyInstance();
    // On Linux this link names the running program. A program at /build/bin/tests gives
    // /build/res: two steps up, then "res".
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe");
    EXPECT_EQ(FileUtils::getInstance()->getResourceRoot(),
              (exe.parent_path().parent_path() / "res").string());
}

TEST_F(FileUtilsTest, TheWritableFolderIsCreatedOnDemandWithATrailingSlash) {
    files_->setWritablePath(res_ / "save/deeper");
    // Setting the path creates nothing; the folder appears when getWritablePath() is called.
    EXPECT_FALSE(res_.exists("save"));
    EXPECT_EQ(files_->getWritablePath(), res_ / "save/deeper/");
    EXPECT_TRUE(std::filesystem::is_directory(res_ / "save/deeper"));
    // A slash that is already there is not doubled.
    files_->setWritablePath(res_ / "other/");
    EXPECT_EQ(files_->getWritablePath(), res_ / "other/");
}

TEST_F(FileUtilsTest, TheWritableFolderDefaultsToTheXdgDataFolderThenHome) {
    {
        // setenv copies the text, so the temporary string need only live until the constructor
        // returns.
        ScopedEnv xdg("XDG_DATA_HOME", (res_ / "xdg").c_str());
        EXPECT_EQ(files_->getWritablePath(), res_ / "xdg/zumbrelix/");
        EXPECT_TRUE(res_.exists("xdg/zumbrelix"));
    }
    // A relative XDG_DATA_HOME is passed over in favour of HOME. The same instance gave the other
    // folder a moment ago, so the default is not remembered between calls.
    ScopedEnv xdg("XDG_DATA_HOME", "relative/is/ignored");
    ScopedEnv home("HOME", (res_ / "home").c_str());
    EXPECT_EQ(files_->getWritablePath(), res_ / "home/.local/share/zumbrelix/");
}

TEST_F(FileUtilsTest, AWritableFolderThatCannotBeMadeIsLogged) {
    // A regular file stands where the parent folder would be, so creating "file/sub" has to fail;
    // the path is returned all the same.
    res_.write("file", "x");
    files_->setWritablePath(res_ / "file/sub");
    EXPECT_EQ(files_->getWritablePath(), res_ / "file/sub/");
    EXPECT_EQ(logged_.size(), 1u);
}

} // namespace
} // namespace zx
