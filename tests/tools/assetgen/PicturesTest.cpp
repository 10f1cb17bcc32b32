/*
 * Runs the picture generator on the real manifest and on small hand-written ones, then inspects
 * what it leaves in the "hd" folder under the output directory. Tests that write files each work
 * in a TempDir of their own, and the real manifest is found through ZX_SOURCE_DIR. Most drawing
 * tests go through the command functions and read the PNG files back, while one calls
 * renderPicture directly for each kind. The last two tests draw nothing: they compare the names
 * and sizes in the real manifest with the names the game composes and the textures the particle
 * files ask for.
 */
#include "tools/assetgen/Pictures.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <set>
#include <sstream>

#include <unistd.h>

#include <cairo.h>
#include <gtest/gtest.h>

#include "tools/assetgen/PictureManifest.h"

namespace zx::assetgen {
namespace {

namespace fs = std::filesystem;

// Frees cairo's font caches once every test has run, for the leak checker.
class DrawingCachesEnvironment : public testing::Environment {
public:
    void TearDown() override { releaseDrawingCaches(); }
};
// Initialising this constant is what registers the environment, before main starts the tests.
// GoogleTest takes ownership of the object and deletes it, so nothing here may.
const testing::Environment* const kDrawingCaches =
    testing::AddGlobalTestEnvironment(new DrawingCachesEnvironment);

// Without the variable the paths are relative to the working directory, so the tests then have to
// be started from the top of the source tree.
std::string sourceDir() {
    const char* dir = std::getenv("ZX_SOURCE_DIR");
    return dir ? dir : ".";
}

std::string realManifest() {
    return sourceDir() + "/assets/pictures.tsv";
}

// A scratch folder that lives as long as the object. The process id keeps parallel test processes
// apart; within one process, two objects alive together need different tags, as "first" and
// "second" have below.
class TempDir {
public:
    explicit TempDir(const std::string& tag) {
        path_ =
            fs::temp_directory_path() / ("zx_assetgen_" + tag + "_" + std::to_string(::getpid()));
        // A killed run may have left a folder under the same name. Its files would upset the tests
        // that count or look for pictures, so the folder starts out empty.
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempDir() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened reads as an empty
// string, so callers that care must check that it exists first.
std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The stream is closed when the function returns, so a command started afterwards sees the whole
// text. The parent folder must already exist.
void writeText(const fs::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary);
    out << text;
}

// Runs a command with stderr captured.
int runCapturingErrors(const std::function<int()>& command, std::string& errors) {
    std::stringstream captured;
    // Redirects just what this process writes through std::cerr. The old buffer has to go back
    // before "captured" is destroyed, or std::cerr would be left pointing at a dead buffer.
    std::streambuf* old = std::cerr.rdbuf(captured.rdbuf());
    const int code = command();
    std::cerr.rdbuf(old);
    errors = captured.str();
    return code;
}

// Two runs into separate folders must agree byte for byte, so anything that varies between runs,
// such as a time stamp or an unseeded random number, would show up here.
TEST(PictureGenerator, SameManifestGivesByteIdenticalFiles) {
    TempDir first("first"), second("second");
    ASSERT_EQ(runPicturesCommand(realManifest(), first.path().string()), 0);
    ASSERT_EQ(runPicturesCommand(realManifest(), second.path().string()), 0);
    std::vector<PictureRecipe> recipes;
    std::string error;
    ASSERT_TRUE(loadPictureManifest(realManifest(), recipes, error)) << error;
    size_t files = 0;
    for (const auto& entry : fs::directory_iterator(first.path() / "hd")) {
        ++files;
        const fs::path twin = second.path() / "hd" / entry.path().filename();
        // Checked before the comparison because readBytes gives an empty string for a missing
        // file, which would make for a puzzling difference.
        ASSERT_TRUE(fs::exists(twin)) << twin;
        EXPECT_EQ(readBytes(entry.path()), readBytes(twin)) << entry.path().filename();
    }
    // The count ties the folder to the manifest: one file for each recipe and nothing else. An
    // empty folder would otherwise pass, since the loop would have nothing to compare.
    EXPECT_EQ(files, recipes.size());
}

// One case: the full text of a manifest, and a piece of the message that must appear on std::cerr.
struct BadLine {
    const char* manifest;
    const char* expected;
};

class BadManifestLine : public testing::TestWithParam<BadLine> {};

TEST_P(BadManifestLine, FailsWithItsLineNumber) {
    TempDir dir("bad");
    // The file name matters, since the expected messages start with "pictures.tsv:" and the line
    // number.
    const fs::path manifest = dir.path() / "pictures.tsv";
    writeText(manifest, GetParam().manifest);
    std::string errors;
    const int code = runCapturingErrors(
        [&] { return runPicturesCommand(manifest.string(), (dir.path() / "out").string()); },
        errors);
    EXPECT_NE(code, 0);
    EXPECT_NE(errors.find(GetParam().expected), std::string::npos) << errors;
    // In the cases with several lines, a.png comes first and is valid. Its absence shows that the
    // whole manifest is checked before the first picture is drawn.
    EXPECT_FALSE(fs::exists(dir.path() / "out" / "hd" / "a.png"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadManifestLine,
    testing::Values(
        BadLine{"# pictures\na.png\t10\t10\tblank\nb.png\t10\t10\tteapot\n",
                "pictures.tsv:3: unknown kind 'teapot'"},
        BadLine{"a.png\t10\t10\tblank\n\nb.png\t0\t10\tblank\n", "pictures.tsv:3: bad size"},
        BadLine{"a.png\t10\t10\tblank\nb.png\t-4\t10\tblank\n", "pictures.tsv:2: bad size"},
        BadLine{"a.png\t10\t10\tblank\nb.png\twide\t10\tblank\n", "pictures.tsv:2: bad size"},
        BadLine{"a.png\t10\t10\tblank\nb.png\t10.3\t10\tblank\n", "pictures.tsv:2: bad size"},
        BadLine{"a.png\t10\t10\tblank\nb.png\t10\t9000\tblank\n", "pictures.tsv:2: bad size"},
        BadLine{"a.png\t10\t10\tblank\nb.png\t10\t10\tblank\na.png\t4\t4\tfill\n",
                "pictures.tsv:3: duplicate picture name a.png"},
        BadLine{"a.png\t10\t10\tfill\tcolor=#12345\n", "pictures.tsv:1: bad colour"},
        BadLine{"a.png\t10\t10\n", "pictures.tsv:1: expected name, width, height and kind"},
        BadLine{"a\t10\t10\tblank\n", "pictures.tsv:1: picture name 'a' does not end in .png"}));

// Stays 0 x 0 when the file could not be read, which no drawn picture can be mistaken for.
struct PixelSize {
    int width = 0, height = 0;
};

// On failure cairo returns a surface in an error state and not a null pointer, so the status has
// to be asked for, and destroying the surface is right in both cases.
PixelSize pngSize(const fs::path& file) {
    cairo_surface_t* s = cairo_image_surface_create_from_png(file.string().c_str());
    PixelSize size;
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
        size = {cairo_image_surface_get_width(s), cairo_image_surface_get_height(s)};
    }
    cairo_surface_destroy(s);
    return size;
}

// Manifest sizes are design units and files have two pixels to the unit: 40 x 56 becomes 80 x 112,
// and 22.5 x 12 becomes 45 x 24, so a half unit is still a whole pixel.
TEST(PictureGenerator, PicturesAreTwiceTheirDesignSizeInPixels) {
    TempDir dir("size");
    const fs::path manifest = dir.path() / "pictures.tsv";
    writeText(manifest, "walker.png\t40\t56\tzombie\tframe=2\n"
                        "half.png\t22.5\t12\tgun\tlevel=3\n"
                        "wide.png\t316\t64\trow\n");
    ASSERT_EQ(runPicturesCommand(manifest.string(), dir.path().string()), 0);
    const std::map<std::string, std::pair<int, int>> expected = {
        {"walker.png", {80, 112}}, {"half.png", {45, 24}}, {"wide.png", {632, 128}}};
    for (const auto& [name, size] : expected) {
        const PixelSize got = pngSize(dir.path() / "hd" / name);
        EXPECT_EQ(got.width, size.first) << name;
        EXPECT_EQ(got.height, size.second) << name;
    }
}

// Runs the command twice on one output folder with a picture renamed in between. The second run
// must keep kept.png, add new_name.png and delete renamed.png.
TEST(PictureGenerator, PicturesNoLongerInTheManifestAreRemoved) {
    TempDir dir("stale");
    const fs::path manifest = dir.path() / "pictures.tsv";
    writeText(manifest, "kept.png\t10\t10\tblank\nrenamed.png\t10\t10\tblank\n");
    ASSERT_EQ(runPicturesCommand(manifest.string(), dir.path().string()), 0);
    // Written between the runs because the first one creates "hd", and the second one is the one
    // that prunes.
    writeText(dir.path() / "hd" / "notes.txt", "not a picture");
    writeText(manifest, "kept.png\t10\t10\tblank\nnew_name.png\t10\t10\tblank\n");
    ASSERT_EQ(runPicturesCommand(manifest.string(), dir.path().string()), 0);
    EXPECT_TRUE(fs::exists(dir.path() / "hd" / "kept.png"));
    EXPECT_TRUE(fs::exists(dir.path() / "hd" / "new_name.png"));
    EXPECT_FALSE(fs::exists(dir.path() / "hd" / "renamed.png"));
    EXPECT_TRUE(fs::exists(dir.path() / "hd" / "notes.txt")); // only pictures are ours to prune
}

// Reads blank.png as drawn from the real manifest, where it is 2 x 2 units and therefore 4 x 4
// pixels.
TEST(PictureGenerator, BlankIsFourPixelsFullyTransparent) {
    TempDir dir("blank");
    ASSERT_EQ(runPicturesCommand(realManifest(), dir.path().string()), 0);
    cairo_surface_t* s =
        cairo_image_surface_create_from_png((dir.path() / "hd" / "blank.png").string().c_str());
    ASSERT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS);
    ASSERT_EQ(cairo_image_surface_get_width(s), 4);
    ASSERT_EQ(cairo_image_surface_get_height(s), 4);
    // The alpha test below relies on this format. A PNG without alpha would load as RGB24, whose
    // top byte carries no meaning.
    ASSERT_EQ(cairo_image_surface_get_format(s), CAIRO_FORMAT_ARGB32);
    const unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            uint32_t pixel;
            // ARGB32 pixels are 32-bit values in the machine's own byte order with alpha in the
            // top eight bits, so copying into a uint32_t and shifting by 24 finds alpha on either
            // byte order. Rows are stepped by the stride, which may be larger than the width times
            // four.
            std::memcpy(&pixel, data + y * stride + x * 4, 4);
            EXPECT_EQ(pixel >> 24, 0u) << x << "," << y;
        }
    }
    cairo_surface_destroy(s);
}

// Fraction of pixels with some opacity.
double coverage(cairo_surface_t* s) {
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    int covered = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint32_t pixel;
            std::memcpy(&pixel, data + y * stride + x * 4, 4);
            // An alpha of 16 or less out of 255 does not count, so a faint haze cannot pass for a
            // drawing.
            covered += (pixel >> 24) > 16 ? 1 : 0;
        }
    }
    // The cast keeps this from being an integer division, which would give 0 for anything but full
    // coverage. A surface without pixels gives 0/0, a NaN, and a "greater than" check on that
    // fails as it should.
    return static_cast<double>(covered) / (w * h);
}

// Walks pictureKinds(), so a newly added kind is tested without touching this code. At 60 x 60
// units, which is 120 x 120 pixels, the 0.02 limit asks for more than 288 covered pixels out of
// 14400.
TEST(PictureGenerator, EveryKindButBlankDrawsSomethingWithItsDefaults) {
    for (const PictureKind& kind : pictureKinds()) {
        if (std::string(kind.name) == "blank") {
            continue;
        }
        PictureRecipe recipe;
        recipe.name = std::string(kind.name) + ".png";
        recipe.kind = kind.name;
        recipe.width = 60;
        recipe.height = 60;
        if (std::string(kind.name) == "fill") {
            // The one kind here that is given a parameter. Black is as good as any colour, since
            // coverage() looks at alpha alone.
            recipe.params["color"] = "#000000";
        }
        cairo_surface_t* s = renderPicture(recipe);
        EXPECT_GT(coverage(s), 0.02) << kind.name;
        cairo_surface_destroy(s);
    }
}

// An empty filter list takes all four pictures, while "Key" selects Key.png and Key_Bubble.png and
// leaves out the other two.
TEST(ContactSheet, LaysOutOnlyThePicturesWhoseNamesMatch) {
    TempDir dir("sheet");
    const fs::path manifest = dir.path() / "pictures.tsv";
    writeText(manifest, "Key.png\t28\t28\tkey\n"
                        "Key_Bubble.png\t34\t34\tkey\tbubble=1\n"
                        "coin.png\t20\t20\tcoin\n"
                        "Bg_Sky.png\t320\t534\tbackdrop\n");
    const fs::path all = dir.path() / "all.png", keys = dir.path() / "keys.png";
    ASSERT_EQ(runSheetCommand(manifest.string(), all.string(), {}), 0);
    ASSERT_EQ(runSheetCommand(manifest.string(), keys.string(), {"Key"}), 0);
    // Unreadable sheets would both measure 0 x 0 and satisfy "twice as wide", which is why the
    // width is required to be positive before the comparison.
    const PixelSize allSize = pngSize(all), keySize = pngSize(keys);
    // one cell per picture in a row: four cells, then two of the same size
    ASSERT_GT(keySize.width, 0);
    EXPECT_EQ(allSize.width, keySize.width * 2);
    EXPECT_EQ(allSize.height, keySize.height);
}

TEST(PictureManifestFile, HoldsThePicturesTheGameAsksFor) {
    std::vector<PictureRecipe> recipes;
    std::string error;
    ASSERT_TRUE(loadPictureManifest(realManifest(), recipes, error)) << error;
    // The pointers lead into "recipes", so that vector must not grow or be reordered while the map
    // is in use.
    std::map<std::string, const PictureRecipe*> byName;
    for (const PictureRecipe& r : recipes) {
        byName[r.name] = &r;
    }
    for (const char* name :
         {"blank.png",          "Bg_Blank.png",           "Bg_Sky.png",
          "S1_jombie01_01.png", "S8_jombie08_03.png",     "S6_jombie01_05.png",
          "S9_jombie02_04.png", "S7_jombie02_02.png",     "S3_Big_jombie01_2.png",
          "S5_jombie04_03.png", "Jombie_Dog04_3.png",     "God08_Up02.png",
          "misile8_2.png",      "coin_500.png",           "gun7.png",
          "Hp_bar7.png",        "Magic_Skill_11.png",     "Magic_Ball_11.png",
          "stick_08.png",       "Weapon_7.png",           "Sword9.png",
          "moon_9.png",         "story_skill11.png",      "story_guide6.png",
          "Map_Stage10.png",    "Main_Btn_t_tresure.png", "tilte_Kor.png",
          "particle_petal.png"}) {
        // count() and not operator[], because the latter would insert a null entry for a missing
        // name and make later lookups appear to succeed.
        EXPECT_TRUE(byName.count(name)) << name;
    }
    // The composed families: every name the play scene, the shops, the map and
    // the story pages can build.
    std::vector<std::string> composed;
    const auto add = [&](const std::string& name) { composed.push_back(name); };
    // Maps a stage to its number of ordinary kinds. Each kind has three frames, except on stage 7
    // with two, so stage 7 yields S7_jombie01_01 to S7_jombie02_02.
    const std::map<int, int> kindsByStage = {{1, 4}, {2, 4}, {3, 4}, {4, 4}, {5, 4},
                                             {6, 1}, {7, 2}, {8, 8}, {9, 4}};
    for (const auto& [stage, kinds] : kindsByStage) {
        for (int k = 1; k <= kinds; ++k) {
            for (int f = 1; f <= (stage == 7 ? 2 : 3); ++f) {
                add("S" + std::to_string(stage) + "_jombie0" + std::to_string(k) + "_0" +
                    std::to_string(f) + ".png");
            }
        }
        // Stage 8 has no "Big" names. For the others the frame number is written without a leading
        // zero, as in S3_Big_jombie01_2.png, unlike the ordinary kinds.
        if (stage != 8) {
            for (int b = 1; b <= 2; ++b) {
                for (int f = 1; f <= (stage == 7 ? 2 : 3); ++f) {
                    add("S" + std::to_string(stage) + "_Big_jombie0" + std::to_string(b) + "_" +
                        std::to_string(f) + ".png");
                }
            }
        }
    }
    // These three have frames 04 and 05 on top of the usual three.
    for (const char* thrower : {"S6_jombie01", "S9_jombie01", "S9_jombie02"}) {
        add(std::string(thrower) + "_04.png");
        add(std::string(thrower) + "_05.png");
    }
    for (int n = 1; n <= 8; ++n) {
        const std::string god = "God0" + std::to_string(n);
        for (const char* pose : {"_stand01", "_stand02", "_Up01", "_Up02"}) {
            add(god + pose + ".png");
        }
        add("misile" + std::to_string(n) + "_1.png");
        add("misile" + std::to_string(n) + "_2.png");
        add("stick_0" + std::to_string(n) + ".png");
        add("story_god" + std::to_string(n) + ".png");
    }
    for (int value : {1, 5, 10, 20, 30, 50, 100, 500}) {
        add("coin_" + std::to_string(value) + ".png");
    }
    for (int n = 1; n <= 7; ++n) {
        // A prefix brings its own underscore where the name has one: "gun" gives gun7.png and
        // "Weapon_" gives Weapon_7.png.
        for (const char* family : {"gun", "Weapon_", "Hp_Max", "Hp_bar", "story_gun"}) {
            add(family + std::to_string(n) + ".png");
        }
    }
    for (int n = 1; n <= 11; ++n) {
        for (const char* family : {"Magic_Skill_", "Magic_Ball_", "story_skill"}) {
            add(family + std::to_string(n) + ".png");
        }
    }
    for (int n = 1; n <= 10; ++n) {
        add("Map_Stage" + std::to_string(n) + ".png");
        add("Map_Bright_Stage" + std::to_string(n) + ".png");
    }
    for (int n = 1; n <= 9; ++n) {
        for (const char* family : {"Map_Picture_Stage", "story_stage", "Sword", "moon_"}) {
            add(family + std::to_string(n) + ".png");
        }
    }
    for (int n = 1; n <= 6; ++n) {
        add("story_guide" + std::to_string(n) + ".png");
    }
    for (int d = 1; d <= 4; ++d) {
        // Dogs 1 and 2 have two frames, 3 and 4 have three, which makes ten names.
        for (int f = 1; f <= (d >= 3 ? 3 : 2); ++f) {
            add("Jombie_Dog0" + std::to_string(d) + "_" + std::to_string(f) + ".png");
        }
    }
    // EXPECT and not ASSERT, so that one run lists every missing name.
    for (const std::string& name : composed) {
        EXPECT_TRUE(byName.count(name)) << name;
    }
    // The archer rule reads the picture height: kind 2 is 60 high, kind 1 is not.
    ASSERT_TRUE(byName.count("S9_jombie01_01.png") && byName.count("S9_jombie02_01.png"));
    // operator[] gives a null pointer for a name that is absent, hence the ASSERT on both names
    // before they are dereferenced.
    EXPECT_EQ(byName["S9_jombie02_01.png"]->height, 60);
    EXPECT_NE(byName["S9_jombie01_01.png"]->height, 60);
    // The bean rule tests 65 for plants and 120 for the plant boss.
    EXPECT_LE(byName["S7_jombie01_01.png"]->height, 65);
    EXPECT_GT(byName["S7_jombie02_01.png"]->height, 65);
    EXPECT_LE(byName["S7_Big_jombie01_1.png"]->height, 120);
    // The size in design units that the blank test above sees as 4 x 4 pixels.
    EXPECT_EQ(byName["blank.png"]->width, 2);
    EXPECT_EQ(byName["blank.png"]->height, 2);
}

// Every .plist in the particle folder must name a texture that the manifest draws, so renaming a
// picture without its particle file fails here.
TEST(ParticleFiles, NameTexturesThatThePictureManifestDraws) {
    std::vector<PictureRecipe> recipes;
    std::string error;
    ASSERT_TRUE(loadPictureManifest(realManifest(), recipes, error)) << error;
    std::set<std::string> names;
    for (const PictureRecipe& r : recipes) {
        names.insert(r.name);
    }
    size_t files = 0;
    for (const auto& entry : fs::directory_iterator(sourceDir() + "/assets/particles")) {
        if (entry.path().extension() != ".plist") {
            continue;
        }
        ++files;
        const std::string text = readBytes(entry.path());
        const std::string key = "<key>textureFileName</key>";
        const size_t at = text.find(key);
        ASSERT_NE(at, std::string::npos) << entry.path();
        // A plain text search instead of an XML parser: the value is taken to be the first
        // <string> after the key. If it is missing, the search for the closing tag starts at npos
        // and gives npos too, so the check below covers both.
        const size_t open = text.find("<string>", at);
        const size_t close = text.find("</string>", open);
        ASSERT_TRUE(open != std::string::npos && close != std::string::npos) << entry.path();
        // 8 is the length of "<string>". For "<string>a.png</string>" open is 0 and close is 13,
        // which leaves 5 characters from position 8: "a.png".
        const std::string texture = text.substr(open + 8, close - open - 8);
        EXPECT_TRUE(names.count(texture)) << entry.path().filename() << " names " << texture;
    }
    // Keeps the test from passing on a folder in which no particle file was found.
    EXPECT_GE(files, 5u);
}

} // namespace
} // namespace zx::assetgen
