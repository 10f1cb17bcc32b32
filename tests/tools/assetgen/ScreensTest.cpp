/*
 * Tests the command that composes a screen from a layout file and the pictures of a manifest. The
 * fixture writes a two-picture manifest, compose() writes a layout and runs the command on it, and
 * at() reads single pixels of the resulting out.png in design coordinates. The placement tests
 * must therefore call compose() successfully before at(). Other tests check the messages for bad
 * layouts and run the layouts kept in the source tree against the real manifest.
 */
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include <cairo.h>
#include <gtest/gtest.h>

#include "tools/assetgen/Pictures.h"

namespace zx::assetgen {
namespace {

namespace fs = std::filesystem;

class ScreenCommand : public testing::Test {
protected:
    void SetUp() override {
        // All tests of the fixture share this name within a process, which works because they run
        // one after another and each clears the folder first.
        dir_ = fs::temp_directory_path() / ("zx_screen_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // a red square and a picture whose left half is green, right half clear
        write("pictures.tsv", "red.png\t10\t10\tfill\tcolor=#ff0000\n"
                              "half.png\t10\t10\tvignette\tframe=0 a.kind=fill a.w=5 a.h=10 "
                              "a.color=#00ff00\n");
    }
    void TearDown() override { fs::remove_all(dir_); }

    void write(const std::string& name, const std::string& text) {
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before any command reads it.
        std::ofstream(dir_ / name, std::ios::binary) << text;
    }
    // Returns the command's exit code and hands back what it printed to stderr, so a test can show
    // the message when the code is not the one it expects.
    int compose(const std::string& layout, std::string& errors) {
        write("layout.txt", layout);
        testing::internal::CaptureStderr();
        const int code =
            runScreenCommand((dir_ / "pictures.tsv").string(), (dir_ / "layout.txt").string(),
                             (dir_ / "out.png").string());
        errors = testing::internal::GetCapturedStderr();
        return code;
    }
    // The colour of the screen at design point (x, y), y counted from the bottom.
    uint32_t at(double x, double y) {
        cairo_surface_t* s = cairo_image_surface_create_from_png((dir_ / "out.png").c_str());
        EXPECT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS);
        const int h = cairo_image_surface_get_height(s);
        // Two pixels to the unit, with rows counted from the top in the image. On a 40 x 30
        // screen, 80 x 60 pixels, point (6, 3) is column 12 and row 59 - 6 = 53.
        const int px = static_cast<int>(x * 2), py = h - 1 - static_cast<int>(y * 2);
        uint32_t pixel = 0;
        std::memcpy(
            &pixel,
            cairo_image_surface_get_data(s) + py * cairo_image_surface_get_stride(s) + px * 4, 4);
        cairo_surface_destroy(s);
        // Drops the top byte, leaving the colour alone to compare.
        return pixel & 0xffffff;
    }

    fs::path dir_;
};

// kUncovered is the colour the composed screen shows where no picture covers it, as the tests
// below expect.
constexpr uint32_t kRed = 0xff0000, kGreen = 0x00ff00, kUncovered = 0xff00ff;

// The first square spans x 5 to 15 and y 2 to 12. half.png, placed relative to it, starts at x 15,
// so it is green up to 20 and clear up to 25. The last square spans x 27.5 to 32.5 and y 25 to 30.
TEST_F(ScreenCommand, PlacesPicturesByTheirBottomLeftCornerAsTheGameDoes) {
    std::string errors;
    ASSERT_EQ(compose("size 40 30\n"
                      "# a comment\n"
                      "pic red.png 5 2\n"
                      "pic half.png 10 0 on=red.png\n"
                      "pic red.png 30 30 ax=0.5 ay=1 scale=0.5\n",
                      errors),
              0)
        << errors;
    EXPECT_EQ(at(6, 3), kRed);
    EXPECT_EQ(at(14, 11), kRed);
    EXPECT_EQ(at(4, 3), kUncovered);
    EXPECT_EQ(at(6, 13), kUncovered) << "the square ends 10 up";
    // inside the square, 10 to the right of its corner
    EXPECT_EQ(at(16, 3), kGreen);
    EXPECT_EQ(at(22, 3), kUncovered);
    // scaled to 5 x 5 with its top middle at (30, 30)
    EXPECT_EQ(at(29, 28), kRed);
    EXPECT_EQ(at(29, 24), kUncovered);
    EXPECT_EQ(at(33, 28), kUncovered);
}

// The second picture occupies x 15 to 25. Mirrored within that box, its clear half comes first, up
// to 20, and its green half after it.
TEST_F(ScreenCommand, FlipMirrorsAPictureInItsOwnBox) {
    std::string errors;
    ASSERT_EQ(compose("size 30 20\npic half.png 0 0\npic half.png 15 0 flip=1\n", errors), 0)
        << errors;
    EXPECT_EQ(at(2, 5), kGreen);
    EXPECT_EQ(at(8, 5), kUncovered);
    EXPECT_EQ(at(17, 5), kUncovered);
    EXPECT_EQ(at(23, 5), kGreen);
}

TEST_F(ScreenCommand, BadLinesFailWithTheirLineNumber) {
    const std::pair<const char*, const char*> cases[] = {
        {"pic red.png 0 0\npic blue.png 0 0\n", "layout.txt:2: no picture 'blue.png'"},
        {"pic red.png 0 0 on=half.png\n", "layout.txt:1: 'half.png' is not placed yet"},
        {"pic red.png left 0\n", "layout.txt:1: bad position"},
        {"text 0 0 12 red \"A\"\n", "layout.txt:1: bad text size or colour"},
        {"draw red.png\n", "layout.txt:1: expected size, pic, text or include"},
        {"include nowhere.txt\n", "nowhere.txt: cannot read"},
    };
    for (const auto& [layout, expected] : cases) {
        std::string errors;
        EXPECT_EQ(compose(layout, errors), 1) << layout;
        EXPECT_NE(errors.find(expected), std::string::npos) << errors;
    }
}

// The layouts kept beside the generator place only pictures the manifest has,
// so a renamed picture shows up here rather than when someone next looks.
TEST_F(ScreenCommand, EveryKeptLayoutComposesFromTheRealManifest) {
    const char* source = std::getenv("ZX_SOURCE_DIR");
    // There is no fallback to the working directory here: the variable must be set.
    ASSERT_NE(source, nullptr);
    const fs::path screens = fs::path(source) / "tools" / "assetgen" / "screens";
    size_t layouts = 0;
    for (const auto& entry : fs::directory_iterator(screens)) {
        if (entry.path().extension() != ".txt") {
            continue;
        }
        ++layouts;
        // Captured anew for each layout, so a failure shows just the messages of the layout that
        // caused it.
        testing::internal::CaptureStderr();
        const int code = runScreenCommand((fs::path(source) / "assets" / "pictures.tsv").string(),
                                          entry.path().string(), (dir_ / "out.png").string());
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, 0) << entry.path().filename() << ": " << errors;
    }
    EXPECT_GE(layouts, 11u) << "nine stages, the title and the map";
}

} // namespace
} // namespace zx::assetgen
