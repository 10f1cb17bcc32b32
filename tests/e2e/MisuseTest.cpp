// The real program given what it cannot use: one clear line on the standard
// error and exit 2 for a bad command line or script, exit 1 for a data folder
// it cannot write, never a crash and never a half-started game.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/E2eFixture.h"

namespace zx::test {
namespace {

namespace fs = std::filesystem;

// Each case starts the real program once with its arguments and must end with exit code 2, a
// single line on the standard error holding the expected words, and nothing on the standard
// output. The two script cases share one data folder, which is looked at once after the loop.
TEST(MisuseTest, ABadCommandLineOrScriptSaysWhatIsWrongInOneLine) {
    TempFolder data("zx-e2e-data");
    const std::string badScript = data / "bad.txt";
    writeFile(badScript, "# fine so far\nat 1 tap 10 10\nat 2 tap 10\n");
    const std::string missingScript = data / "missing.txt";
    struct Case {
        std::vector<std::string> args;
        std::string says; // part of the line
    };
    // The last two --seed rows add --bot to get past the rule that the option belongs to the
    // autoplay player, so that the value itself is what gets refused.
    const std::vector<Case> cases = {
        {{"--frobnicate"}, "unknown option \"--frobnicate\""},
        {{"-x"}, "unknown option \"-x\""},
        {{"stray"}, "unexpected argument \"stray\""},
        {{"--seconds", "-1"}, "--seconds: \"-1\" is out of range"},
        {{"--seconds", "abc"}, "--seconds: \"abc\" is not a number"},
        {{"--seconds", "0"}, "--seconds: \"0\" is out of range"},
        {{"--seconds"}, "--seconds needs a value"},
        {{"--seconds", "5", "--seconds", "6"}, "--seconds is given more than once"},
        {{"--headless", "--headless"}, "--headless is given more than once"},
        {{"--summary=yes"}, "--summary takes no value"},
        {{"--fps", "0"}, "--fps: \"0\" is out of range (1 to 1000)"},
        {{"--fps", "100000"}, "--fps: \"100000\" is out of range (1 to 1000)"},
        {{"--fps", "29.97"}, "--fps: \"29.97\" is not a whole number"},
        {{"--scale", "0"}, "--scale: \"0\" is out of range (0.25 to 4)"},
        {{"--start-time", "-1"}, "--start-time: \"-1\" is out of range"},
        {{"--start-time", "4102444801"}, "--start-time: \"4102444801\" is out of range"},
        {{"--host", "android"}, "--host: \"android\" is not a host"},
        {{"--lang", "123"}, "--lang: \"123\" is not a language code"},
        {{"--data-dir="}, "--data-dir: needs a non-empty value"},
        {{"--seed", "3"}, "--seed is for the autoplay player (add --bot)"},
        {{"--run-log", "runs.csv"}, "--run-log is for the autoplay player (add --bot)"},
        {{"--frame-stats", "stats.csv"}, "--frame-stats is for headless runs (add --headless)"},
        {{"--bot", "--seed", "1.5"}, "--seed: \"1.5\" is not a whole number"},
        {{"--bot", "--seed", "-4"}, "--seed: \"-4\" is out of range"},
        {{"--headless", "--data-dir", data.path(), "--input", missingScript},
         "--input: cannot read \"" + missingScript + "\": No such file or directory"},
        {{"--headless", "--data-dir", data.path(), "--input", badScript},
         badScript + ":3: tap takes X Y"},
    };
    for (const Case& c : cases) {
        std::string given;
        for (const std::string& a : c.args)
            given += a + " ";
        const RunOutput run = runGame(c.args);
        EXPECT_EQ(run.exitCode, 2) << given << "\n" << run.err;
        const std::vector<std::string> lines = run.errLines();
        // A wrong count ends the test here, because the next check reads lines[0], which an empty
        // list does not have.
        ASSERT_EQ(lines.size(), 1u) << given << "\n" << run.err;
        EXPECT_NE(lines[0].find(c.says), std::string::npos) << given << "\n" << lines[0];
        EXPECT_EQ(run.out, "") << given;
    }
    // Nothing ran: the data folder was never touched.
    EXPECT_FALSE(fs::exists(data / "UserDefault.store"));
    EXPECT_FALSE(fs::exists(data / "host"));
}

TEST(MisuseTest, ADataFolderThatCannotBeWrittenStopsTheStart) {
    TempFolder outside("zx-e2e-data");
    const std::string file = outside / "a-file";
    writeFile(file, "not a folder");
    const std::string locked = outside / "locked";
    fs::create_directory(locked);
    // This replaces the folder's mode with read and search for everyone and write for no one. The
    // search right matters: paths below the folder can still be looked up, so what fails is the
    // writing or creating.
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read |
                                fs::perms::others_exec);
    fs::permissions(outside.path(), fs::perms::all); // the locked folder must be reachable
    struct Case {
        std::string folder;
        const char* says;
    };
    // A file and a locked folder are each tried directly and as the parent of a new folder. The
    // file fails as a folder, and then as a path component; the locked folder already exists, so
    // only writing to it fails, while "below" would have to be created inside it.
    const std::vector<Case> cases = {
        {file, "is not a folder"},
        {file + "/below", "cannot be created (Not a directory)"},
        {locked, "cannot be written (Permission denied)"},
        {locked + "/below", "cannot be created (Permission denied)"},
    };
    // Root writes anywhere: the program runs without that right, as a player
    // would.
    ChildSpec base;
    base.obeyFilePermissions = true;
    for (const Case& c : cases) {
        ChildSpec spec = base;
        spec.argv = {programPath(), "--headless", "--seconds", "1", "--data-dir", c.folder};
        const RunOutput run = runToEnd(spec, std::chrono::seconds(60));
        EXPECT_EQ(run.exitCode, 1) << c.folder << "\n" << run.err;
        EXPECT_EQ(run.termSignal, 0) << c.folder;
        const std::vector<std::string> lines = run.errLines();
        ASSERT_EQ(lines.size(), 1u) << c.folder << "\n" << run.err;
        // The closing quote is part of the search, so a message about "locked/below" cannot pass
        // for one about "locked".
        EXPECT_NE(lines[0].find("the data folder \"" + c.folder + "\""), std::string::npos)
            << lines[0];
        EXPECT_NE(lines[0].find(c.says), std::string::npos) << lines[0];
    }
}

TEST(MisuseTest, AWindowWithNoDisplayIsNotOpenedUnseen) {
    TempFolder data("zx-e2e-data");
    // The names given without a value are to be missing from the program's environment, which is
    // what the expected message reports for the two display variables.
    const RunOutput run =
        runGame({"--data-dir", data.path()}, {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"});
    EXPECT_EQ(run.exitCode, 1) << run.err;
    const std::vector<std::string> lines = run.errLines();
    ASSERT_FALSE(lines.empty());
    // Only the last line is compared, but in full; other lines may come before it, unlike in the
    // tests above.
    EXPECT_EQ(lines.back(), "zumbrelix: no display to open the window on (DISPLAY and "
                            "WAYLAND_DISPLAY are unset); --headless runs without one");
    EXPECT_FALSE(fs::exists(data / "UserDefault.store")) << "the game was started all the same";
}

} // namespace
} // namespace zx::test
