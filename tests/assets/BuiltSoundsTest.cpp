// The sounds as built into <res>/data: each one a readable 16-bit mono PCM WAV
// of sensible length with something audible in it.

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_mixer.h>

#include <gtest/gtest.h>

#include "tests/assets/AssetChecks.h"
#include "tools/assetgen/Sounds.h"

namespace zx::assettest {
namespace {

TEST(BuiltSounds, EveryManifestSoundIsAnAudibleWavOfSensibleLength) {
    const std::optional<std::string> manifest = readFile(sourceDir() / "assets" / "sounds.tsv");
    ASSERT_TRUE(manifest);
    std::vector<assetgen::SoundRecipe> recipes;
    std::string error;
    ASSERT_TRUE(assetgen::parseSoundManifest(*manifest, "sounds.tsv", recipes, error)) << error;
    ASSERT_FALSE(recipes.empty());
    uintmax_t totalBytes = 0;
    for (const assetgen::SoundRecipe& recipe : recipes) {
        SCOPED_TRACE(recipe.name);
        const std::optional<std::string> bytes = readFile(resourcesDir() / "data" / recipe.file);
        ASSERT_TRUE(bytes) << recipe.file << " is not built";
        totalBytes += bytes->size();
        ASSERT_GE(bytes->size(), 44u);
        const auto u32 = [&](size_t at) {
            uint32_t v;
            std::memcpy(&v, bytes->data() + at, 4);
            return v;
        };
        const auto u16 = [&](size_t at) {
            uint16_t v;
            std::memcpy(&v, bytes->data() + at, 2);
            return v;
        };
        EXPECT_EQ(bytes->substr(0, 4), "RIFF");
        EXPECT_EQ(bytes->substr(8, 4), "WAVE");
        EXPECT_EQ(u32(4), bytes->size() - 8);
        EXPECT_EQ(u16(20), 1) << "PCM";
        EXPECT_EQ(u16(22), 1) << "mono";
        EXPECT_EQ(u16(34), 16) << "16 bits";
        const uint32_t rate = u32(24);
        const uint32_t dataBytes = u32(40);
        ASSERT_EQ(dataBytes, bytes->size() - 44);
        const double seconds = dataBytes / 2.0 / rate;
        if (recipe.music) {
            EXPECT_GE(seconds, 2.0) << "a music loop shorter than that repeats too often";
            EXPECT_LE(seconds, assetgen::kMaxMusicSeconds);
        } else {
            EXPECT_GT(seconds, 0.01);
            EXPECT_LE(seconds, assetgen::kMaxEffectSeconds);
        }
        int peak = 0;
        for (size_t at = 44; at + 1 < bytes->size(); at += 2) {
            peak = std::max(peak, std::abs(static_cast<int>(static_cast<int16_t>(u16(at)))));
        }
        EXPECT_GT(peak, 32767 / 10) << "too quiet to hear";
    }
    EXPECT_LT(totalBytes, 8u * 1024 * 1024) << "the sound set should stay small";
}

std::vector<assetgen::SoundRecipe> manifestSounds() {
    std::vector<assetgen::SoundRecipe> recipes;
    const std::optional<std::string> manifest = readFile(sourceDir() / "assets" / "sounds.tsv");
    std::string error;
    EXPECT_TRUE(manifest && assetgen::parseSoundManifest(*manifest, "sounds.tsv", recipes, error))
        << error;
    return recipes;
}

// The samples of a built 16-bit mono WAV (the header is checked above).
std::vector<int16_t> builtSamples(const assetgen::SoundRecipe& recipe) {
    const std::optional<std::string> bytes = readFile(resourcesDir() / "data" / recipe.file);
    std::vector<int16_t> samples;
    if (bytes && bytes->size() > 44) {
        samples.resize((bytes->size() - 44) / 2);
        std::memcpy(samples.data(), bytes->data() + 44, samples.size() * 2);
    }
    return samples;
}

// On a phone speaker every effect is about as loud as the next: measured as
// the speaker plays it (the RMS of the loudest 0.3 s above 400 Hz), each lies
// within 3 dB of -16 dBFS. The guns, which the game plays at a tenth of the
// volume, are held as loud as a shot can be made, within 3 dB of -10 dBFS. And
// each effect has real content above 500 Hz: at least a quarter of its power.
TEST(BuiltSounds, EffectsAreEvenlyLoudOnAPhoneSpeaker) {
    constexpr double kEffects[2] = {-19.0, -13.0};
    constexpr double kGuns[2] = {-13.0, -7.0};
    size_t effects = 0;
    for (const assetgen::SoundRecipe& recipe : manifestSounds()) {
        if (recipe.music) {
            continue;
        }
        ++effects;
        const std::vector<int16_t> samples = builtSamples(recipe);
        ASSERT_FALSE(samples.empty()) << recipe.file;
        const bool gun = recipe.name.rfind("gun", 0) == 0;
        const double* window = gun ? kGuns : kEffects;
        const double speaker = assetgen::speakerLoudness(samples, assetgen::kSoundSampleRate);
        EXPECT_GE(speaker, window[0]) << recipe.name;
        EXPECT_LE(speaker, window[1]) << recipe.name;
        const double full = assetgen::speakerLoudness(samples, assetgen::kSoundSampleRate, 20.0);
        const double above500 =
            assetgen::speakerLoudness(samples, assetgen::kSoundSampleRate, 500.0);
        EXPECT_LE(full - above500, 6.0) << recipe.name << ": too little above 500 Hz";
    }
    EXPECT_GT(effects, 40u);
}

// Where a loop starts again: the jump from the last sample to the first, and
// the largest step between neighbouring samples within span of the seam.
struct Seam {
    int across = 0;
    int around = 0;
};

Seam seamOf(const std::vector<int16_t>& s, size_t span) {
    Seam seam;
    if (s.size() < 2 * span + 2) {
        return seam;
    }
    seam.across = std::abs(s.front() - s.back());
    for (size_t i = 0; i < span; ++i) {
        seam.around = std::max(seam.around, std::abs(s[i + 1] - s[i]));
        const size_t j = s.size() - 2 - i;
        seam.around = std::max(seam.around, std::abs(s[j + 1] - s[j]));
    }
    return seam;
}

// A click is a jump across the seam larger than anything the sound does just
// before or after it (a whisper of 1% of full scale is let through).
bool clicksAtTheSeam(const std::vector<int16_t>& s) {
    const Seam seam = seamOf(s, assetgen::kSoundSampleRate / 100);
    return seam.across > std::max(seam.around, 328);
}

std::vector<int16_t> sineLoop(double seconds) {
    std::vector<int16_t> out(static_cast<size_t>(seconds * assetgen::kSoundSampleRate));
    for (size_t i = 0; i < out.size(); ++i) {
        out[i] = static_cast<int16_t>(
            16000 * std::sin(6.283185307179586 * 220 * i / assetgen::kSoundSampleRate));
    }
    return out;
}

TEST(BuiltSounds, TheSeamCheckHearsACutNote) {
    EXPECT_FALSE(clicksAtTheSeam(sineLoop(1.0))) << "220 whole cycles join smoothly";
    EXPECT_TRUE(clicksAtTheSeam(sineLoop(0.5011))) << "a note cut mid-cycle";
    std::vector<int16_t> fadedOut = sineLoop(0.5011);
    for (size_t i = 0; i < 200; ++i) {
        fadedOut[fadedOut.size() - 1 - i] =
            static_cast<int16_t>(fadedOut[fadedOut.size() - 1 - i] * i / 200);
    }
    EXPECT_FALSE(clicksAtTheSeam(fadedOut)) << "the same note released";
}

TEST(BuiltSounds, TheMusicIsALongPieceThatLoopsWithoutAClick) {
    size_t pieces = 0;
    for (const assetgen::SoundRecipe& recipe : manifestSounds()) {
        if (!recipe.music) {
            continue;
        }
        ++pieces;
        const std::vector<int16_t> samples = builtSamples(recipe);
        const double seconds = static_cast<double>(samples.size()) / assetgen::kSoundSampleRate;
        EXPECT_GE(seconds, 60.0) << recipe.name << ": a run hears it many times over";
        EXPECT_LE(seconds, 90.0) << recipe.name;
        EXPECT_FALSE(clicksAtTheSeam(samples)) << recipe.name;
    }
    EXPECT_GT(pieces, 0u);
}

// The mixer decodes every built file the way the audio engine opens it: by
// content, so an effect shipped under an .mp3 name with WAV data plays too.
TEST(BuiltSounds, TheMixerDecodesEveryFile) {
    const std::optional<std::string> manifest = readFile(sourceDir() / "assets" / "sounds.tsv");
    ASSERT_TRUE(manifest);
    std::vector<assetgen::SoundRecipe> recipes;
    std::string error;
    ASSERT_TRUE(assetgen::parseSoundManifest(*manifest, "sounds.tsv", recipes, error)) << error;
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
    // The test program runs on SDL's dummy audio driver, which always opens.
    ASSERT_EQ(Mix_OpenAudio(22050, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
    for (const assetgen::SoundRecipe& recipe : recipes) {
        const std::string path = (resourcesDir() / "data" / recipe.file).string();
        if (recipe.music) {
            Mix_Music* music = Mix_LoadMUS_RW(SDL_RWFromFile(path.c_str(), "rb"), 1);
            EXPECT_NE(music, nullptr) << recipe.name << ": " << Mix_GetError();
            if (music != nullptr) {
                EXPECT_EQ(Mix_GetMusicType(music), MUS_WAV) << recipe.name;
                Mix_FreeMusic(music);
            }
        } else {
            Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromFile(path.c_str(), "rb"), 1);
            EXPECT_NE(chunk, nullptr) << recipe.name << ": " << Mix_GetError();
            if (chunk != nullptr) {
                EXPECT_GT(chunk->alen, 0u) << recipe.name;
                Mix_FreeChunk(chunk);
            }
        }
    }
    Mix_CloseAudio();
    SDL_Quit();
}

} // namespace
} // namespace zx::assettest
