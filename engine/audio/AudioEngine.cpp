/*
 * Plays one background music and short effects through SDL_mixer, or stays silent when no device
 * is open. open_ picks the path: when it is false, play and preload calls only check once that the
 * file exists; when true, music() and chunk() load a sound on first use and cache the result by
 * name. playEffect claims a free mixer channel and records an id in the matching slot of
 * channels_, and later calls on that id find the channel again through channelOf. Volumes are
 * stored here as 0..1 and converted when handed to the mixer.
 */
#include "engine/audio/AudioEngine.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace zx {

namespace {

// The number of effects that can sound at once; a further one is not played.
constexpr int kChannels = 16;
constexpr int kFrequency = 44100;
// In sample frames: 1024 at 44100 Hz is about 23 ms of sound per buffer.
constexpr int kChunkSize = 1024;

// Never destroyed at exit on its own: tearing the mixer down during static
// destruction could run after SDL_Quit. end() is the one way out.
AudioEngine* gEngine = nullptr;
// Read only by the constructor, so changing it does not affect an engine that already exists.
bool gDeviceEnabled = true;

// NaN needs its own test: it fails both comparisons of std::clamp and would come out unchanged.
float clamp01(float v) {
    return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}

// Scales to the mixer's 0..128: 0.5 gives 64, and 0.3 gives 38.4, rounded to 38.
int mixerVolume(float v) {
    return static_cast<int>(std::lround(clamp01(v) * MIX_MAX_VOLUME));
}

std::string lowerExtension(const std::string& name, std::size_t dot) {
    std::string ext = name.substr(dot + 1);
    // The cast to unsigned char matters: std::tolower is undefined for negative values, which a
    // plain char may hold.
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

} // namespace

AudioEngine* AudioEngine::getInstance() {
    if (!gEngine)
        gEngine = new AudioEngine();
    return gEngine;
}

// The pointer is null before the destructor runs, and a call without an engine deletes null, which
// does nothing. Volumes go with the object, so the next engine starts at 1 again.
void AudioEngine::end() {
    delete std::exchange(gEngine, nullptr);
}

void AudioEngine::setDeviceEnabled(bool enabled) {
    gDeviceEnabled = enabled;
}

AudioEngine::AudioEngine() {
    if (!gDeviceEnabled) {
        ZX_LOGI("AudioEngine: no audio device wanted, sound is off");
        return;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        ZX_LOGW("AudioEngine: no audio (%s), sound is off", SDL_GetError());
        return;
    }
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, 2, kChunkSize) != 0) {
        ZX_LOGW("AudioEngine: cannot open the audio device (%s), sound is off", Mix_GetError());
        // Undoes the steps that succeeded, in reverse order, since the destructor does nothing
        // while open_ is false.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    open_ = true;
    // The mixer marks a paused channel with the tick count at the pause, so a
    // pause within the first millisecond after SDL started (tick 0) would be
    // no pause at all. Wait that millisecond out once.
    while (SDL_GetTicks() == 0)
        SDL_Delay(1);
    const int channels = Mix_AllocateChannels(kChannels);
    // One slot per channel the mixer really granted, at the same index as the mixer's channel
    // number.
    channels_.resize(static_cast<std::size_t>(std::max(channels, 0)));
    Mix_VolumeMusic(mixerVolume(musicVolume_));
}

AudioEngine::~AudioEngine() {
    if (!open_)
        return;
    // Playback stops before the sounds are freed, and the device closes only after that, because
    // the mixer reads chunk memory while it plays.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [name, chunk] : chunks_)
        if (chunk)
            Mix_FreeChunk(chunk);
    for (auto& [name, music] : musics_)
        if (music)
            Mix_FreeMusic(music);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Keyed by name alone: once a name has been logged, a different problem with it stays quiet too.
void AudioEngine::warnOnce(const std::string& name, const char* what) {
    if (warned_.insert(name).second)
        ZX_LOGW("AudioEngine: \"%s\" %s, skipped", name.c_str(), what);
}

void AudioEngine::check(const std::string& name) {
    // A headless game plays a sound many times a second; looking for its file
    // on disk each time would cost more than the frame.
    if (checked_.insert(name).second)
        resolve(name);
}

std::string AudioEngine::resolve(const std::string& name) {
    FileUtils* files = FileUtils::getInstance();
    std::string path = files->fullPathForFilename(name);
    if (!path.empty())
        return path;
    // The shipped files may be in another of the formats the mixer reads.
    const std::size_t dot = name.find_last_of('.');
    // A slash after the last dot means the dot belongs to a directory, as in "v1.2/boom", and the
    // name has no extension to swap.
    if (dot != std::string::npos && name.find('/', dot) == std::string::npos) {
        const std::string ext = lowerExtension(name, dot);
        if (ext == "mp3" || ext == "ogg" || ext == "wav") {
            for (const char* other : {"ogg", "wav", "mp3"}) {
                if (ext == other)
                    continue;
                // The prefix up to dot + 1 keeps the dot: "hit.mp3" becomes "hit.ogg", then
                // "hit.wav".
                path = files->fullPathForFilename(name.substr(0, dot + 1) + other);
                if (!path.empty())
                    return path;
            }
        }
    }
    warnOnce(name, "not found");
    return {};
}

Mix_Music* AudioEngine::music(const std::string& name) {
    if (auto it = musics_.find(name); it != musics_.end())
        return it->second;
    Mix_Music* loaded = nullptr;
    const std::string path = resolve(name);
    // The 1 passed to the loader hands it the stream, so rw is not closed here.
    if (!path.empty()) {
        // By content: a file's extension need not match what it holds.
        if (SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb"))
            loaded = Mix_LoadMUS_RW(rw, 1);
        if (!loaded)
            warnOnce(name, "cannot be decoded as music");
    }
    musics_[name] = loaded;
    return loaded;
}

// Needs the device open, since the mixer converts a chunk to the device's format while loading;
// callers test open_ first.
Mix_Chunk* AudioEngine::chunk(const std::string& name) {
    if (auto it = chunks_.find(name); it != chunks_.end())
        return it->second;
    Mix_Chunk* loaded = nullptr;
    const std::string path = resolve(name);
    if (!path.empty()) {
        if (SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb"))
            loaded = Mix_LoadWAV_RW(rw, 1);
        if (!loaded)
            warnOnce(name, "cannot be decoded as a sound");
    }
    chunks_[name] = loaded;
    return loaded;
}

void AudioEngine::preloadBackgroundMusic(const std::string& name) {
    if (open_)
        music(name);
    else
        check(name);
}

void AudioEngine::playBackgroundMusic(const std::string& name, bool loop) {
    if (!open_) {
        check(name);
        return;
    }
    // Loaded before the halt below, so a name that cannot be loaded leaves the current music
    // playing.
    Mix_Music* m = music(name);
    if (!m)
        return;
    Mix_HaltMusic();
    if (Mix_PlayMusic(m, loop ? -1 : 0) != 0)
        ZX_LOGW("AudioEngine: cannot play \"%s\": %s", name.c_str(), Mix_GetError());
    Mix_VolumeMusic(mixerVolume(musicVolume_));
}

void AudioEngine::stopBackgroundMusic() {
    if (open_)
        Mix_HaltMusic();
}

void AudioEngine::pauseBackgroundMusic() {
    if (open_)
        Mix_PauseMusic();
}

void AudioEngine::resumeBackgroundMusic() {
    if (open_)
        Mix_ResumeMusic();
}

bool AudioEngine::isBackgroundMusicPlaying() const {
    // The mixer counts paused music as playing, hence the second test.
    return open_ && Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0;
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    musicVolume_ = clamp01(volume);
    if (open_)
        Mix_VolumeMusic(mixerVolume(musicVolume_));
}

void AudioEngine::preloadEffect(const std::string& name) {
    if (open_)
        chunk(name);
    else
        check(name);
}

unsigned AudioEngine::playEffect(const std::string& name, bool loop, float /*pitch*/, float pan,
                                 float gain) {
    if (!open_) {
        check(name);
        return 0;
    }
    Mix_Chunk* c = chunk(name);
    if (!c)
        return 0;
    // Returns -1 when no channel is free; a sounding effect is not cut off to make room.
    const int channel = Mix_GroupAvailable(-1);
    if (channel < 0 || static_cast<std::size_t>(channel) >= channels_.size()) {
        ZX_LOGD("AudioEngine: every channel is busy, \"%s\" not played", name.c_str());
        return 0;
    }
    const unsigned id = nextId_++;
    // Zero means "no effect", so the counter skips it when it wraps around.
    if (nextId_ == 0)
        nextId_ = 1;
    // Overwrites the slot of an effect that has finished, so its old id no longer matches a
    // channel.
    channels_[static_cast<std::size_t>(channel)] = {id, c, clamp01(gain)};
    // Set up the channel before it starts, so no sample plays at the old
    // channel's volume or pan.
    applyChannelVolume(channel);
    const float p = std::isnan(pan) ? 0.0f : std::clamp(pan, -1.0f, 1.0f);
    // Only the side away from the pan is lowered: 0 gives 255 and 255, 0.5 gives left 128 and
    // right 255, -1 gives left 255 and right 0.
    const auto left = static_cast<Uint8>(std::lround(255 * (p <= 0 ? 1 : 1 - p)));
    const auto right = static_cast<Uint8>(std::lround(255 * (p >= 0 ? 1 : 1 + p)));
    Mix_SetPanning(channel, left, right);
    if (Mix_PlayChannel(channel, c, loop ? -1 : 0) < 0) {
        ZX_LOGW("AudioEngine: cannot play \"%s\": %s", name.c_str(), Mix_GetError());
        // Clears the slot so that the unused id and chunk do not linger in it.
        channels_[static_cast<std::size_t>(channel)] = {};
        return 0;
    }
    return id;
}

int AudioEngine::channelOf(unsigned id) const {
    if (!open_ || id == 0)
        return -1;
    // A slot keeps its id after the effect ends, so the mixer is asked as well. It reports a
    // paused channel as playing, which lets resumeEffect find it.
    for (std::size_t i = 0; i < channels_.size(); ++i)
        if (channels_[i].id == id && Mix_Playing(static_cast<int>(i)))
            return static_cast<int>(i);
    return -1;
}

void AudioEngine::applyChannelVolume(int channel) {
    const Channel& c = channels_[static_cast<std::size_t>(channel)];
    // A gain of 0.5 at effects volume 0.5 gives 0.25, which is 32 for the mixer.
    Mix_Volume(channel, mixerVolume(c.gain * effectsVolume_));
}

// An id whose effect has ended finds no channel, so a late call cannot stop another effect that
// took the channel over.
void AudioEngine::stopEffect(unsigned id) {
    if (const int ch = channelOf(id); ch >= 0)
        Mix_HaltChannel(ch);
}

void AudioEngine::pauseEffect(unsigned id) {
    if (const int ch = channelOf(id); ch >= 0)
        Mix_Pause(ch);
}

void AudioEngine::resumeEffect(unsigned id) {
    if (const int ch = channelOf(id); ch >= 0)
        Mix_Resume(ch);
}

void AudioEngine::pauseAllEffects() {
    // -1 addresses every effect channel; the music is separate and plays on.
    if (open_)
        Mix_Pause(-1);
}

void AudioEngine::resumeAllEffects() {
    if (open_)
        Mix_Resume(-1);
}

void AudioEngine::stopAllEffects() {
    if (open_)
        Mix_HaltChannel(-1);
}

bool AudioEngine::isEffectPlaying(unsigned id) const {
    const int ch = channelOf(id);
    return ch >= 0 && Mix_Paused(ch) == 0;
}

void AudioEngine::setEffectsVolume(float volume) {
    // The play scene sets the volume before every effect it plays: the same
    // volume leaves every channel as it is.
    const float clamped = clamp01(volume);
    if (clamped == effectsVolume_)
        return;
    effectsVolume_ = clamped;
    if (!open_)
        return;
    // Paused channels count as playing and are updated too; idle ones get their volume when
    // playEffect next uses them.
    for (std::size_t i = 0; i < channels_.size(); ++i)
        if (Mix_Playing(static_cast<int>(i)))
            applyChannelVolume(static_cast<int>(i));
}

void AudioEngine::unloadEffect(const std::string& name) {
    auto it = chunks_.find(name);
    if (it == chunks_.end())
        return;
    if (Mix_Chunk* c = it->second) {
        // The same chunk may sound on several channels, and finished slots still point at it, so
        // every slot is searched.
        for (std::size_t i = 0; i < channels_.size(); ++i) {
            if (channels_[i].chunk == c) {
                // The mixer must be done with a chunk before it is freed.
                Mix_HaltChannel(static_cast<int>(i));
                channels_[i] = {};
            }
        }
        Mix_FreeChunk(c);
    }
    // Also forgets a failed load, so the next use of the name tries the file again.
    chunks_.erase(it);
}

} // namespace zx
