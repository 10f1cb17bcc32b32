// The sound generator's manifest reader and writer: bad lines are refused with
// their line number, the synthesis is deterministic, and the WAV bytes are
// what a reader expects.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "tools/assetgen/Sounds.h"

namespace zx::assetgen {
namespace {

// Uses EXPECT_FALSE because gtest's ASSERT macros cannot return from a function that has a result.
// If the manifest is accepted after all, the test fails with its text and the caller still gets
// whatever error holds.
std::string parseError(const std::string& manifest) {
    std::vector<SoundRecipe> recipes;
    std::string error;
    EXPECT_FALSE(parseSoundManifest(manifest, "sounds.tsv", recipes, error)) << manifest;
    return error;
}

TEST(SoundManifest, BadLinesAreRefusedWithTheirLineNumber) {
    const std::pair<const char*, const char*> cases[] = {
        {"# c\nbtn1.wav\tsfx", "sounds.tsv:2: expected name<TAB>sfx|music<TAB>voices"},
        {"btn1\tsfx\ttone f=440 len=0.1", "sounds.tsv:1: 'btn1' is not a sound file name"},
        {"a.wav\tloud\ttone f=440 len=0.1", "sounds.tsv:1: unknown sound kind 'loud'"},
        {"a.wav\tsfx\tbeep f=440", "sounds.tsv:1: unknown voice 'beep'"},
        {"a.wav\tsfx\ttone len=0.1", "sounds.tsv:1: tone needs f="},
        {"a.wav\tsfx\ttone f=440", "sounds.tsv:1: tone needs len="},
        {"a.wav\tsfx\ttone f=4x0 len=0.1", "sounds.tsv:1: bad number '4x0' for f"},
        {"a.wav\tsfx\ttone f=440 len=0.1 lp=300", "sounds.tsv:1: unknown setting 'lp' for tone"},
        {"a.wav\tsfx\ttone f=440 len=0.1 amp=2", "sounds.tsv:1: amp must be above 0"},
        {"a.wav\tsfx\ttone f=12000 len=0.1", "sounds.tsv:1: frequencies must lie"},
        {"a.wav\tsfx\ttone f=440 len=0.1;;noise len=0.1", "sounds.tsv:1: empty voice"},
        {"a.wav\tsfx\tseq notes=C4,H4", "sounds.tsv:1: bad note 'H4'"},
        {"a.wav\tsfx\tseq notes=C4,x", "sounds.tsv:1: 'x' hits need wave=noise"},
        {"a.wav\tsfx\ttone f=440 len=1.6", "sounds.tsv:1: lasts 1.60 s, longer than 1.5 s"},
        {"a.wav\tmusic\tseq notes=C4 step=91", "sounds.tsv:1: lasts 91.00 s, longer than 90.0 s"},
        {"a.wav\tsfx level=loud\ttone f=440 len=0.1", "sounds.tsv:1: after the kind only level="},
        {"a.wav\tsfx level=-1\ttone f=440 len=0.1", "sounds.tsv:1: after the kind only level="},
        {"a.wav\tsfx volume=3\ttone f=440 len=0.1", "sounds.tsv:1: after the kind only level="},
        {"a.wav\tsfx\ttone f=440 len=0.1 hp=300", "sounds.tsv:1: unknown setting 'hp' for tone"},
        {"# c\na.wav\tsfx\ttone f=440 len=0.1; \\\n  tone len=0.2\nb.wav\tsfx\tnoise len=0.1",
         "sounds.tsv:2: tone needs f="},
        {"a.wav\tsfx\ttone f=440 len=0.1\n\na.wav\tsfx\ttone f=440 len=0.1",
         "sounds.tsv:3: 'a.wav' is already defined on line 1"},
        {"a.wav\tsfx\ttone f=440 len=0.1\na.mp3\tsfx\ttone f=440 len=0.1",
         "sounds.tsv:2: writes a.wav like line 1"},
        {"a.mp3\tsfx\ttone f=440 len=0.1\tsub/a.mp3", "sounds.tsv:1: 'sub/a.mp3' is not a sound"},
    };
    for (const auto& [manifest, expected] : cases) {
        // rfind with position 0 can match only at the very start, so this is a prefix test: the
        // line number and reason are fixed, while the rest of the message may change freely.
        const std::string error = parseError(manifest);
        EXPECT_EQ(error.rfind(expected, 0), 0u) << "got: " << error;
    }
}

TEST(SoundManifest, NamesMapToTheFilesTheAudioEngineLooksFor) {
    std::vector<SoundRecipe> recipes;
    std::string error;
    ASSERT_TRUE(parseSoundManifest("# head\r\nbtn1.wav\tsfx\ttone f=880 len=0.05\r\n"
                                   "main.mp3\tmusic\tseq notes=A4,-,C5 step=0.5 rep=4\n"
                                   "fire.mp3\tsfx\tnoise len=0.2 lp=900\tfire.mp3\n",
                                   "sounds.tsv", recipes, error))
        << error;
    ASSERT_EQ(recipes.size(), 3u);
    EXPECT_EQ(recipes[0].file, "btn1.wav");
    EXPECT_EQ(recipes[0].line, 2);
    EXPECT_EQ(recipes[1].file, "main.wav");
    EXPECT_TRUE(recipes[1].music);
    EXPECT_DOUBLE_EQ(recipes[1].duration(), 6.0) << "three steps of 0.5 s, four times";
    EXPECT_EQ(recipes[2].file, "fire.mp3");
}

TEST(SoundManifest, SynthesisIsDeterministicAndAudible) {
    std::vector<SoundRecipe> recipes;
    std::string error;
    // Both entries have identical voices, so a difference between their samples must come from the
    // entry itself and not from its settings.
    ASSERT_TRUE(
        parseSoundManifest("a.wav\tsfx\tnoise len=0.3 lp=2000 amp=0.8; tone f=300 len=0.2\n"
                           "b.wav\tsfx\tnoise len=0.3 lp=2000 amp=0.8; tone f=300 len=0.2\n",
                           "sounds.tsv", recipes, error))
        << error;
    const std::vector<int16_t> first = renderSound(recipes[0]);
    EXPECT_EQ(first, renderSound(recipes[0]));
    EXPECT_NE(first, renderSound(recipes[1])) << "each sound has its own noise";
    // The two voices start together, so the longer one sets the length: 0.3 s, not 0.5 s. One
    // sample of slack allows for rounding.
    EXPECT_NEAR(static_cast<double>(first.size()), 0.3 * kSoundSampleRate, 1.0);
    int peak = 0;
    for (int16_t s : first) {
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    }
    EXPECT_GT(peak, 3000);
    EXPECT_LE(peak, 32767 * 0.95 + 1) << "loud mixes are scaled below clipping";
}

TEST(SoundManifest, ALineEndingInABackslashGoesOnOnTheNext) {
    std::vector<SoundRecipe> recipes;
    std::string error;
    ASSERT_TRUE(parseSoundManifest("a.wav\tsfx\ttone f=440 len=0.1; \\\n"
                                   "\tnoise len=0.2 at=0.1; \\\r\n"
                                   "\ttone f=880 len=0.1\n"
                                   "b.wav\tsfx\tnoise len=0.1\n",
                                   "sounds.tsv", recipes, error))
        << error;
    ASSERT_EQ(recipes.size(), 2u);
    EXPECT_EQ(recipes[0].voices.size(), 3u);
    EXPECT_DOUBLE_EQ(recipes[0].duration(), 0.3);
    EXPECT_EQ(recipes[1].line, 4);
}

// Samples are doubles with 1.0 as full scale, starting at phase zero; the count is rounded down to
// whole samples.
std::vector<double> sine(double hz, double amplitude, double seconds) {
    std::vector<double> out(static_cast<size_t>(seconds * kSoundSampleRate));
    for (size_t i = 0; i < out.size(); ++i) {
        out[i] = amplitude * std::sin(6.283185307179586 * hz * i / kSoundSampleRate);
    }
    return out;
}

TEST(SpeakerLoudness, MeasuresTheLoudestWindowAboveTheCutoff) {
    // a half-scale sine has an RMS of 0.354: -9.0 dB below full scale
    struct Case {
        const char* what;
        std::vector<double> samples;
        double low, high;
    };
    // The burst fills a third of the 0.3 s window, so its mean power drops by 10*log10(3), about
    // 4.8 dB: -9.0 becomes -13.8, the middle of the range expected below. Zeros pad it to one
    // second.
    std::vector<double> burst = sine(1000, 0.5, 0.1);
    burst.resize(kSoundSampleRate, 0.0);
    // Only the second half sounds, so a measurement taken from the start, or averaged over the
    // whole second, would come out too low.
    std::vector<double> late = sine(1000, 0.5, 1.0);
    std::fill(late.begin(), late.begin() + kSoundSampleRate / 2, 0.0);
    const Case cases[] = {
        {"1 kHz, well above the cutoff", sine(1000, 0.5, 1.0), -9.4, -8.6},
        {"100 Hz, what a phone cannot play", sine(100, 0.5, 1.0), -120, -40},
        {"a 0.1 s burst in the 0.3 s window", burst, -14.2, -13.4},
        {"the loudest part counts, wherever it is", late, -9.4, -8.6},
        {"silence", std::vector<double>(1000, 0.0), -120, -120},
    };
    // The cutoff and window length are left at their defaults here. Silence has equal bounds
    // because it must give exactly -120, a finite floor where the logarithm of zero would be minus
    // infinity.
    for (const Case& c : cases) {
        const double loudness = speakerLoudness(c.samples, kSoundSampleRate);
        EXPECT_GE(loudness, c.low) << c.what;
        EXPECT_LE(loudness, c.high) << c.what;
    }
}

TEST(SoundManifest, EffectsAreBroughtToTheirLevelWithoutClipping) {
    std::vector<SoundRecipe> recipes;
    std::string error;
    ASSERT_TRUE(parseSoundManifest("quiet.wav\tsfx\ttone f=2000 len=0.4 amp=0.02\n"
                                   "loud.wav\tsfx\ttone f=2000 wave=square len=0.4 amp=1; "
                                   "noise len=0.4 amp=1\n"
                                   "gun.wav\tsfx level=-10\tnoise len=0.4 hp=800 amp=0.1\n",
                                   "sounds.tsv", recipes, error))
        << error;
    // Matches the recipes by index: the first two name no level and get kEffectLevel, while the
    // gun sets its own with level=-10.
    const double levels[] = {kEffectLevel, kEffectLevel, -10.0};
    // Level and peak are checked on the same samples, since either is easy to meet alone: the
    // quiet tone must be raised a long way, while the full-scale square wave with noise must reach
    // its level with its peaks still held under 95% of full scale.
    for (size_t i = 0; i < recipes.size(); ++i) {
        const std::vector<int16_t> samples = renderSound(recipes[i]);
        EXPECT_NEAR(speakerLoudness(samples, kSoundSampleRate), levels[i], 0.5) << recipes[i].name;
        int peak = 0;
        for (int16_t v : samples) {
            peak = std::max(peak, std::abs(static_cast<int>(v)));
        }
        EXPECT_LE(peak, 32767 * 0.95 + 1) << recipes[i].name << ": peaks are rounded off";
    }
}

TEST(SoundManifest, WavBytesCarryAPlainPcmHeader) {
    // Five samples of two bytes make 10 data bytes after the 44-byte header. The last two are the
    // extremes of int16_t, where a wrong conversion would wrap or clip.
    const std::vector<int16_t> samples = {0, 1000, -1000, 32767, -32768};
    const std::string bytes = wavFileBytes(samples, 22050);
    ASSERT_EQ(bytes.size(), 44u + 10u);
    // memcpy reads at any offset without alignment trouble. The bytes are taken in host order,
    // which agrees with the little-endian WAV format only on a little-endian machine.
    const auto u32 = [&](size_t at) {
        uint32_t v;
        std::memcpy(&v, bytes.data() + at, 4);
        return v;
    };
    const auto u16 = [&](size_t at) {
        uint16_t v;
        std::memcpy(&v, bytes.data() + at, 2);
        return v;
    };
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    // The RIFF size leaves out its own 8-byte chunk header: 54 - 8 = 46.
    EXPECT_EQ(u32(4), 46u);
    EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(u16(20), 1) << "PCM";
    EXPECT_EQ(u16(22), 1) << "mono";
    EXPECT_EQ(u32(24), 22050u);
    // Bytes per second: 22050 samples of one channel at 2 bytes each.
    EXPECT_EQ(u32(28), 44100u);
    EXPECT_EQ(u16(34), 16);
    EXPECT_EQ(bytes.substr(36, 4), "data");
    EXPECT_EQ(u32(40), 10u);
    // Sample 3 starts at 44 + 3 * 2 = 50, and sample 4 at 52.
    EXPECT_EQ(static_cast<int16_t>(u16(50)), 32767);
    EXPECT_EQ(static_cast<int16_t>(u16(52)), -32768);
}

TEST(SoundManifest, CommandWritesEveryFileOrStopsAtTheBadLine) {
    namespace fs = std::filesystem;
    // The process id keeps test programs running at the same time out of each other's directory;
    // clearing it first removes leftovers from an earlier process with the same id.
    const fs::path dir = fs::temp_directory_path() / ("zx_sounds_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const auto write = [&](const std::string& text) {
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before the command reads it. Each call replaces the previous manifest.
        std::ofstream(dir / "sounds.tsv", std::ios::binary) << text;
    };
    write("a.wav\tsfx\ttone f=440 len=0.1\nb.mp3\tmusic\tseq notes=A4,C5 step=1\n");
    EXPECT_EQ(runSoundsCommand((dir / "sounds.tsv").string(), (dir / "out").string()), 0);
    EXPECT_TRUE(fs::is_regular_file(dir / "out" / "data" / "a.wav"));
    // Two steps of 1 s give 2 * kSoundSampleRate samples of 2 bytes each, plus the header. The
    // entry b.mp3 is written as b.wav.
    EXPECT_EQ(fs::file_size(dir / "out" / "data" / "b.wav"), 44u + 2u * 2 * kSoundSampleRate);

    // The first entry is good and the second bad, so the missing output directory shows that the
    // whole manifest is checked before anything is written.
    write("c.wav\tsfx\ttone f=440 len=0.1\nd.wav\tsfx\ttone len=0.1\n");
    testing::internal::CaptureStderr();
    EXPECT_EQ(runSoundsCommand((dir / "sounds.tsv").string(), (dir / "bad").string()), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "sounds.tsv:2: tone needs f=\n");
    EXPECT_FALSE(fs::exists(dir / "bad")) << "nothing is written from a bad manifest";

    // gtest allows one stderr capture at a time, so this one can start only after the previous
    // text has been fetched.
    testing::internal::CaptureStderr();
    EXPECT_EQ(runSoundsCommand((dir / "none.tsv").string(), (dir / "bad").string()), 1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot read"), std::string::npos);
    fs::remove_all(dir);
}

} // namespace
} // namespace zx::assetgen
