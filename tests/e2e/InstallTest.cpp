// The program as a player installs it: `cmake --install` into a folder of
// the test's own, then the installed program run from somewhere else finds
// its resources with no options, and the desktop finds its entry and icon.

#include <cstdlib>
#include <filesystem>
#include <string>

#include <SDL.h>
#include <SDL_image.h>

#include <gtest/gtest.h>

#include "tests/e2e/E2eFixture.h"

namespace zx::test {
namespace {

namespace fs = std::filesystem;

TEST(InstallTest, TheInstalledProgramFindsItsResourcesFromAnywhere) {
    const char* build = std::getenv("ZX_BUILD_DIR");
    ASSERT_NE(build, nullptr);
    TempFolder prefix("zx-e2e-prefix");
    std::string said;
    ASSERT_EQ(
        shell("cmake --install '" + std::string(build) + "' --prefix '" + prefix.path() + "' 2>&1",
              &said),
        0)
        << said;

    for (const char* file :
         {"bin/zumbrelix", "share/zumbrelix/res/hd/blank.png", "share/zumbrelix/res/texts/en.json",
          "share/zumbrelix/res/fonts.tsv", "share/applications/zumbrelix.desktop",
          "share/icons/hicolor/256x256/apps/zumbrelix.png"})
        EXPECT_TRUE(fs::is_regular_file(prefix / file)) << file;
    EXPECT_FALSE(fs::exists(prefix / "share/zumbrelix/res/hd/.pictures.stamp"));

    SDL_Surface* icon =
        IMG_Load((prefix / "share/icons/hicolor/256x256/apps/zumbrelix.png").c_str());
    ASSERT_NE(icon, nullptr) << IMG_GetError();
    EXPECT_EQ(icon->w, 256);
    EXPECT_EQ(icon->h, 256);
    SDL_FreeSurface(icon);

    const std::string entry = readFile(prefix / "share/applications/zumbrelix.desktop");
    for (const char* line : {"[Desktop Entry]\n", "\nType=Application\n", "\nName=Zumbrelix\n",
                             "\nExec=zumbrelix\n", "\nIcon=zumbrelix\n", "\nCategories=Game;"})
        EXPECT_NE(entry.find(line), std::string::npos) << line;

    // Started from another folder, with nothing pointing at the build.
    TempFolder elsewhere("zx-e2e-cwd");
    TempFolder data("zx-e2e-data");
    ChildSpec spec;
    spec.argv = {prefix / "bin/zumbrelix",
                 "--headless",
                 "--seconds",
                 "3",
                 "--summary",
                 "--data-dir",
                 data.path()};
    spec.env = {"ZX_RESOURCES"};
    spec.workingDirectory = elsewhere.path();
    const RunOutput run = runToEnd(spec, std::chrono::seconds(120));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("resources in " + prefix.path() + "/share/zumbrelix/res"),
              std::string::npos)
        << run.err;
    const JsonPtr summary = parseJson(run.lastOutLine());
    ASSERT_TRUE(summary) << run.out;
    EXPECT_EQ(numberOf(summary.get(), "blank_fallbacks"), 0);
    EXPECT_EQ(numberOf(summary.get(), "log_errors"), 0) << run.err;
    EXPECT_TRUE(storedRecord(data.path(), "Money"));
}

} // namespace
} // namespace zx::test
