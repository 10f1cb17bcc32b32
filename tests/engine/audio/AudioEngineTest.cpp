/*
 * Exercises the audio engine on top of the real SDL_mixer, by default with SDL's dummy driver so
 * that no sound hardware is needed. SetUp writes small generated WAV files to a temporary
 * directory, points FileUtils at it, captures log lines and only then creates the engine. The
 * tests read results back through effect ids, the engine's state, the mixer's own volumes and the
 * captured log. Some tests end the engine and create it anew, because whether a device is used is
 * settled at creation.
 */
#include "engine/audio/AudioEngine.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <SDL_mixer.h>

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "tests/engine/platform/ScopedEnv.h"
#include "tests/engine/platform/TempDir.h"

namespace zx {
namespace {

// A mono 16-bit WAV of a few hundred samples of a sine.
std::string sineWav(int samples = 400, int rate = 22050) {
    // Appends the low bytes of v, lowest first, as WAV requires: 836 (0x344) in four bytes becomes
    // 44 03 00 00.
    auto le = [](std::string& s, std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            s += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples) * 2;
    std::string w = "RIFF";
    // The RIFF size covers all that follows this field: 4 bytes for WAVE, 24 for the format chunk,
    // 8 for the data header, then the samples.
    le(w, 36 + dataBytes, 4);
    w += "WAVEfmt ";
    le(w, 16, 4);
    le(w, 1, 2); // PCM
    le(w, 1, 2); // mono
    le(w, static_cast<std::uint32_t>(rate), 4);
    // Bytes per second: one channel of two bytes per sample. The next two fields are the frame
    // size in bytes and the bits per sample.
    le(w, static_cast<std::uint32_t>(rate) * 2, 4);
    le(w, 2, 2);
    le(w, 16, 2);
    w += "data";
    le(w, dataBytes, 4);
    for (int i = 0; i < samples; ++i) {
        const double v = std::sin(2 * M_PI * 440 * i / rate) * 12000;
        // Going through int16_t keeps the sign, and the mask cuts the widened value back to 16
        // bits, so -1 is written as FFFF.
        le(w, static_cast<std::uint32_t>(static_cast<std::int16_t>(v)) & 0xFFFF, 2);
    }
    return w;
}

class AudioEngineTest : public ::testing::Test {
protected:
    // The final 0 in setenv leaves a driver already set in the environment in force. The engine
    // comes last, so it finds the search paths and the log sink in place.
    void SetUp() override {
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        res_.write("data/btn1.wav", sineWav());
        res_.write("data/btn2.wav", sineWav());     // the game asks for "btn2.mp3"
        res_.write("data/main.mp3", sineWav(4000)); // WAV content under an mp3 name
        // Found by name but not decodable, which is a different failure from a missing file.
        res_.write("data/broken.wav", "RIFF not really");
        FileUtils::destroyInstance();
        FileUtils::getInstance()->setResourceRoot(res_.path());
        FileUtils::getInstance()->setSearchPaths({"hd", "data"});
        Log::setSink([this](LogLevel, std::string_view line) { logged_.emplace_back(line); });
        AudioEngine::setDeviceEnabled(true);
        audio_ = AudioEngine::getInstance();
    }
    // The device switch is static and would carry over into the next test if left off. The sink
    // captures this fixture, so it must be cleared before the fixture is destroyed.
    void TearDown() override {
        AudioEngine::end();
        AudioEngine::setDeviceEnabled(true);
        Log::setSink(nullptr);
        FileUtils::destroyInstance();
    }
    // The mixer's volume of the one channel that is playing.
    static int playingChannelVolume() {
        // Passing -1 to these two mixer calls only queries: the first returns the channel count,
        // the second the volume. The first playing channel wins, so callers must have just one
        // sound running.
        for (int ch = 0; ch < Mix_AllocateChannels(-1); ++ch)
            if (Mix_Playing(ch))
                return Mix_Volume(ch, -1);
        return -1;
    }
    std::size_t linesMentioning(const std::string& text) const {
        std::size_t n = 0;
        // Adds one per matching line, however often the text occurs in it.
        for (const std::string& line : logged_)
            n += line.find(text) != std::string::npos;
        return n;
    }

    test::TempDir res_;
    AudioEngine* audio_ = nullptr;
    std::vector<std::string> logged_;
};

TEST_F(AudioEngineTest, LoopingEffectsPlayUntilStoppedEachByItsId) {
    ASSERT_TRUE(audio_->isDeviceOpen());
    // The clip lasts about 18 ms (400 / 22050 s), so the tests loop it to be sure it is still
    // playing when they look.
    const unsigned a = audio_->playEffect("btn1.wav", true);
    const unsigned b = audio_->playEffect("btn1.wav", true);
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    EXPECT_NE(a, b);
    EXPECT_TRUE(audio_->isEffectPlaying(a));
    audio_->stopEffect(a);
    EXPECT_FALSE(audio_->isEffectPlaying(a));
    EXPECT_TRUE(audio_->isEffectPlaying(b));

    audio_->pauseAllEffects();
    // A paused effect reports as not playing, but it keeps its id, and resuming brings it back.
    EXPECT_FALSE(audio_->isEffectPlaying(b));
    audio_->resumeAllEffects();
    EXPECT_TRUE(audio_->isEffectPlaying(b));
    audio_->stopAllEffects();
    EXPECT_FALSE(audio_->isEffectPlaying(b));
}

// Stopping the first sound frees its channel for the second. An id must therefore stand for one
// play and not for a channel, or a late stop or pause would hit the wrong sound.
TEST_F(AudioEngineTest, AStoppedIdNeverStopsTheSoundThatReusedItsChannel) {
    const unsigned first = audio_->playEffect("btn1.wav", true);
    audio_->stopEffect(first);
    const unsigned second = audio_->playEffect("btn1.wav", true);
    ASSERT_NE(second, 0u);
    audio_->stopEffect(first);
    audio_->pauseEffect(first);
    EXPECT_TRUE(audio_->isEffectPlaying(second));
}

TEST_F(AudioEngineTest, ANameIsFoundInTheOtherFormatsAndByContent) {
    EXPECT_NE(audio_->playEffect("btn2.mp3", true), 0u); // shipped as btn2.wav
    EXPECT_NE(audio_->playEffect("btn1.ogg", true), 0u); // shipped as btn1.wav
    audio_->playBackgroundMusic("main.mp3", true);       // WAV data in an .mp3
    EXPECT_TRUE(audio_->isBackgroundMusicPlaying());
    audio_->playBackgroundMusic("main.wav", true); // and the other way round
    EXPECT_TRUE(audio_->isBackgroundMusicPlaying());
    // Finding a sound under another extension counts as success and must not be reported.
    EXPECT_TRUE(logged_.empty());
}

TEST_F(AudioEngineTest, AMissingOrBrokenSoundIsLoggedOnceAndSkipped) {
    // Playing and preloading ask for zombie9.mp3 six times in all, yet one line is expected, so
    // both paths must share the record of what was already reported.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(audio_->playEffect("zombie9.mp3"), 0u);
        EXPECT_EQ(audio_->playEffect("broken.wav"), 0u);
        audio_->playBackgroundMusic("nothing.mp3", true);
        audio_->preloadEffect("zombie9.mp3");
    }
    EXPECT_FALSE(audio_->isBackgroundMusicPlaying());
    EXPECT_EQ(linesMentioning("zombie9.mp3"), 1u);
    EXPECT_EQ(linesMentioning("broken.wav"), 1u);
    EXPECT_EQ(linesMentioning("nothing.mp3"), 1u);
    EXPECT_NE(audio_->playEffect("btn1.wav", true), 0u); // the rest still plays
}

TEST_F(AudioEngineTest, MusicPausesResumesAndStops) {
    audio_->preloadBackgroundMusic("main.mp3");
    EXPECT_FALSE(audio_->isBackgroundMusicPlaying());
    audio_->playBackgroundMusic("main.mp3", true);
    EXPECT_TRUE(audio_->isBackgroundMusicPlaying());
    audio_->pauseBackgroundMusic();
    EXPECT_FALSE(audio_->isBackgroundMusicPlaying());
    audio_->resumeBackgroundMusic();
    EXPECT_TRUE(audio_->isBackgroundMusicPlaying());
    audio_->stopBackgroundMusic();
    EXPECT_FALSE(audio_->isBackgroundMusicPlaying());
    audio_->resumeBackgroundMusic(); // nothing to resume: harmless
    EXPECT_FALSE(audio_->isBackgroundMusicPlaying());
    audio_->playBackgroundMusic("main.mp3", true);
    audio_->pauseBackgroundMusic();
    // A pause flag left over from the previous play would make this one start silent or report as
    // not playing.
    audio_->playBackgroundMusic("main.mp3", true); // a new play is not paused
    EXPECT_TRUE(audio_->isBackgroundMusicPlaying());
}

TEST_F(AudioEngineTest, VolumesAreClampedAndReachTheMixer) {
    const struct {
        float set;
        // NAN is expected to give 0. It fails every ordered comparison, so a clamp built only from
        // < and > would let it through.
        float got;
    } cases[] = {{0.5f, 0.5f}, {-1.0f, 0.0f}, {7.0f, 1.0f}, {NAN, 0.0f}};
    for (const auto& c : cases) {
        audio_->setBackgroundMusicVolume(c.set);
        audio_->setEffectsVolume(c.set);
        EXPECT_EQ(audio_->getBackgroundMusicVolume(), c.got) << c.set;
        EXPECT_EQ(audio_->getEffectsVolume(), c.got) << c.set;
    }
    audio_->setBackgroundMusicVolume(0.25f);
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 4);

    audio_->setEffectsVolume(1.0f);
    // The last argument is the gain. With MIX_MAX_VOLUME at 128 the channel gets 128 x 0.5 x 1.0 =
    // 64, and 32 once the effects volume is halved.
    ASSERT_NE(audio_->playEffect("btn1.wav", true, 1.0f, 0.0f, 0.5f), 0u);
    EXPECT_EQ(playingChannelVolume(), MIX_MAX_VOLUME / 2); // gain x effects volume
    audio_->setEffectsVolume(0.5f);                        // applies to what plays
    EXPECT_EQ(playingChannelVolume(), MIX_MAX_VOLUME / 4);
}

TEST_F(AudioEngineTest, UnloadingAnEffectStopsItAndAReplayLoadsItAgain) {
    const unsigned id = audio_->playEffect("btn1.wav", true);
    audio_->unloadEffect("btn1.wav");
    EXPECT_FALSE(audio_->isEffectPlaying(id));
    audio_->unloadEffect("never loaded.wav"); // harmless
    // No preload is needed after an unload: playing reads the file again by itself.
    EXPECT_TRUE(audio_->isEffectPlaying(audio_->playEffect("btn1.wav", true)));
}

TEST_F(AudioEngineTest, WithoutADeviceEveryCallIsHarmless) {
    // Ends the instance made by SetUp, so audio_ must not be used from here on. The switch has to
    // change before getInstance() creates the next one.
    AudioEngine::end();
    AudioEngine::setDeviceEnabled(false);
    AudioEngine* silent = AudioEngine::getInstance();
    EXPECT_FALSE(silent->isDeviceOpen());
    silent->preloadBackgroundMusic("main.mp3");
    silent->playBackgroundMusic("main.mp3", true);
    EXPECT_FALSE(silent->isBackgroundMusicPlaying());
    silent->pauseBackgroundMusic();
    silent->resumeBackgroundMusic();
    silent->stopBackgroundMusic();
    silent->preloadEffect("btn1.wav");
    const unsigned id = silent->playEffect("btn1.wav", true);
    // 0 is the id for no sound, and the calls below must accept it.
    EXPECT_EQ(id, 0u);
    EXPECT_FALSE(silent->isEffectPlaying(id));
    silent->stopEffect(id);
    silent->pauseAllEffects();
    silent->resumeAllEffects();
    silent->stopAllEffects();
    silent->unloadEffect("btn1.wav");
    silent->setEffectsVolume(0.3f);
    // Volumes are remembered even with no mixer to pass them to.
    EXPECT_EQ(silent->getEffectsVolume(), 0.3f);
    // Missing sounds are still reported, so a headless run shows them.
    silent->playEffect("zombie9.mp3");
    EXPECT_EQ(linesMentioning("zombie9.mp3"), 1u);
}

// With no device the mixer cannot open: the engine goes silent by itself.
TEST_F(AudioEngineTest, AnAudioDeviceThatCannotOpenLeavesTheEngineSilent) {
    AudioEngine::end();
    // Must sit between end() and getInstance(): the driver name is read when the new instance
    // opens its device.
    test::ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    AudioEngine* audio = AudioEngine::getInstance();
    EXPECT_FALSE(audio->isDeviceOpen());
    EXPECT_EQ(audio->playEffect("btn1.wav"), 0u);
    audio->playBackgroundMusic("main.mp3", true);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    // A device that fails to open has to leave a trace in the log, since the engine otherwise just
    // stays quiet.
    EXPECT_FALSE(logged_.empty());
    // TearDown calls end() again, so it has to cope with there being no instance left.
    AudioEngine::end();
}

} // namespace
} // namespace zx
