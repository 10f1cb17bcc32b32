// Every asset the game can ask for is in the built resources: what the picture
// and sound manifests promise, the names the game composes from numbers (kept
// in the pattern table below), and every picture, sound, particle file and
// text key named by a string literal in game/ and desktop/. The source scan
// finds nothing until code lands, and then checks each name as it appears.

#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/assets/AssetChecks.h"
#include "tools/assetgen/Sounds.h"

namespace zx::assettest {
namespace {

namespace fs = std::filesystem;

// Decides how Resources::has looks a name up: Text goes to the language tables and the other kinds
// to files on disk, with Sound alone having a second try under another extension.
enum class Kind { Picture, Sound, Particle, Text };

// The label that starts a line of the Missing report. The switch has no default, so a compiler
// that warns about unhandled enumerators points here when a kind is added.
const char* kindName(Kind kind) {
    switch (kind) {
    case Kind::Picture:
        return "picture";
    case Kind::Sound:
        return "sound";
    case Kind::Particle:
        return "particle file";
    case Kind::Text:
        return "text key";
    }
    return "";
}

// Both ends are included, so range(1, 3) gives "1", "2", "3". The numbers carry no leading zeros,
// because padding belongs to the conversion in the pattern. If last is below first the list is
// empty, and a pattern using it would expand to no names and check nothing.
std::vector<std::string> range(int first, int last) {
    std::vector<std::string> values;
    for (int n = first; n <= last; ++n) {
        values.push_back(std::to_string(n));
    }
    return values;
}

// For values with gaps, where range would ask for names that do not exist, such as the stages 1 to
// 5 and 9.
std::vector<std::string> list(std::initializer_list<int> numbers) {
    std::vector<std::string> values;
    for (int n : numbers) {
        values.push_back(std::to_string(n));
    }
    return values;
}

// A name the game composes: a printf pattern (%d, %02d, %s) and, for each
// conversion, the values the game can put there.
struct Pattern {
    Kind kind;
    std::string format;
    // One list for each conversion, in the order the conversions stand in the format. expand
    // combines every value of one list with every value of the others, so combinations that exist
    // only for some stages need a row of their own.
    std::vector<std::vector<std::string>> values;
};

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid. Picture and sound rows carry the file extension; text rows are bare keys.
const std::vector<Pattern>& patterns() {
    const auto picture = [](std::string f, std::vector<std::vector<std::string>> v) {
        return Pattern{Kind::Picture, std::move(f), std::move(v)};
    };
    const auto sound = [](std::string f, std::vector<std::vector<std::string>> v) {
        return Pattern{Kind::Sound, std::move(f), std::move(v)};
    };
    const auto text = [](std::string f, std::vector<std::vector<std::string>> v) {
        return Pattern{Kind::Text, std::move(f), std::move(v)};
    };
    const std::vector<std::string> weapons = range(1, 8); // weapon number + 1
    const std::vector<std::string> invests = range(1, 7);
    const std::vector<std::string> skills = range(1, 11); // skill number + 1
    // The face value itself stands in the file name, as in coin_500.png, so these are not
    // consecutive indexes.
    const std::vector<std::string> coinValues = list({1, 5, 10, 20, 30, 50, 100, 500});
    static const std::vector<Pattern> table = {
        // Zombies walk with frames 01-03; the kinds per stage follow the random
        // ranges of the monster maker (stage 6 one kind, 7 two, 8 eight). Stage
        // 10 is the next-update card and is never played.
        picture("S%d_jombie0%d_%02d.png", {list({1, 2, 3, 4, 5, 9}), range(1, 4), range(1, 3)}),
        picture("S%d_jombie0%d_%02d.png", {{"6"}, {"1"}, range(1, 5)}),       // 04-05: throwing
        picture("S%d_jombie0%d_%02d.png", {{"7"}, range(1, 2), range(1, 2)}), // plants
        picture("S%d_jombie0%d_%02d.png", {{"8"}, range(1, 8), range(1, 3)}),
        picture("S%d_jombie0%d_%02d.png", {{"9"}, range(1, 2), range(4, 5)}), // archers shooting
        picture("S%d_Big_jombie0%d_%d.png",
                {list({1, 2, 3, 4, 5, 6, 9}), range(1, 2), range(1, 3)}),
        picture("S%d_Big_jombie0%d_%d.png", {{"7"}, range(1, 2), range(1, 2)}), // the plant boss
        picture("Jombie_Dog0%d_%d.png", {range(1, 4), range(1, 2)}),
        picture("Jombie_Dog0%d_%d.png", {range(3, 4), {"3"}}),
        picture("Sand_%d.png", {range(1, 2)}),
        picture("God0%d_stand0%d.png", {weapons, range(1, 2)}),
        picture("God0%d_Up0%d.png", {weapons, range(1, 2)}),
        picture("misile%d_%d.png", {weapons, range(1, 2)}),
        picture("stick_0%d.png", {weapons}),
        picture("coin_%d.png", {coinValues}),
        picture("Magic_Skill_%d.png", {skills}),
        picture("Magic_Ball_%d.png", {skills}),
        picture("gun%d.png", {invests}),
        picture("Weapon_%d.png", {invests}),
        picture("Hp_Max%d.png", {invests}),
        picture("Hp_bar%d.png", {invests}),
        picture("Map_Stage%d.png", {range(1, 10)}),
        picture("Map_Picture_Stage%d.png", {range(1, 9)}),
        picture("Map_Bright_Stage%d.png", {range(1, 9)}),
        picture("story_intro%d.png", {range(1, 3)}),
        picture("story_guide%d.png", {range(1, 6)}),
        picture("story_stage%d.png", {range(1, 9)}),
        picture("story_god%d.png", {weapons}),
        picture("story_gun%d.png", {invests}),
        picture("story_skill%d.png", {skills}),
        picture("story_end%d.png", {{"1"}}),
        // Frame animations the game steps through by number.
        picture("Bg_DarkSky_Star%d.png", {range(1, 3)}),
        picture("Fallwater%d.png", {range(1, 3)}),
        picture("BG_Star_%d.png", {range(1, 3)}),
        picture("Magic_circle_0%d.png", {range(1, 3)}),
        picture("God_Skill_thunder%d.png", {range(1, 3)}),
        picture("God_Skill_fire%d.png", {range(1, 3)}),
        picture("L_wave%d.png", {range(1, 3)}),
        picture("Skill4_wind%d.png", {range(1, 3)}),
        picture("Skill0_fire%d.png", {range(1, 2)}),
        picture("moon_%d.png", {range(1, 9)}),
        picture("Sword%d.png", {range(1, 9)}),
        picture("bigman%d.png", {range(1, 3)}),
        picture("Dragon%d.png", {range(1, 2)}),
        picture("fire%d.png", {range(1, 2)}),
        picture("blackholl%d.png", {range(1, 2)}),
        picture("Angel%d.png", {range(1, 2)}),
        picture("BlackAngel%d.png", {range(1, 2)}),
        picture("destroy_ani%d.png", {range(1, 2)}),
        picture("treasure_0%d.png", {range(1, 2)}),
        picture("Event_%d.png", {range(1, 5)}),
        picture("No_%d.png", {range(1, 3)}),
        picture("Large_Undead9_1_0%d.png", {range(1, 3)}),
        picture("m_circle_0%d.png", {range(1, 3)}),
        sound("zombie%d.mp3", {range(1, 5)}),
        sound("animal%d.mp3", {range(1, 3)}),
        sound("dog%d.mp3", {range(1, 2)}),
        sound("gun%d.mp3", {invests}),
        text("story_intro%d", {range(1, 3)}),
        text("story_guide%d", {range(1, 6)}),
        text("story_stage%d", {range(1, 9)}),
        text("story_god%d", {weapons}),
        text("story_gun%d", {invests}),
        text("story_skill%d", {skills}),
        text("story_end%d", {{"1"}}),
        text("stage%d", {range(1, 9)}),
        text("skill%d", {range(0, 10)}),
        text("invest%d_title", {invests}),
        text("jwery%d", {{"4"}}),
        // The zombie bible's roster: stages 1-9, bosses except on 7 and 8.
        text("s%d_bzombie%d", {list({1, 2, 3, 4, 5, 6, 9}), range(1, 2)}),
        text("s%d_zombie%d", {list({1, 2, 3, 4, 5, 9}), range(1, 4)}),
        text("s%d_zombie%d", {{"6"}, {"1"}}),
        text("s%d_zombie%d", {{"7"}, range(1, 2)}),
        text("s%d_zombie%d", {{"8"}, range(1, 8)}),
    };
    return table;
}

// Every name a pattern stands for.
std::vector<std::string> expand(const Pattern& pattern) {
    // Starts with one empty name, not an empty list, so the first character or value has something
    // to be added to. A format without conversions then comes out as that one name.
    std::vector<std::string> names = {""};
    size_t argument = 0;
    const std::string& f = pattern.format;
    for (size_t i = 0; i < f.size(); ++i) {
        // A plain character belongs to every name built so far, whatever values were chosen before
        // it.
        if (f[i] != '%') {
            for (std::string& name : names) {
                name += f[i];
            }
            continue;
        }
        // Collects one whole conversion, such as %02d, from the percent sign to the next d or s.
        // Those two letters are the only ends it knows, so a pattern may use no other conversion.
        const size_t start = i;
        while (i < f.size() && f[i] != 'd' && f[i] != 's') {
            ++i;
        }
        const std::string spec = f.substr(start, i + 1 - start);
        std::vector<std::string> next;
        // Each name so far is repeated for each value, so the list sizes multiply: the first
        // zombie row has 6 stages, 4 kinds and 3 frames and gives 72 names. Earlier conversions
        // vary slowest. A format with more conversions than value lists makes at() throw, where
        // plain indexing would read past the end.
        for (const std::string& name : names) {
            for (const std::string& value : pattern.values.at(argument)) {
                // Holds one formatted value, not the whole name, so the length of the pattern does
                // not matter. snprintf cuts a value that needs more than 63 characters.
                char buffer[64];
                // Values are kept as text, so %d needs the number back: "3" through %02d becomes
                // "03". stoi throws if a value given to %d does not start with a number.
                if (spec.back() == 'd') {
                    std::snprintf(buffer, sizeof buffer, spec.c_str(), std::stoi(value));
                } else {
                    std::snprintf(buffer, sizeof buffer, spec.c_str(), value.c_str());
                }
                next.push_back(name + buffer);
            }
        }
        names = std::move(next);
        ++argument;
    }
    return names;
}

// The resources as the game finds them: a name is looked up in hd, then data;
// a sound "x.mp3" or "x.ogg" that is not shipped as such is found as "x.wav".
class Resources {
public:
    // The resource folder is taken once, when the object is made; the text tables are read only
    // when a text key is first asked for.
    Resources() : root_(resourcesDir()) {}

    // Not const, since asking for a text key may load a language table.
    bool has(Kind kind, const std::string& name) {
        if (kind == Kind::Text) {
            // A key counts only when both languages have it, so a text translated into just one of
            // them is reported as missing.
            return english().count(name) && korean().count(name);
        }
        if (inFolders(name)) {
            return true;
        }
        if (kind == Kind::Sound) {
            // Replaces everything from the last dot, so "main.mp3" is looked for as "main.wav" in
            // the same two folders. The exact name was tried first, so a shipped mp3 or ogg needs
            // no wav beside it.
            return inFolders(name.substr(0, name.rfind('.')) + ".wav");
        }
        return false;
    }

private:
    // A name with no file gives false here, and a folder of that name does not count as the asset.
    bool inFolders(const std::string& name) const {
        return fs::is_regular_file(root_ / "hd" / name) ||
               fs::is_regular_file(root_ / "data" / name);
    }
    const std::map<std::string, std::string>& english() { return texts("en", english_); }
    const std::map<std::string, std::string>& korean() { return texts("ko", korean_); }
    // Shared loader for both languages; the caller passes the cache that belongs to the language.
    // The returned reference points into this object and lives as long as it does.
    const std::map<std::string, std::string>&
    texts(const char* language, std::optional<std::map<std::string, std::string>>& cache) {
        if (!cache) {
            // The cache is filled before the file is read, so a file that cannot be read leaves an
            // empty table and is not tried again. Each key looked up in that language is then
            // reported as missing.
            cache.emplace();
            std::string error;
            const auto text = readFile(root_ / "texts" / (std::string(language) + ".json"));
            if (text) {
                parseTextTable(*text, *cache, error);
            }
        }
        return *cache;
    }

    fs::path root_;
    // Empty optional means not loaded yet, which is different from a loaded table that has no
    // keys.
    std::optional<std::map<std::string, std::string>> english_;
    std::optional<std::map<std::string, std::string>> korean_;
};

// Gathers the failures of a whole test, so that one run lists all the missing names and does not
// stop at the first.
class Missing {
public:
    void check(Resources& resources, Kind kind, const std::string& name, const std::string& why) {
        if (!resources.has(kind, name)) {
            add(kind, name, why);
        }
    }
    // Used directly where the caller has already done its own look-up, as the manifest test does;
    // check goes through Resources first.
    void add(Kind kind, const std::string& name, const std::string& why) {
        // The reason is part of the line, so a name missing at two places in the sources gives two
        // lines, while the same name and reason is kept once.
        lines_.insert(std::string(kindName(kind)) + " " + name + "  (" + why + ")");
    }
    // Each entry begins with a line break, so the list starts below the assertion's own message.
    std::string report() const {
        std::string text;
        for (const std::string& line : lines_) {
            text += "\n  missing " + line;
        }
        return text;
    }
    bool empty() const { return lines_.empty(); }

private:
    // A sorted set, so the report has the same order whatever order the folders were walked in.
    std::set<std::string> lines_;
};

// Names in the tree that are not assets the game loads (outputs, examples).
const std::set<std::string> kNotAssets = {};

// Pins down what scanSource takes and leaves out, using a fixture with known contents. The line
// numbers expected below are those of the fixture, so adding or removing lines in it changes them.
TEST(AssetCatalogue, ScannerFindsWholeNamesAndSkipsPiecesOfComposedOnes) {
    const char* fixtures = std::getenv("ZX_ASSET_FIXTURES");
    ASSERT_NE(fixtures, nullptr);
    const std::optional<std::string> text = readFile(fs::path(fixtures) / "scan_sample.cpp.txt");
    ASSERT_TRUE(text);
    SourceNames found;
    scanSource(*text, "sample.cpp", found);
    const auto names = [](const std::vector<SourceName>& refs) {
        std::vector<std::string> out;
        for (const SourceName& ref : refs) {
            out.push_back(ref.name);
        }
        return out;
    };
    EXPECT_EQ(names(found.pictures),
              (std::vector<std::string>{"Bg_Sky.png", "Key.png", "tilte_Kor.png"}));
    EXPECT_EQ(names(found.sounds), (std::vector<std::string>{"btn1.wav", "main.mp3"}));
    EXPECT_EQ(names(found.particles), (std::vector<std::string>{"Flower.plist"}));
    // Keys come in two groups, not in source order: scanSource first collects the GetStringFromKey
    // calls and then adds the key of each FormatLocalized call. The last two here are therefore
    // the keys of the two formats checked below.
    EXPECT_EQ(names(found.textKeys),
              (std::vector<std::string>{"need_key", "font_name", "get_metaps", "skill_delay"}));
    // An ASSERT, because the indexing below would run past the end if fewer formats were found.
    ASSERT_EQ(found.formats.size(), 2u);
    EXPECT_EQ(found.formats[0].builtIn, "You got %d coins!");
    EXPECT_EQ(found.formats[1].key, "skill_delay");
    EXPECT_EQ(found.formats[1].builtIn, "%s -> %s");
    EXPECT_EQ(found.formats[1].where, "sample.cpp:20");
    // The comparison of picture names above is an EXPECT and lets the test go on, so the list may
    // still be empty here.
    ASSERT_FALSE(found.pictures.empty());
    EXPECT_EQ(found.pictures[0].where, "sample.cpp:4");
}

// Two stages, one kind and two frames give 2 x 1 x 2 = 4 names, with the stage varying slowest.
// The value "10" shows that %d takes two digits, and %02d turns "1" into "01".
TEST(AssetCatalogue, PatternsExpandOverEveryValue) {
    const Pattern pattern{
        Kind::Picture, "S%d_jombie0%d_%02d.png", {{"1", "10"}, {"2"}, {"1", "3"}}};
    EXPECT_EQ(expand(pattern),
              (std::vector<std::string>{"S1_jombie02_01.png", "S1_jombie02_03.png",
                                        "S10_jombie02_01.png", "S10_jombie02_03.png"}));
    // A %s value goes in as it is, beside a %d in the same pattern.
    EXPECT_EQ(expand(Pattern{Kind::Text, "story_%s%d", {{"god"}, {"8"}}}),
              (std::vector<std::string>{"story_god8"}));
}

// Looks for the exact output file in the exact folder, hd for pictures and data for sounds,
// without the fallbacks of Resources. A picture that lies only in data does not satisfy its
// manifest line.
TEST(AssetCatalogue, EveryManifestPictureAndSoundIsBuilt) {
    Missing missing;
    const std::optional<std::string> pictures = readFile(sourceDir() / "assets" / "pictures.tsv");
    ASSERT_TRUE(pictures) << "assets/pictures.tsv is missing";
    for (const TsvRow& row : readTsv(*pictures)) {
        // Column 0 is there for each row, because readTsv drops blank lines and a line with any
        // other text yields at least one column.
        if (!fs::is_regular_file(resourcesDir() / "hd" / row.columns[0])) {
            missing.add(Kind::Picture, "hd/" + row.columns[0],
                        "pictures.tsv:" + std::to_string(row.line));
        }
    }
    const std::optional<std::string> sounds = readFile(sourceDir() / "assets" / "sounds.tsv");
    ASSERT_TRUE(sounds) << "assets/sounds.tsv is missing";
    // read as the generator reads it (a long line may go on over several)
    std::vector<assetgen::SoundRecipe> recipes;
    std::string error;
    ASSERT_TRUE(assetgen::parseSoundManifest(*sounds, "sounds.tsv", recipes, error)) << error;
    for (const assetgen::SoundRecipe& recipe : recipes) {
        if (!fs::is_regular_file(resourcesDir() / "data" / recipe.file)) {
            missing.add(Kind::Sound, "data/" + recipe.file,
                        "sounds.tsv:" + std::to_string(recipe.line));
        }
    }
    EXPECT_TRUE(missing.empty()) << missing.report();
}

// The pattern's format is given as the reason, so a missing file leads back to the table row that
// asked for it.
TEST(AssetCatalogue, ComposedNamesTheGameBuildsExist) {
    Resources resources;
    Missing missing;
    for (const Pattern& pattern : patterns()) {
        for (const std::string& name : expand(pattern)) {
            missing.check(resources, pattern.kind, name, pattern.format);
        }
    }
    EXPECT_TRUE(missing.empty()) << missing.report();
}

// Gathers the names of all the .h and .cpp files under both folders into one result, as scanSource
// appends to what it is given. A folder that is not there is skipped, not treated as an error.
SourceNames scanGameSources() {
    SourceNames found;
    for (const char* part : {"game", "desktop"}) {
        const fs::path folder = sourceDir() / part;
        if (!fs::is_directory(folder)) {
            continue;
        }
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) {
                continue;
            }
            if (const std::optional<std::string> text = readFile(entry.path())) {
                // The path is made relative to the source folder, so reports read like
                // game/Name.cpp:12 on any machine.
                scanSource(*text, fs::relative(entry.path(), sourceDir()).string(), found);
            }
        }
    }
    return found;
}

// Covers only names written whole in one literal; names put together from pieces are left out by
// the scanner and covered by the pattern table.
TEST(AssetCatalogue, NamesInTheGameSourcesExist) {
    const SourceNames found = scanGameSources();
    Resources resources;
    Missing missing;
    // The entries point into found, which must stay alive and unchanged while the loop runs.
    const std::pair<Kind, const std::vector<SourceName>*> groups[] = {
        {Kind::Picture, &found.pictures},
        {Kind::Sound, &found.sounds},
        {Kind::Particle, &found.particles},
        {Kind::Text, &found.textKeys},
    };
    for (const auto& [kind, refs] : groups) {
        for (const SourceName& ref : *refs) {
            // The exemption goes by name alone, so an entry in kNotAssets leaves that name out for
            // every kind.
            if (!kNotAssets.count(ref.name)) {
                missing.check(resources, kind, ref.name, ref.where);
            }
        }
    }
    EXPECT_TRUE(missing.empty()) << missing.report();
}

// A localised format must take the arguments its caller passes, which the
// caller's built-in fallback format shows.
TEST(AssetCatalogue, LocalisedFormatsTakeWhatTheirCallersPass) {
    const SourceNames found = scanGameSources();
    for (const char* language : {"en", "ko"}) {
        // A fresh table for each language: parseTextTable adds to the map it gets and rejects a
        // key already in it, so a shared one would fail on the second language.
        std::map<std::string, std::string> texts;
        std::string error;
        const auto json = readFile(resourcesDir() / "texts" / (std::string(language) + ".json"));
        ASSERT_TRUE(json && parseTextTable(*json, texts, error)) << language << ": " << error;
        for (const SourceNames::Format& use : found.formats) {
            // printfArguments appends, so both strings must start empty for each use. "%s -> %s"
            // gives "ss" and "You got %d coins!" gives "i".
            std::string wanted;
            ASSERT_TRUE(printfArguments(use.builtIn, wanted, error)) << use.where << ": " << error;
            const auto text = texts.find(use.key);
            if (text == texts.end()) {
                continue; // reported by NamesInTheGameSourcesExist
            }
            std::string got;
            EXPECT_TRUE(printfArguments(text->second, got, error)) << language << ": " << error;
            // The letters are compared in order, so a translation that swaps a %s and a %d fails
            // even though it has the same number of arguments.
            EXPECT_EQ(got, wanted)
                << language << ": \"" << use.key << "\" = \"" << text->second << "\", but "
                << use.where << " passes \"" << use.builtIn << "\"";
        }
    }
}

} // namespace
} // namespace zx::assettest
