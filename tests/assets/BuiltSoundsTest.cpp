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
