/*
 * Turns a text manifest of sound recipes into WAV files. Manifest lines are parsed and checked
 * into recipes of voices, each voice is synthesised into a shared mix of doubles, and that mix is
 * scaled to a target loudness, converted to 16-bit samples and wrapped in a WAV header. Range
 * checks happen in the parser, and the renderer relies on them: it divides by frequencies and
 * converts start times to unsigned indices without testing them again. All noise comes from
 * generators seeded by sound name and voice position, so the order of lines in the manifest does
 * not affect a sound.
 */
#include "tools/assetgen/Sounds.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

namespace zx::assetgen {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Returns one part more than there are separators, so "a;;b" gives "a", "" and "b", and an empty
// text gives one empty part. Callers rely on the empty parts to report doubled separators. The
// parts are views into text, which must outlive them.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t begin = 0;
    while (true) {
        const size_t at = text.find(separator, begin);
        parts.push_back(text.substr(begin, at == std::string_view::npos ? at : at - begin));
        if (at == std::string_view::npos) {
            return parts;
        }
        begin = at + 1;
    }
}

std::string_view trim(std::string_view text) {
    const auto notSpace = [](char c) { return c != ' ' && c != '\t' && c != '\r' && c != '\n'; };
    while (!text.empty() && !notSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && !notSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Splits at spaces and drops the empty parts, so runs of spaces count as one. Like split, it
// returns views into the caller's text.
std::vector<std::string_view> words(std::string_view text) {
    std::vector<std::string_view> out;
    for (std::string_view part : split(text, ' ')) {
        part = trim(part);
        if (!part.empty()) {
            out.push_back(part);
        }
    }
    return out;
}

bool endsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// Refusing both kinds of slash keeps each output directly inside the data directory, since
// runSoundsCommand appends the name to that path. The size test refuses a bare ".wav", and the
// match is case-sensitive.
bool isSoundFileName(std::string_view name) {
    if (name.empty() || name.find('/') != std::string_view::npos ||
        name.find('\\') != std::string_view::npos) {
        return false;
    }
    for (std::string_view ext : {".wav", ".mp3", ".ogg"}) {
        if (endsWith(name, ext) && name.size() > ext.size()) {
            return true;
        }
    }
    return false;
}

// The whole text must be consumed, so "0.2s" fails although from_chars reads 0.2 from it, and
// "inf" and "nan" fail the finite test. The value may already be overwritten when this returns
// false, so callers must give up on failure.
bool parseNumber(std::string_view text, double& value) {
    const char* first = text.data();
    const char* last = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(first, last, value);
    return ec == std::errc() && ptr == last && std::isfinite(value);
}

// "A4" = 440 Hz; sharps with '#', flats with 'b'; octaves 0 to 8.
bool parseNote(std::string_view token, double& hz) {
    // Semitones are counted from C, because octave numbers change at C and not at A.
    static const int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    if (token.size() < 2 || token.size() > 3 || token[0] < 'A' || token[0] > 'G') {
        return false;
    }
    int semitone = kSemitone[token[0] - 'A'];
    size_t at = 1;
    if (token[at] == '#' || token[at] == 'b') {
        semitone += token[at] == '#' ? 1 : -1;
        ++at;
    }
    if (at + 1 != token.size() || token[at] < '0' || token[at] > '8') {
        return false;
    }
    // A4 gives 12 * 5 + 9 = 69 and so exactly 440 Hz; C5 gives 72, three semitones higher, about
    // 523.25 Hz. An accidental may cross the octave: Cb4 gives 59, the same as B3.
    const int midi = 12 * (token[at] - '0' + 1) + semitone;
    hz = 440.0 * std::pow(2.0, (midi - 69) / 12.0);
    return true;
}

bool parseWave(std::string_view text, bool allowNoise, SoundWave& wave) {
    static const std::map<std::string_view, SoundWave> kWaves = {
        {"sine", SoundWave::Sine},    {"square", SoundWave::Square}, {"saw", SoundWave::Saw},
        {"tri", SoundWave::Triangle}, {"noise", SoundWave::Noise},
    };
    const auto found = kWaves.find(text);
    // Noise is accepted only where the caller allows it, which is for a seq; a tone has to name a
    // periodic wave. The wave argument keeps its old value on failure.
    if (found == kWaves.end() || (found->second == SoundWave::Noise && !allowNoise)) {
        return false;
    }
    wave = found->second;
    return true;
}

// Parses one voice ("tone f=440 len=0.2 ..."); returns an empty text or the
// reason it is wrong.
std::string parseVoice(std::string_view text, SoundVoice& voice) {
    const std::vector<std::string_view> tokens = words(text);
    if (tokens.empty()) {
        return "empty voice (two ';' in a row?)";
    }
    const std::string_view kind = tokens[0];
    if (kind == "tone") {
        voice.kind = SoundVoice::Kind::Tone;
    } else if (kind == "noise") {
        voice.kind = SoundVoice::Kind::Noise;
        voice.wave = SoundWave::Noise;
    } else if (kind == "seq") {
        voice.kind = SoundVoice::Kind::Seq;
    } else {
        return "unknown voice '" + std::string(kind) + "' (tone, noise or seq)";
    }
    // These flags are needed because the voice already holds usable defaults (440 Hz, 0.1 s), so a
    // forgotten setting could not be told from its value.
    bool haveFreq = false;
    bool haveNotes = false;
    bool haveLength = false;
    // Settings may come in any order. A repeated key overwrites the earlier value, except notes,
    // which appends to the list. Checks that involve several settings wait until after the loop,
    // so "notes=x wave=noise" is as good as the reverse.
    for (size_t i = 1; i < tokens.size(); ++i) {
        const std::string_view token = tokens[i];
        const size_t eq = token.find('=');
        if (eq == std::string_view::npos || eq == 0) {
            return "expected key=value, got '" + std::string(token) + "'";
        }
        const std::string_view key = token.substr(0, eq);
        const std::string_view value = token.substr(eq + 1);
        const std::string where = " for " + std::string(kind);
        if (key == "wave") {
            if (voice.kind == SoundVoice::Kind::Noise ||
                !parseWave(value, voice.kind == SoundVoice::Kind::Seq, voice.wave)) {
                return "bad wave '" + std::string(value) + "'" + where;
            }
            continue;
        }
        if (key == "notes") {
            if (voice.kind != SoundVoice::Kind::Seq) {
                return "unknown setting 'notes'" + where;
            }
            // Rests and hits are stored as special frequencies: 0 makes renderSound skip the step,
            // and -1 marks a hit without pitch. An empty item, as in "C5,,E5", is neither and is
            // refused by parseNote.
            for (std::string_view note : split(value, ',')) {
                double hz = 0.0;
                if (note == "-") {
                    hz = 0.0;
                } else if (note == "x") {
                    hz = -1.0;
                } else if (!parseNote(note, hz)) {
                    return "bad note '" + std::string(note) + "'";
                }
                voice.notes.push_back(hz);
            }
            haveNotes = true;
            continue;
        }
        double number = 0.0;
        // The value is read before the key is looked up, so an unknown key with a malformed value
        // is reported as a bad number.
        if (!parseNumber(value, number)) {
            return "bad number '" + std::string(value) + "' for " + std::string(key);
        }
        const bool tone = voice.kind == SoundVoice::Kind::Tone;
        const bool noise = voice.kind == SoundVoice::Kind::Noise;
        const bool seq = voice.kind == SoundVoice::Kind::Seq;
        // A key that exists but does not suit this kind of voice falls through to the last branch,
        // so len on a seq is reported as an unknown setting.
        if (key == "at") {
            voice.start = number;
        } else if (key == "len" && !seq) {
            voice.length = number;
            haveLength = true;
        } else if (key == "amp") {
            voice.amp = number;
        } else if (key == "atk") {
            voice.attack = number;
        } else if (key == "rel") {
            voice.release = number;
        } else if (key == "dec") {
            voice.decay = number;
        } else if (key == "f" && tone) {
            voice.freq = number;
            haveFreq = true;
        } else if (key == "to" && tone) {
            voice.freqEnd = number;
        } else if (key == "vib" && !noise) {
            voice.vibRate = number;
        } else if (key == "vibd" && !noise) {
            voice.vibDepth = number;
        } else if (key == "lp" && !tone) {
            voice.cutoff = number;
        } else if (key == "lpto" && !tone) {
            voice.cutoffEnd = number;
        } else if (key == "hp" && !tone) {
            voice.highPass = number;
        } else if (key == "step" && seq) {
            voice.step = number;
        } else if (key == "rep" && seq) {
            // The range is tested before the cast, so the conversion to int is exact and repeat is
            // at least 1.
            if (number < 1 || number > 64 || number != std::floor(number)) {
                return "rep must be a whole number from 1 to 64";
            }
            voice.repeat = static_cast<int>(number);
        } else if (key == "gate" && seq) {
            voice.gate = number;
        } else {
            return "unknown setting '" + std::string(key) + "'" + where;
        }
    }
    // Half the sample rate, 11025 Hz, is the limit a sampled signal can represent. All five
    // frequency fields are tested whatever the kind, which works because the defaults of unused
    // fields pass.
    const double nyquist = kSoundSampleRate / 2.0;
    const bool seq = voice.kind == SoundVoice::Kind::Seq;
    if (voice.kind == SoundVoice::Kind::Tone && !haveFreq) {
        return "tone needs f=";
    }
    if (seq && !haveNotes) {
        return "seq needs notes=";
    }
    if (!seq && !haveLength) {
        return std::string(kind) + " needs len=";
    }
    if (voice.start < 0) {
        return "at must not be negative";
    }
    if (!seq && voice.length <= 0) {
        return "len must be positive";
    }
    if (voice.amp <= 0 || voice.amp > 1) {
        return "amp must be above 0 and at most 1";
    }
    if (voice.attack < 0 || voice.release < 0 || voice.decay < 0) {
        return "atk, rel and dec must not be negative";
    }
    for (double f : {voice.freq, voice.freqEnd, voice.cutoff, voice.cutoffEnd, voice.highPass}) {
        if (f < 0 || f >= nyquist) {
            return "frequencies must lie from 0 to below " + std::to_string(int(nyquist)) + " Hz";
        }
    }
    // The lower bound also keeps f away from zero, and renderSegment divides by it when a tone
    // sweeps.
    if (voice.kind == SoundVoice::Kind::Tone && voice.freq < 20) {
        return "f must be at least 20 Hz";
    }
    if (seq) {
        // A gate of at most 1 makes each note end no later than the next step begins. With step
        // 0.2 and gate 0.8 a note sounds for 0.16 s, followed by 0.04 s of silence.
        if (voice.step <= 0 || voice.gate <= 0 || voice.gate > 1) {
            return "step must be positive and gate above 0 and at most 1";
        }
        for (double hz : voice.notes) {
            if (hz >= nyquist) {
                return "note above " + std::to_string(int(nyquist)) + " Hz";
            }
            // Checked here because the wave is final only once every setting has been read. A
            // negative frequency means something only to the noise branch of renderSegment, which
            // ignores the pitch.
            if (voice.wave != SoundWave::Noise && hz < 0) {
                return "'x' hits need wave=noise";
            }
        }
    }
    return {};
}

// Deterministic white noise in [-1, 1].
class NoiseSource {
public:
    // Zero is replaced because the xorshift steps in next() map zero to itself, which would give a
    // constant instead of noise.
    explicit NoiseSource(uint32_t seed) : state_(seed == 0 ? 0x9e3779b9u : seed) {}
    // Each shift-and-xor step maps a non-zero state to a non-zero one, so the sequence never gets
    // stuck. The state is then scaled from 0..4294967295 to -1..1.
    double next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return (state_ / 4294967295.0) * 2.0 - 1.0;
    }

private:
    uint32_t state_;
};

// The noise depends on the sound's name and the voice's position in its recipe. Renaming a sound
// or reordering its voices changes its noise, while appending a voice leaves the earlier ones as
// they were.
uint32_t seedFor(std::string_view name, size_t voiceIndex) {
    uint32_t hash = 2166136261u; // FNV-1a
    for (char c : name) {
        // The cast makes characters above 127 hash alike whether char is signed or not.
        hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
    }
    return hash ^ static_cast<uint32_t>(voiceIndex * 2654435761u);
}

// Multiplies three independent factors, so attack and release may overlap in a short segment. With
// length 0.1 and release 0.02, the release factor is 1 until t = 0.08 and has fallen to 0.5 at t =
// 0.09.
double envelope(const SoundVoice& v, double t, double length) {
    double level = 1.0;
    if (v.attack > 0 && t < v.attack) {
        level *= t / v.attack;
    }
    if (v.release > 0 && length - t < v.release) {
        level *= std::max(0.0, (length - t) / v.release);
    }
    if (v.decay > 0) {
        level *= std::exp(-t / v.decay);
    }
    return level;
}

double waveAt(SoundWave wave, double phase) {
    // The fraction of the current turn, in 0..1: a phase of 1.25 turns gives 0.25. Using floor
    // keeps it non-negative for negative phases too, -0.25 turns giving 0.75.
    const double cycle = phase / kTwoPi - std::floor(phase / kTwoPi);
    switch (wave) {
    case SoundWave::Sine:
        return std::sin(phase);
    case SoundWave::Square:
        return cycle < 0.5 ? 1.0 : -1.0;
    case SoundWave::Saw:
        return 2.0 * cycle - 1.0;
    case SoundWave::Triangle:
        return cycle < 0.5 ? 4.0 * cycle - 1.0 : 3.0 - 4.0 * cycle;
    case SoundWave::Noise:
        break;
    }
    return 0.0;
}

// One note or burst of a voice, added into the mix.
void renderSegment(const SoundVoice& v, SoundWave wave, double freq, double start, double length,
                   NoiseSource& noise, int rate, std::vector<double>& mix) {
    // The start must not be negative, or the unsigned index would be huge; parseVoice ensures
    // that. At 22050 samples per second a start of 0.1 s becomes index 2205.
    const size_t first = static_cast<size_t>(std::llround(start * rate));
    const size_t count = static_cast<size_t>(std::llround(length * rate));
    // Phase and filter memory start afresh for each segment, so notes do not influence one
    // another. The noise source is passed in by reference instead and runs on, which makes
    // successive hits of a seq differ.
    double phase = 0.0;
    double lowPassed = 0.0;
    double highIn = 0.0, highOut = 0.0;
    const double highKeep = v.highPass > 0 ? 1.0 / (1.0 + kTwoPi * v.highPass / rate) : 0.0;
    // The bound on the mix is needed because start and length are rounded separately. A start and
    // a length of 10.5 samples each round to 11, reaching 22, while the mix holds only 21.
    for (size_t i = 0; i < count && first + i < mix.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const double progress = length > 0 ? t / length : 0.0;
        double sample = 0.0;
        if (wave == SoundWave::Noise) {
            const double white = noise.next();
            if (v.cutoff > 0) {
                const double end = v.cutoffEnd > 0 ? v.cutoffEnd : v.cutoff;
                // The cutoff moves by equal ratios in equal times: from 4000 to 1000 Hz it passes
                // 2000 Hz halfway. Without an end value the ratio is 1 and the cutoff stays put.
                const double fc = v.cutoff * std::pow(end / v.cutoff, progress);
                // The share of the new input the filter takes in per sample. At 1000 Hz and a rate
                // of 22050 it is about 0.248, which makes the compensating gain below about 2.66.
                // That gain is capped at 6, a limit reached for cutoffs under roughly 195 Hz.
                const double a = 1.0 - std::exp(-kTwoPi * fc / rate);
                lowPassed += a * (white - lowPassed);
                // A one-pole filter takes power out of white noise; give it back
                // so that amp means about the same loudness at any cutoff.
                sample = lowPassed * std::min(6.0, std::sqrt((2.0 - a) / a));
            } else {
                sample = white;
            }
            if (v.highPass > 0) {
                // Passes on changes in the input while the remembered output fades, so a constant
                // input dies away. The unfiltered sample has to be saved before it is overwritten,
                // because the next round needs the previous input.
                highOut = highKeep * (highOut + sample - highIn);
                highIn = sample;
                sample = highOut;
            }
        } else {
            double f = freq;
            if (v.kind == SoundVoice::Kind::Tone && v.freqEnd > 0) {
                // Sweeps by equal musical intervals in equal times: from 800 to 200 Hz the tone
                // passes 400 Hz halfway, not 500.
                f = freq * std::pow(v.freqEnd / freq, progress);
            }
            if (v.vibRate > 0) {
                f *= 1.0 + v.vibDepth * std::sin(kTwoPi * v.vibRate * t);
            }
            // Phase is accumulated step by step because f can change with every sample; computing
            // it as f * t would make the wave jump during sweeps and vibrato.
            phase += kTwoPi * f / rate;
            sample = waveAt(wave, phase);
        }
        mix[first + i] += sample * v.amp * envelope(v, t, length);
    }
}

// Passes samples up to 0.6 unchanged and bends louder ones smoothly towards
// 0.95, so a loud mix is rounded off rather than clipped.
double softLimit(double x) {
    // The curve leaves the knee with slope 1, so there is no kink at 0.6, and it can approach but
    // not exceed 0.6 + 0.35. An input of 0.95 comes out as about 0.867.
    constexpr double knee = 0.6, room = 0.35;
    const double a = std::abs(x);
    if (a <= knee) {
        return x;
    }
    return std::copysign(knee + room * std::tanh((a - knee) / room), x);
}

// One second-order high-pass section (the audio cookbook's form).
class HighPass {
public:
    // All coefficients are divided by a0 here, so filtering a sample needs no division. The cutoff
    // must lie below half the rate.
    HighPass(double cutoff, double q, int rate) {
        const double w = kTwoPi * cutoff / rate;
        const double alpha = std::sin(w) / (2 * q), c = std::cos(w);
        const double a0 = 1 + alpha;
        b0_ = (1 + c) / 2 / a0;
        b1_ = -(1 + c) / a0;
        b2_ = b0_;
        a1_ = -2 * c / a0;
        a2_ = (1 - alpha) / a0;
    }
    // Each call advances the filter's memory, so samples must be fed in order and each signal
    // needs its own object. The older values are shifted before the newer ones are stored, or the
    // history would be lost.
    double operator()(double x) {
        const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

private:
    double b0_, b1_, b2_, a1_, a2_;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

} // namespace

// Filters the samples, squares them and keeps a running sum over the window, so the cost grows
// with the number of samples and not with the window's length.
double speakerLoudness(const std::vector<double>& samples, int sampleRate, double cutoff,
                       double window) {
    // a fourth-order Butterworth high-pass: two sections
    HighPass first(cutoff, 0.5412, sampleRate), second(cutoff, 1.3066, sampleRate);
    // The default 0.3 s at 22050 samples per second is 6615 samples. The minimum of 1 prevents a
    // division by zero for very short windows.
    const size_t span = std::max<size_t>(1, static_cast<size_t>(window * sampleRate));
    std::vector<double> squares(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        const double y = second(first(samples[i]));
        squares[i] = y * y;
    }
    double sum = 0.0, loudest = 0.0;
    for (size_t i = 0; i < squares.size(); ++i) {
        sum += squares[i];
        // Once the window is full, the square that leaves it is taken off, so sum covers just the
        // last span values.
        if (i >= span) {
            sum -= squares[i - span];
        }
        loudest = std::max(loudest, sum);
    }
    // The divisor is the full span even for shorter sounds: a steady sound of 0.15 s measures 3 dB
    // lower than the same sound held for 0.3 s.
    const double rms = std::sqrt(std::max(0.0, loudest) / static_cast<double>(span));
    // An RMS of 1e-6 is -120 dB, so the fixed value joins the curve without a jump and log10 is
    // not given zero.
    return rms > 1e-6 ? 20.0 * std::log10(rms) : -120.0;
}

double speakerLoudness(const std::vector<int16_t>& samples, int sampleRate, double cutoff,
                       double window) {
    std::vector<double> scaled(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        // The same factor as renderSound uses when it writes samples, so levels measured on either
        // form are comparable.
        scaled[i] = samples[i] / 32767.0;
    }
    return speakerLoudness(scaled, sampleRate, cutoff, window);
}

double SoundVoice::end() const {
    if (kind == Kind::Seq) {
        // Counts whole steps, including rests and the silent part after the last note: four notes
        // with step 0.2 and rep 2 end 1.6 s after the start.
        return start + step * static_cast<double>(notes.size()) * repeat;
    }
    return start + length;
}

double SoundRecipe::duration() const {
    double longest = 0.0;
    for (const SoundVoice& voice : voices) {
        longest = std::max(longest, voice.end());
    }
    return longest;
}

std::string defaultSoundFile(std::string_view name) {
    // Only the last dot counts, so "a.b.ogg" gives "a.b.wav". A name without a dot is kept whole,
    // since substr accepts npos as its length.
    const size_t dot = name.rfind('.');
    return std::string(name.substr(0, dot)) + ".wav";
}

// Works in two passes: physical lines are joined first, then each joined line becomes one recipe.
// Recipes are appended to out, and those read before a bad line remain there when this returns
// false.
bool parseSoundManifest(std::string_view text, std::string_view manifestName,
                        std::vector<SoundRecipe>& out, std::string& error) {
    // Both maps hold the line on which a name or output file was first used, for the duplicate
    // messages.
    std::map<std::string, int> names;
    std::map<std::string, int> files;
    // Physical lines ending in '\\' join the next one; a sound is reported
    // by the number of its first line.
    std::vector<std::pair<int, std::string>> lines;
    int physical = 0;
    bool continues = false;
    for (std::string_view rawLine : split(text, '\n')) {
        ++physical;
        // The carriage return must go before the backslash test, or continued lines in files with
        // CRLF endings would not be recognised.
        if (!rawLine.empty() && rawLine.back() == '\r') {
            rawLine.remove_suffix(1);
        }
        const bool more = !rawLine.empty() && rawLine.back() == '\\';
        if (more) {
            rawLine.remove_suffix(1);
        }
        if (continues) {
            // The pieces are joined by one space and the continuation is trimmed. A break
            // therefore has to fall between words, not inside a notes list, and a tab between
            // columns has to stand before the backslash, as a leading one is removed here.
            lines.back().second += " " + std::string(trim(rawLine));
        } else {
            lines.emplace_back(physical, std::string(rawLine));
        }
        continues = more;
    }
    for (const auto& [lineNumber, joined] : lines) {
        const std::string_view line = trim(joined);
        // Only a leading '#' makes a comment, so sharps such as F#4 are unaffected. A comment
        // ending in a backslash takes the next line with it.
        if (line.empty() || line.front() == '#') {
            continue;
        }
        const auto fail = [&](const std::string& message) {
            error = std::string(manifestName) + ":" + std::to_string(lineNumber) + ": " + message;
            return false;
        };
        const std::vector<std::string_view> columns = split(line, '\t');
        if (columns.size() < 3 || columns.size() > 4) {
            return fail("expected name<TAB>sfx|music<TAB>voices[<TAB>file]");
        }
        SoundRecipe recipe;
        recipe.line = lineNumber;
        recipe.name = std::string(trim(columns[0]));
        if (!isSoundFileName(recipe.name)) {
            return fail("'" + recipe.name + "' is not a sound file name (.wav, .mp3 or .ogg)");
        }
        const std::vector<std::string_view> kindWords = words(columns[1]);
        const std::string_view kind = kindWords.empty() ? std::string_view() : kindWords[0];
        if (kind != "sfx" && kind != "music") {
            return fail("unknown sound kind '" + std::string(kind) + "' (sfx or music)");
        }
        recipe.music = kind == "music";
        recipe.level = recipe.music ? kMusicLevel : kEffectLevel;
        for (size_t w = 1; w < kindWords.size(); ++w) {
            const std::string_view word = kindWords[w];
            // The prefix is tested first, so the word has at least six characters when substr(6)
            // runs. The number goes straight into recipe.level, replacing the default set above.
            if (word.substr(0, 6) != "level=" || !parseNumber(word.substr(6), recipe.level) ||
                recipe.level > -3 || recipe.level < -40) {
                return fail("after the kind only level=<dBFS from -40 to -3> may follow, not '" +
                            std::string(word) + "'");
            }
        }
        recipe.file =
            columns.size() == 4 ? std::string(trim(columns[3])) : defaultSoundFile(recipe.name);
        if (!isSoundFileName(recipe.file)) {
            return fail("'" + recipe.file + "' is not a sound file name (.wav, .mp3 or .ogg)");
        }
        if (const auto seen = names.find(recipe.name); seen != names.end()) {
            return fail("'" + recipe.name + "' is already defined on line " +
                        std::to_string(seen->second));
        }
        // "btn.wav" and "btn.mp3" would both be written to "btn.wav", the later replacing the
        // earlier, so the second must name its own file.
        if (const auto seen = files.find(recipe.file); seen != files.end()) {
            return fail("writes " + recipe.file + " like line " + std::to_string(seen->second) +
                        "; name another file in a fourth column");
        }
        // A trailing ';' yields an empty last part, which parseVoice refuses. Every accepted
        // recipe thus has at least one voice.
        for (std::string_view voiceText : split(columns[2], ';')) {
            SoundVoice voice;
            if (const std::string problem = parseVoice(voiceText, voice); !problem.empty()) {
                return fail(problem);
            }
            recipe.voices.push_back(std::move(voice));
        }
        const double limit = recipe.music ? kMaxMusicSeconds : kMaxEffectSeconds;
        // The small allowance absorbs rounding in sums of steps, so a sound meant to last exactly
        // the limit is accepted. The duration runs from time zero and includes any silence before
        // the first voice.
        if (recipe.duration() > limit + 1e-9) {
            char message[128];
            std::snprintf(message, sizeof message, "lasts %.2f s, longer than %.1f s for %s",
                          recipe.duration(), limit, recipe.music ? "music" : "an effect");
            return fail(message);
        }
        // The maps are filled before the recipe is moved away, as its strings cannot be relied on
        // afterwards.
        names[recipe.name] = lineNumber;
        files[recipe.file] = lineNumber;
        out.push_back(std::move(recipe));
    }
    return true;
}

std::vector<int16_t> renderSound(const SoundRecipe& recipe, int sampleRate) {
    const size_t total = static_cast<size_t>(std::ceil(recipe.duration() * sampleRate));
    // At least one sample is kept, so even a recipe without voices gives a non-empty result.
    std::vector<double> mix(std::max<size_t>(total, 1), 0.0);
    for (size_t index = 0; index < recipe.voices.size(); ++index) {
        const SoundVoice& voice = recipe.voices[index];
        // Created once per voice and not per note, so the hits of a seq continue one noise
        // sequence instead of repeating the same burst.
        NoiseSource noise(seedFor(recipe.name, index));
        if (voice.kind != SoundVoice::Kind::Seq) {
            renderSegment(voice, voice.wave, voice.freq, voice.start, voice.length, noise,
                          sampleRate, mix);
            continue;
        }
        for (int round = 0; round < voice.repeat; ++round) {
            for (size_t n = 0; n < voice.notes.size(); ++n) {
                const double hz = voice.notes[n];
                if (hz == 0.0) {
                    continue;
                }
                const double at =
                    voice.start + voice.step * static_cast<double>(round * voice.notes.size() + n);
                renderSegment(voice, voice.wave, hz, at, voice.step * voice.gate, noise, sampleRate,
                              mix);
            }
        }
    }
    // Bring the mix to its level as a phone plays it, rounding off the peaks
    // that would clip; limiting takes some loudness away, so measure again.
    std::vector<double> leveled = mix;
    double gain = 1.0;
    for (int pass = 0; pass < 4; ++pass) {
        const double loudness = speakerLoudness(leveled, sampleRate);
        // Silence has no level to correct; a gain derived from -120 dB would be enormous.
        if (loudness <= -119.0) {
            break;
        }
        // Converts the missing decibels to a factor: a target of -16 with -22 measured gives
        // 10^0.3, about 2. A step within 1%, less than 0.1 dB, ends the loop.
        const double step = std::pow(10.0, (recipe.level - loudness) / 20.0);
        if (std::abs(step - 1.0) < 0.01) {
            break;
        }
        gain *= step;
        for (size_t i = 0; i < mix.size(); ++i) {
            // The total gain is applied to the untouched mix each time. Working on leveled instead
            // would limit samples that were limited already and distort them further with every
            // pass.
            leveled[i] = softLimit(mix[i] * gain);
        }
    }
    std::vector<int16_t> samples(leveled.size());
    for (size_t i = 0; i < leveled.size(); ++i) {
        // If the loop ends at its first measurement, leveled is still the plain mix and has not
        // been through softLimit. The clamp keeps the result between -32767 and 32767, so the cast
        // cannot overflow.
        samples[i] = static_cast<int16_t>(std::lround(std::clamp(leveled[i], -1.0, 1.0) * 32767));
    }
    return samples;
}

std::string wavFileBytes(const std::vector<int16_t>& samples, int sampleRate) {
    std::string bytes;
    // Numbers are written byte by byte, lowest first, as WAV requires, so the output does not
    // depend on the host's byte order: 44100 becomes 44 AC 00 00 in hex.
    const auto put32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
        }
    };
    const auto put16 = [&](uint16_t v) {
        bytes.push_back(static_cast<char>(v & 0xff));
        bytes.push_back(static_cast<char>(v >> 8));
    };
    const uint32_t dataSize = static_cast<uint32_t>(samples.size() * 2);
    bytes += "RIFF";
    // Counts everything after this field: 4 bytes for "WAVE", 24 for the fmt chunk, 8 for the data
    // chunk's header, then the samples. One second at 22050 samples per second gives 44136.
    put32(36 + dataSize);
    bytes += "WAVEfmt ";
    put32(16);                                    // fmt chunk size
    put16(1);                                     // PCM
    put16(1);                                     // mono
    put32(static_cast<uint32_t>(sampleRate));     // sample rate
    put32(static_cast<uint32_t>(sampleRate * 2)); // byte rate
    put16(2);                                     // block align
    put16(16);                                    // bits per sample
    bytes += "data";
    put32(dataSize);
    for (int16_t s : samples) {
        // The cast keeps the two's complement bit pattern, so -1 is stored as FF FF.
        put16(static_cast<uint16_t>(s));
    }
    return bytes;
}

// The whole manifest is parsed before anything is written, so a bad line leaves the output
// directory untouched. A failure while writing stops at that sound and keeps the files finished
// before it.
int runSoundsCommand(const std::string& manifestPath, const std::string& outDir) {
    std::ifstream in(manifestPath, std::ios::binary);
    if (!in) {
        std::cerr << manifestPath << ": cannot read the sound manifest\n";
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::vector<SoundRecipe> recipes;
    std::string error;
    const std::string manifestName = std::filesystem::path(manifestPath).filename().string();
    // The temporary string lives until this call is done, which is enough: recipes hold their own
    // copies of names and files, not views into the text.
    if (!parseSoundManifest(text.str(), manifestName, recipes, error)) {
        std::cerr << error << "\n";
        return 1;
    }
    const std::filesystem::path dataDir = std::filesystem::path(outDir) / "data";
    std::error_code ec;
    // An existing directory is not an error here, so repeated builds pass.
    std::filesystem::create_directories(dataDir, ec);
    if (ec) {
        std::cerr << dataDir.string() << ": " << ec.message() << "\n";
        return 1;
    }
    for (const SoundRecipe& recipe : recipes) {
        const std::filesystem::path path = dataDir / recipe.file;
        // Write beside the target and rename, so an interrupted build never
        // leaves a truncated sound that looks up to date.
        const std::filesystem::path temp = path.string() + ".tmp";
        {
            // The inner block closes the stream before the rename, which Windows would refuse for
            // a file still open.
            std::ofstream out(temp, std::ios::binary | std::ios::trunc);
            // The rate in the header must be the one the samples were rendered at; renderSound
            // uses kSoundSampleRate by default.
            const std::string bytes = wavFileBytes(renderSound(recipe), kSoundSampleRate);
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            // Flushing brings out errors that buffering would hide until the destructor, where
            // they would be lost. A file that could not be opened is caught here as well, since
            // the stream is already in a failed state.
            if (!out.flush()) {
                std::cerr << temp.string() << ": cannot write\n";
                return 1;
            }
        }
        // Replaces a sound left by an earlier build.
        std::filesystem::rename(temp, path, ec);
        if (ec) {
            std::cerr << path.string() << ": " << ec.message() << "\n";
            return 1;
        }
    }
    return 0;
}

} // namespace zx::assetgen
