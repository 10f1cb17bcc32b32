/*
 * Gives parseOptions lists of words as a command line would hold them and checks the error text
 * and the values that come back, then holds helpText against optionTable. An empty error means the
 * words were accepted, and the first two tests assert that before they look at a value.
 */
#include "desktop/Options.h"

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace zx::desktop {
namespace {

TEST(OptionsTest, ValuesComeSeparateOrAfterAnEqualsSign) {
    // Both forms are mixed, so a slip in one would shift the words after it: --fps takes the next
    // word, --seconds=2.5 carries its own, and --input=--script keeps a value that itself starts
    // with dashes.
    const ParsedOptions parsed =
        parseOptions({"--headless", "--seconds=2.5", "--fps", "30", "--start-time=0", "--lang",
                      "ko_KR.UTF-8", "--host=unreachable", "--data-dir", "--odd name", "--scale",
                      "1.5", "--summary", "--input=--script", "--screenshot", "s.png"});
    ASSERT_EQ(parsed.error, "");
    const Options& o = parsed.options;
    EXPECT_TRUE(o.headless);
    EXPECT_DOUBLE_EQ(o.seconds.value_or(0), 2.5);
    EXPECT_EQ(o.fps, 30);
    // The fallback -1 differs from the expected 0, so a start time that got lost fails here
    // instead of passing as 0.
    EXPECT_DOUBLE_EQ(o.startTime.value_or(-1), 0);
    EXPECT_EQ(o.language, "ko");
    EXPECT_EQ(o.host, HostKind::Unreachable);
    EXPECT_EQ(o.dataDir, "--odd name") << "the word after an option is its value, whatever it is";
    EXPECT_FLOAT_EQ(o.scale, 1.5f);
    EXPECT_TRUE(o.summary);
    EXPECT_EQ(o.inputFile, "--script");
    EXPECT_EQ(o.screenshot, "s.png");
}

TEST(OptionsTest, NothingGivenMeansTheDefaults) {
    const ParsedOptions parsed = parseOptions({});
    ASSERT_EQ(parsed.error, "");
    EXPECT_FALSE(parsed.options.headless);
    EXPECT_FALSE(parsed.options.seconds);
    EXPECT_EQ(parsed.options.fps, 60);
    EXPECT_EQ(parsed.options.host, HostKind::Desktop);
    EXPECT_FLOAT_EQ(parsed.options.scale, 0);
}

TEST(OptionsTest, EdgesOfTheRangesAreAccepted) {
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"--fps", "1"},
                                               {"--fps", "1000"},
                                               {"--start-time", "4102444800"},
                                               {"--scale", "0.25"},
                                               {"--scale", "4"},
                                               {"--seconds", "0.001"}})
        EXPECT_EQ(parseOptions(args).error, "") << args[0] << " " << args[1];
}

TEST(OptionsTest, HelpHasOneLinePerOption) {
    const std::string help = helpText("zumbrelix");
    for (const OptionSpec& spec : optionTable()) {
        int lines = 0;
        std::istringstream in(help);
        // The name must be followed by a space or end the line, so a name that only begins a
        // longer one, as --start would --start-time, is not counted.
        for (std::string line; std::getline(in, line);)
            if (line.find(std::string("--") + spec.name + " ") != std::string::npos ||
                line.ends_with(std::string("--") + spec.name))
                ++lines;
        EXPECT_EQ(lines, 1) << spec.name;
    }
}

} // namespace
} // namespace zx::desktop
