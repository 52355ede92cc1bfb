// Synthesises the game's sound effects and the music loop and writes them as small WAV files:
//     soundgen [--out DIR]     writes DIR/Sounds/<name>.wav (DIR: the assets folder, by default
//                              the source tree's assets/)
//     soundgen FOLDER          the older form: writes FOLDER/<name>.wav
// Every sound is made from sine and noise voices with simple envelopes, so the files are
// ours, deterministic (the same bytes on every run) and a few kilobytes each.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/WavFile.h"

namespace {

constexpr int Rate = 22050;  // Hz
constexpr double Pi = 3.14159265358979323846;

using Signal = std::vector<double>;

Signal Silence(double seconds) { return Signal(static_cast<size_t>(seconds * Rate), 0.0); }

// A tone whose frequency glides exponentially from `f0` to `f1` Hz, with `harmonics`
// (amplitudes of partials 2, 3...) for a rounder or brighter colour.
Signal Glide(double seconds, double f0, double f1, const std::vector<double>& harmonics = {}) {
    Signal s = Silence(seconds);
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / static_cast<double>(s.size());
        phase += 2 * Pi * f0 * std::pow(f1 / f0, t) / Rate;
        double v = std::sin(phase);
        for (size_t h = 0; h < harmonics.size(); ++h) v += harmonics[h] * std::sin(phase * static_cast<double>(h + 2));
        s[i] = v;
    }
    return s;
}

Signal Tone(double seconds, double hz, const std::vector<double>& harmonics = {}) { return Glide(seconds, hz, hz, harmonics); }

// White noise from a fixed linear congruential generator (same bytes every run).
Signal Noise(double seconds, uint32_t seed) {
    Signal s = Silence(seconds);
    for (double& v : s) {
        seed = seed * 1664525u + 1013904223u;
        v = static_cast<double>(seed >> 8) / static_cast<double>(1u << 23) - 1.0;
    }
    return s;
}

// Attack in seconds (linear), then exponential decay to about -60 dB at the end.
Signal Envelope(Signal s, double attack, double decayPower = 6.9) {
    const double n = static_cast<double>(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / Rate;
        const double a = attack > 0 ? std::min(1.0, t / attack) : 1.0;
        s[i] *= a * std::exp(-decayPower * static_cast<double>(i) / n);
    }
    return s;
}

// Lays `part` into `into` starting at `at` seconds, scaled by `gain`.
void Mix(Signal& into, const Signal& part, double at, double gain = 1.0) {
    const size_t start = static_cast<size_t>(at * Rate);
    if (into.size() < start + part.size()) into.resize(start + part.size(), 0.0);
    for (size_t i = 0; i < part.size(); ++i) into[start + i] += gain * part[i];
}

// Scales to `peak` and fades the last 5 ms so no sound ends with a click.
Signal Finish(Signal s, double peak = 0.8) {
    double max = 1e-9;
    for (double v : s) max = std::max(max, std::abs(v));
    const size_t fade = std::min(s.size(), static_cast<size_t>(0.005 * Rate));
    for (size_t i = 0; i < s.size(); ++i) {
        double g = peak / max;
        if (i >= s.size() - fade) g *= static_cast<double>(s.size() - i) / static_cast<double>(fade);
        s[i] *= g;
    }
    return s;
}

double Note(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

// --- the sounds -----------------------------------------------------------------------------

// A wet bubble: a short upward glide. Three of them, a little apart, for the movement steps.
Signal Blop(double base) { return Finish(Envelope(Glide(0.11, base, base * 2.4, {0.15}), 0.004, 5.0), 0.6); }

// A gulp: a low downward glide, then a smaller second one as it goes down.
Signal Swallow() {
    Signal s = Silence(0.26);
    Mix(s, Envelope(Glide(0.14, 420, 150, {0.3}), 0.006, 4.0), 0.0);
    Mix(s, Envelope(Glide(0.11, 260, 110, {0.2}), 0.006, 5.0), 0.13, 0.6);
    return Finish(s, 0.7);
}

// A rising major arpeggio (C E G C).
Signal LevelUp() {
    Signal s = Silence(0.55);
    const int notes[] = {3, 7, 10, 15};
    for (int i = 0; i < 4; ++i) Mix(s, Envelope(Tone(0.22, Note(notes[i]), {0.3, 0.1}), 0.005, 4.0), i * 0.08);
    return Finish(s);
}

// A short fanfare: G C E, then a held high C with a little vibrato.
Signal Win() {
    Signal s = Silence(0.75);
    const int notes[] = {-2, 3, 7};
    for (int i = 0; i < 3; ++i) Mix(s, Envelope(Tone(0.16, Note(notes[i]), {0.4, 0.2}), 0.005, 3.0), i * 0.11);
    Signal held = Tone(0.42, Note(15), {0.4, 0.2});
    for (size_t i = 0; i < held.size(); ++i) held[i] *= 1.0 + 0.08 * std::sin(2 * Pi * 6.0 * static_cast<double>(i) / Rate);
    Mix(s, Envelope(held, 0.01, 3.5), 0.33);
    return Finish(s);
}

// Falling, sagging notes: the sad trombone of casual games.
Signal Lose() {
    Signal s = Silence(0.8);
    const int notes[] = {-2, -3, -4};
    for (int i = 0; i < 3; ++i) Mix(s, Envelope(Tone(0.17, Note(notes[i]) / 2, {0.5, 0.3}), 0.01, 2.0), i * 0.17);
    Mix(s, Envelope(Glide(0.3, Note(-5) / 2, Note(-7) / 2, {0.5, 0.3}), 0.01, 3.0), 0.5);
    return Finish(s, 0.7);
}

// A UI tick: a very short bright tone over a puff of noise.
Signal Click() {
    Signal s = Envelope(Tone(0.035, 1800, {0.2}), 0.001, 8.0);
    Mix(s, Envelope(Noise(0.012, 7), 0.0005, 6.0), 0.0, 0.3);
    return Finish(s, 0.5);
}

// The countdown's last seconds: a dry wooden tock, low enough not to tire over ten repeats.
Signal Tick() {
    Signal s = Envelope(Tone(0.07, 1250, {0.35, 0.1}), 0.0008, 9.0);
    Mix(s, Envelope(Glide(0.05, 520, 380), 0.0008, 7.0), 0.0, 0.6);
    Mix(s, Envelope(Noise(0.01, 13), 0.0003, 6.0), 0.0, 0.25);
    return Finish(s, 0.55);
}

// Two bright notes, B then E, as coins go "ding-ding".
Signal Coin() {
    Signal s = Silence(0.3);
    Mix(s, Envelope(Tone(0.08, Note(14), {0.2}), 0.002, 2.0), 0.0);
    Mix(s, Envelope(Tone(0.24, Note(19), {0.2}), 0.002, 5.0), 0.07);
    return Finish(s, 0.6);
}

// A power-up: a rising sweep with a fast wobble and a shimmer of noise.
Signal Booster() {
    Signal sweep = Glide(0.42, 300, 1300, {0.25});
    for (size_t i = 0; i < sweep.size(); ++i) sweep[i] *= 0.75 + 0.25 * std::sin(2 * Pi * 18.0 * static_cast<double>(i) / Rate);
    Signal s = Envelope(sweep, 0.03, 3.0);
    Mix(s, Envelope(Noise(0.42, 11), 0.05, 4.0), 0.0, 0.08);
    return Finish(s, 0.7);
}

// A star landing on the level-complete card: a bright bell (E6 over B6) with a quick upward
// shimmer. Played at rising pitches for the second and third star.
Signal Star() {
    Signal s = Silence(0.6);
    Mix(s, Envelope(Tone(0.55, Note(19), {0.5, 0.0, 0.25, 0.0, 0.1}), 0.002, 5.0), 0.0);
    Mix(s, Envelope(Tone(0.4, Note(26), {0.3}), 0.002, 6.0), 0.03, 0.45);
    Signal shimmer = Glide(0.18, 2000, 4200);
    Mix(s, Envelope(shimmer, 0.01, 5.0), 0.0, 0.15);
    return Finish(s, 0.6);
}

// One coin of a count-up: a very short high "tink", quiet enough to repeat ten times a second.
Signal CoinTick() {
    Signal s = Envelope(Tone(0.07, Note(26), {0.3}), 0.001, 7.0);
    Mix(s, Envelope(Tone(0.05, Note(31)), 0.001, 8.0), 0.01, 0.5);
    return Finish(s, 0.45);
}

// --- the music --------------------------------------------------------------------------------

// The background loop: 8 bars at 120 beats per minute (16 s) of C - Am - F - G twice, with a
// plucked bass, a soft arpeggio, a bell melody and light drums. Notes that ring past the end
// are folded back onto the start, so the loop has no seam.
constexpr double Beat = 0.5;  // seconds
constexpr int Bars = 8;

struct MusicNote {
    double beat, beats;
    int note;  // semitones from A4
};

Signal Pluck(double seconds, double hz) {
    Signal s = Tone(seconds, hz, {0.45, 0.12});
    return Envelope(s, 0.004, 4.5);
}

Signal Bell(double seconds, double hz) {
    Signal s = Tone(seconds, hz, {0.0, 0.35, 0.0, 0.12});
    return Envelope(s, 0.006, 3.2);
}

Signal Kick() { return Envelope(Glide(0.16, 120, 45), 0.002, 5.0); }

Signal Clap(uint32_t seed) {
    Signal s = Envelope(Noise(0.12, seed), 0.002, 7.0);
    // A little tone under the noise makes it a soft "tok" rather than a hiss.
    Mix(s, Envelope(Tone(0.06, 900), 0.001, 6.0), 0.0, 0.3);
    return s;
}

Signal Music() {
    const double length = Bars * 4 * Beat;
    Signal s = Silence(length + 2.0);
    // Chord roots (bass) and chord tones (arpeggio), one chord per bar.
    const int roots[4] = {-21, -24, -28, -26};  // C3, A2, F2, G2
    const int chords[4][3] = {{-9, -5, -2}, {-12, -9, -5}, {-16, -12, -9}, {-14, -10, -7}};
    for (int bar = 0; bar < Bars; ++bar) {
        const int c = bar % 4;
        const double t0 = bar * 4 * Beat;
        // Bass: root on beats 1 and 3, the fifth on the "and" of 4 leading on.
        Mix(s, Pluck(0.9, Note(roots[c])), t0, 0.55);
        Mix(s, Pluck(0.7, Note(roots[c])), t0 + 2 * Beat, 0.45);
        Mix(s, Pluck(0.3, Note(roots[c] + 7)), t0 + 3.5 * Beat, 0.3);
        // Arpeggio in eighths: 1 3 5 3 up an octave...
        const int pattern[8] = {0, 1, 2, 1, 0, 1, 2, 1};
        for (int i = 0; i < 8; ++i) {
            const int n = chords[c][pattern[i]] + (i >= 4 ? 12 : 0);
            Mix(s, Pluck(0.35, Note(n)), t0 + i * Beat / 2, 0.16);
        }
        // Drums: kick on 1 and 3, a soft clap on 2 and 4, ticks on the eighths.
        Mix(s, Kick(), t0, 0.7);
        Mix(s, Kick(), t0 + 2 * Beat, 0.6);
        Mix(s, Clap(100 + bar), t0 + Beat, 0.18);
        Mix(s, Clap(200 + bar), t0 + 3 * Beat, 0.18);
        for (int i = 0; i < 8; ++i)
            Mix(s, Envelope(Noise(0.03, 300 + bar * 8 + i), 0.001, 8.0), t0 + i * Beat / 2, i % 2 ? 0.05 : 0.03);
    }
    const MusicNote melody[] = {
        // C              Am              F               G
        {0, 1, 7},   {1, 1, 10},  {2, .5, 12},    {2.5, .5, 10}, {3, 1, 7},     {4, 1, 3},      {5, .5, 7},    {5.5, .5, 5},
        {6, 2, 3},   {8, 1, 0},   {9, 1, 3},      {10, .5, 5},   {10.5, .5, 3}, {11, 1, 0},     {12, 1, 2},    {13, 1, 5},
        {14, 2, 10}, {16, .5, 7}, {16.5, .5, 10}, {17, 1, 15},   {18, .5, 14},  {18.5, .5, 12}, {19, 1, 10},   {20, 1, 12},
        {21, 1, 7},  {22, 1, 3},  {23, 1, 7},     {24, 1, 8},    {25, 1, 12},   {26, .5, 10},   {26.5, .5, 8}, {27, 1, 7},
        {28, 1, 5},  {29, 1, 2},  {30, 1, 5},     {31, 1, -2},
    };
    for (const MusicNote& n : melody) Mix(s, Bell(n.beats * Beat + 0.5, Note(n.note)), n.beat * Beat, 0.42);
    // Fold the tail past the loop point back onto the start.
    const size_t loop = static_cast<size_t>(length * Rate);
    for (size_t i = loop; i < s.size(); ++i) s[i - loop] += s[i];
    s.resize(loop);
    // Finish() fades the end, which would make a dip at the loop point: scale by hand.
    double max = 1e-9;
    for (double v : s) max = std::max(max, std::abs(v));
    for (double& v : s) v *= 0.5 / max;
    return s;
}

bool Write(const std::filesystem::path& folder, const std::string& name, const Signal& s) {
    Engine::WavData d;
    d.channels = 1;
    d.frequency = Rate;
    d.samples.reserve(s.size());
    for (double v : s) d.samples.push_back(static_cast<int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767.0)));
    const std::vector<uint8_t> bytes = Engine::WavFile::Write16(d);
    const std::filesystem::path path = folder / (name + ".wav");
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "soundgen: cannot write %s\n", path.string().c_str());
        return false;
    }
    std::printf("%-10s %5.2f s %7zu bytes\n", name.c_str(), static_cast<double>(s.size()) / Rate, bytes.size());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path folder = std::filesystem::path(SLURP_ASSETS_DIR) / "Sounds";
    if (argc == 3 && std::string(argv[1]) == "--out") folder = std::filesystem::path(argv[2]) / "Sounds";
    else if (argc == 2 && argv[1][0] != '-') folder = argv[1];
    else if (argc != 1) {
        std::fprintf(stderr, "usage: soundgen [--out ASSETS_DIR]   (writes ASSETS_DIR/Sounds/*.wav)\n");
        return 2;
    }
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::pair<const char*, std::function<Signal()>> sounds[] = {
        {"Blop1", [] { return Blop(260); }},
        {"Blop2", [] { return Blop(310); }},
        {"Blop3", [] { return Blop(360); }},
        {"Swallow", Swallow},
        {"LevelUp", LevelUp},
        {"Win", Win},
        {"Lose", Lose},
        {"Click", Click},
        {"Coin", Coin},
        {"Booster", Booster},
        {"Star", Star},
        {"CoinTick", CoinTick},
        {"Tick", Tick},
        {"Music", Music},
    };
    bool ok = true;
    for (const auto& [name, make] : sounds) ok = Write(folder, name, make()) && ok;
    return ok ? 0 : 1;
}
