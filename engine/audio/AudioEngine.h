#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace zx {

// The classic simple audio engine on SDL2_mixer: one background music and
// short effects on a set of channels.
//
// Names are resource names looked up through FileUtils. Sounds may ship in
// another format than the game names them: "x.mp3" that is not there is
// looked for as "x.ogg", then "x.wav" ("x.wav" as "x.ogg", then "x.mp3"), and
// the format is detected from the file's content. A sound that cannot be
// found or decoded is logged once per name and skipped.
//
// When no audio device can be opened (no sound card, a headless run) the
// engine carries on silently: every call is harmless, volumes are still
// remembered, nothing reports playing.
class AudioEngine final {
public:
    static AudioEngine* getInstance();
    // Stops everything, frees every sound and closes the device; the next
    // getInstance() opens it again. A program calls it before SDL_Quit.
    static void end();
    // False keeps the device closed (a headless run); takes effect at the next
    // getInstance() after end(), or at the first one.
    static void setDeviceEnabled(bool enabled);

    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    bool isDeviceOpen() const { return open_; }

    // Background music.
    void preloadBackgroundMusic(const std::string& name);
    // Replaces whatever music is playing; loop repeats it forever.
    void playBackgroundMusic(const std::string& name, bool loop = false);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    // True while music plays and is not paused.
    bool isBackgroundMusicPlaying() const;
    float getBackgroundMusicVolume() const { return musicVolume_; }
    // Clamped to 0..1.
    void setBackgroundMusicVolume(float volume);

    // Effects.
    void preloadEffect(const std::string& name);
    // Returns the effect's id (never 0), or 0 when nothing plays. The channel
    // volume is gain × the effects volume; pan runs from -1 (left) to 1
    // (right). pitch is accepted for the classic signature, but the mixer
    // cannot shift pitch, so sounds play at their own.
    unsigned playEffect(const std::string& name, bool loop = false, float pitch = 1.0f,
                        float pan = 0.0f, float gain = 1.0f);
    void stopEffect(unsigned id);
    void pauseEffect(unsigned id);
    void resumeEffect(unsigned id);
    void pauseAllEffects();
    void resumeAllEffects();
    void stopAllEffects();
    bool isEffectPlaying(unsigned id) const;
    float getEffectsVolume() const { return effectsVolume_; }
    // Clamped to 0..1; applies to effects already playing too.
    void setEffectsVolume(float volume);
    // Stops the effect wherever it plays and frees it.
    void unloadEffect(const std::string& name);

private:
    AudioEngine();
    ~AudioEngine();

    // The path of the file to load for name (trying the other formats), or
    // empty after logging (once) that there is none.
    std::string resolve(const std::string& name);
    // Without a device nothing plays, but a missing file is still reported:
    // resolve() once per name.
    void check(const std::string& name);
    Mix_Music* music(const std::string& name);
    Mix_Chunk* chunk(const std::string& name);
    // The channel playing id, or -1.
    int channelOf(unsigned id) const;
    void applyChannelVolume(int channel);
    void warnOnce(const std::string& name, const char* what);

    struct Channel {
        unsigned id = 0;
        Mix_Chunk* chunk = nullptr;
        float gain = 1.0f;
    };

    bool open_ = false;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    unsigned nextId_ = 1;
    // Null entries remember sounds that failed, so they are not retried.
    std::map<std::string, Mix_Music*> musics_;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::vector<Channel> channels_;
    std::set<std::string> warned_;
    std::set<std::string> checked_;
};

} // namespace zx
