#pragma once

// Build-time synthesis of every sound the game plays. Each line of
// assets/sounds.tsv names a sound and gives a recipe: a sum of voices (tones,
// chirps, noise bursts and note sequences, each with its own envelope). The
// result is written as 16-bit mono PCM WAV, deterministically (the noise has a
// fixed seed), so a build always yields byte-identical files.
//
// Manifest line:  name <TAB> kind <TAB> voice ; voice ; ... [<TAB> file]
//   name   the name the game asks for ("btn1.wav", "main.mp3"); the file
//          written is <base>.wav unless a fourth column names it. The audio
//          engine looks "x.mp3" up as "x.wav" when "x.mp3" is not shipped, so a
//          fourth column is only needed when two names share a base (it may
//          keep the asked-for name: SDL_mixer recognises WAV data by content).
//   kind   sfx or music, optionally followed by level=<dBFS>: the loudness the
//          sound is brought to (see speakerLoudness), kEffectLevel for effects
//          and kMusicLevel for music unless given.
//   voice  kind followed by key=value settings:
//          tone  f= to= wave= at= len= amp= atk= rel= dec= vib= vibd=
//          noise lp= lpto= hp= at= len= amp= atk= rel= dec=
//          seq   notes=C5,E5,-,G5 step= rep= gate= wave= at= amp= atk= rel= dec=
//                (wave=noise plays a burst for every non-rest token, e.g. x;
//                such a seq takes lp= lpto= hp= too)
//   Times are seconds, frequencies Hz, amp 0..1; wave is sine, square, saw,
//   tri (seq also noise). Effects last at most 1.5 s, music at most 90 s.
//   A line ending in '\' goes on on the next line (long pieces of music).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zx::assetgen {

enum class SoundWave { Sine, Square, Saw, Triangle, Noise };

struct SoundVoice {
    enum class Kind { Tone, Noise, Seq };
    Kind kind = Kind::Tone;
    SoundWave wave = SoundWave::Sine;
    double start = 0.0;
    double length = 0.1;
    double amp = 0.5;
    double attack = 0.003;
    double release = 0.02;
    double decay = 0.0;   // exponential time constant; 0 = none
    double freq = 440.0;  // tone: start frequency
    double freqEnd = 0.0; // tone: end frequency of a chirp; 0 = steady
    double vibRate = 0.0; // vibrato rate (Hz) and depth (fraction of f)
    double vibDepth = 0.0;
    double cutoff = 0.0; // noise: low-pass cutoff; 0 = white
    double cutoffEnd = 0.0;
    double highPass = 0.0;     // noise: high-pass cutoff; 0 = none
    std::vector<double> notes; // seq: Hz per step, 0 = rest, -1 = hit (noise)
    double step = 0.2;
    int repeat = 1;
    double gate = 0.8;

    double end() const;
};

struct SoundRecipe {
    int line = 0;
    std::string name;
    std::string file; // written as <outdir>/data/<file>
    bool music = false;
    double level = 0.0; // dBFS the sound is brought to
    std::vector<SoundVoice> voices;

    double duration() const;
};

constexpr int kSoundSampleRate = 22050;
constexpr double kMaxEffectSeconds = 1.5;
constexpr double kMaxMusicSeconds = 90.0;
// The loudness every effect and the music are brought to unless their line
// says otherwise (speakerLoudness, dBFS).
constexpr double kEffectLevel = -16.0;
constexpr double kMusicLevel = -19.0;
// What a phone's small speaker gives back: next to nothing below this.
constexpr double kSpeakerCutoffHz = 400.0;
constexpr double kLoudnessWindowSeconds = 0.3;

// The loudness of a sound as a phone speaker plays it: the RMS, in dB below
// full scale, of its loudest window after a steep high-pass at cutoff (a
// full-scale sine well above the cutoff measures -3). Shorter sounds are
// measured over the whole window, silence included. -120 for silence.
double speakerLoudness(const std::vector<double>& samples, int sampleRate,
                       double cutoff = kSpeakerCutoffHz, double window = kLoudnessWindowSeconds);
double speakerLoudness(const std::vector<int16_t>& samples, int sampleRate,
                       double cutoff = kSpeakerCutoffHz, double window = kLoudnessWindowSeconds);

// The file a sound name is written to when no fourth column is given.
std::string defaultSoundFile(std::string_view name);

// Parses the manifest text. On the first bad line, returns false with error
// "<manifestName>:<line>: <message>".
bool parseSoundManifest(std::string_view text, std::string_view manifestName,
                        std::vector<SoundRecipe>& out, std::string& error);

// The voices mixed, then brought to the recipe's level; peaks beyond 0.95 of
// full scale are rounded off by a soft limiter instead of clipping.
std::vector<int16_t> renderSound(const SoundRecipe& recipe, int sampleRate = kSoundSampleRate);

// A complete RIFF/WAVE file: PCM, 16 bits, one channel.
std::string wavFileBytes(const std::vector<int16_t>& samples, int sampleRate);

// The `assetgen sounds <manifest> <outdir>` command: parses, renders and writes
// every sound into <outdir>/data. Returns the process exit code; errors go to
// stderr.
int runSoundsCommand(const std::string& manifestPath, const std::string& outDir);

} // namespace zx::assetgen
