// Synthesises the game's sound effects (small WAV files) and its music (Ogg Vorbis):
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

#include <ogg/ogg.h>
#include <vorbis/vorbisenc.h>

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

// The background music: a song of twelve sections of 8 bars at 120 beats per minute (16 s
// each, 3 min 12 s in all) before it repeats, in C major: an intro, verses and choruses over four
// chord progressions, a breakdown and a bridge, each with its own melody and its own mix of
// plucked bass, soft arpeggio, bell melody and light drums. Notes that ring past the end are
// folded back onto the start, so the loop has no seam.
constexpr double Beat = 0.5;  // seconds
constexpr int SectionBars = 8;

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

// A warm held chord under the breakdown and the bridge.
Signal Pad(double seconds, double hz) {
    Signal s = Tone(seconds, hz, {0.3, 0.0, 0.08});
    const double n = static_cast<double>(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / n;
        s[i] *= std::min(1.0, t * 6.0) * std::min(1.0, (1.0 - t) * 4.0);
    }
    return s;
}

Signal Kick() { return Envelope(Glide(0.16, 120, 45), 0.002, 5.0); }

Signal Clap(uint32_t seed) {
    Signal s = Envelope(Noise(0.12, seed), 0.002, 7.0);
    // A little tone under the noise makes it a soft "tok" rather than a hiss.
    Mix(s, Envelope(Tone(0.06, 900), 0.001, 6.0), 0.0, 0.3);
    return s;
}

// A chord: its root for the bass and three tones for the arpeggio (semitones from A4).
struct Chord {
    int root;
    int tones[3];
};
constexpr Chord C{-21, {-9, -5, -2}}, Am{-24, {-12, -9, -5}}, F{-28, {-16, -12, -9}}, G{-26, {-14, -10, -7}},
    Em{-29, {-17, -14, -10}}, Dm{-31, {-19, -16, -12}};
// Four bars each, played twice in a section.
const Chord Progressions[4][4] = {{C, Am, F, G}, {F, G, Em, Am}, {Am, F, C, G}, {Dm, G, Em, F}};

// What plays in a section.
struct Section {
    int progression;
    int melody;  // -1: none, 0: the theme, above 0: a tune made from that seed
    bool bass, arpeggio, drums, pad;
    int lift;  // semitones the melody is raised
};

// The theme (the first chorus): two phrases over C Am F G.
const MusicNote Theme[] = {
    {0, 1, 7},   {1, 1, 10},  {2, .5, 12},    {2.5, .5, 10}, {3, 1, 7},     {4, 1, 3},      {5, .5, 7},    {5.5, .5, 5},
    {6, 2, 3},   {8, 1, 0},   {9, 1, 3},      {10, .5, 5},   {10.5, .5, 3}, {11, 1, 0},     {12, 1, 2},    {13, 1, 5},
    {14, 2, 10}, {16, .5, 7}, {16.5, .5, 10}, {17, 1, 15},   {18, .5, 14},  {18.5, .5, 12}, {19, 1, 10},   {20, 1, 12},
    {21, 1, 7},  {22, 1, 3},  {23, 1, 7},     {24, 1, 8},    {25, 1, 12},   {26, .5, 10},   {26.5, .5, 8}, {27, 1, 7},
    {28, 1, 5},  {29, 1, 2},  {30, 1, 5},     {31, 1, -2},
};

// A tune over a progression: on each beat a chord tone or a step of the scale next to the last
// note, an octave above the chord, with rests and long notes from a rhythm drawn for the phrase;
// the second half of the section answers the first with the same rhythm.
std::vector<MusicNote> Tune(int progression, uint32_t seed) {
    static const int scale[] = {-9, -7, -5, -4, -2, 0, 2, 3, 5, 7, 8, 10, 12, 14, 15, 17};  // C4 .. F6
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    // One bar of rhythm: onsets in beats and lengths, picked from a few cheerful figures.
    static const std::vector<std::pair<double, double>> figures[] = {
        {{0, 1}, {1, 1}, {2, 1}, {3, 1}},          {{0, 1.5}, {1.5, .5}, {2, 2}},       {{0, .5}, {.5, .5}, {1, 1}, {2, 2}},
        {{0, 1}, {1, .5}, {1.5, .5}, {2, 1}, {3, 1}}, {{0, 2}, {2, 1}, {3, 1}},          {{0, 1}, {2, .5}, {2.5, .5}, {3, 1}},
    };
    int rhythm[4];
    for (int& r : rhythm) r = static_cast<int>(next() % 6);
    std::vector<MusicNote> out;
    int index = 7;  // the scale degree of the last note
    for (int bar = 0; bar < SectionBars; ++bar) {
        const Chord& chord = Progressions[progression][bar % 4];
        for (const auto& [beat, beats] : figures[rhythm[bar % 4]]) {
            int target = index + static_cast<int>(next() % 5) - 2;
            if (beat == 0 || next() % 3 == 0) {  // strong beats land on a chord tone near the last note
                int best = index, bestDistance = 99;
                for (int i = 0; i < 16; ++i)
                    for (int tone : chord.tones)
                        if ((scale[i] - tone - 24) % 12 == 0 && std::abs(i - target) < bestDistance) best = i, bestDistance = std::abs(i - target);
                target = best;
            }
            index = std::clamp(target, 2, 13);
            out.push_back({bar * 4 + beat, beats, scale[index]});
        }
    }
    // The last note of the section rests on the tonic's fifth or the tonic.
    if (!out.empty()) out.back().note = out.back().note > 5 ? 7 : 3;
    return out;
}

void PlaySection(Signal& s, const Section& section, double t0, int number) {
    for (int bar = 0; bar < SectionBars; ++bar) {
        const Chord& c = Progressions[section.progression][bar % 4];
        const double b0 = t0 + bar * 4 * Beat;
        const uint32_t salt = static_cast<uint32_t>(number * 64 + bar * 8);
        if (section.bass) {  // root on beats 1 and 3, the fifth on the "and" of 4 leading on
            Mix(s, Pluck(0.9, Note(c.root)), b0, 0.55);
            Mix(s, Pluck(0.7, Note(c.root)), b0 + 2 * Beat, 0.45);
            Mix(s, Pluck(0.3, Note(c.root + 7)), b0 + 3.5 * Beat, 0.3);
        }
        if (section.arpeggio) {  // eighths: 1 3 5 3, then up an octave
            const int pattern[8] = {0, 1, 2, 1, 0, 1, 2, 1};
            for (int i = 0; i < 8; ++i) Mix(s, Pluck(0.35, Note(c.tones[pattern[i]] + (i >= 4 ? 12 : 0))), b0 + i * Beat / 2, 0.16);
        }
        if (section.pad)
            for (int tone : c.tones) Mix(s, Pad(4 * Beat, Note(tone)), b0, 0.07);
        if (section.drums) {  // kick on 1 and 3, a soft clap on 2 and 4, ticks on the eighths
            Mix(s, Kick(), b0, 0.7);
            Mix(s, Kick(), b0 + 2 * Beat, 0.6);
            Mix(s, Clap(100 + salt), b0 + Beat, 0.18);
            Mix(s, Clap(200 + salt), b0 + 3 * Beat, 0.18);
            for (int i = 0; i < 8; ++i)
                Mix(s, Envelope(Noise(0.03, 300 + salt + static_cast<uint32_t>(i)), 0.001, 8.0), b0 + i * Beat / 2, i % 2 ? 0.05 : 0.03);
        } else if (section.bass) {  // a quiet pulse keeps the beat in the lighter sections
            for (int i = 0; i < 4; ++i) Mix(s, Envelope(Noise(0.02, 900 + salt + static_cast<uint32_t>(i)), 0.001, 8.0), b0 + i * Beat, 0.03);
        }
    }
    if (section.melody < 0) return;
    std::vector<MusicNote> tune;
    if (section.melody == 0) tune.assign(std::begin(Theme), std::end(Theme));
    else tune = Tune(section.progression, static_cast<uint32_t>(section.melody) * 7919u);
    for (const MusicNote& n : tune) Mix(s, Bell(n.beats * Beat + 0.5, Note(n.note + section.lift)), t0 + n.beat * Beat, 0.42);
}

Signal Music() {
    // progression, melody, bass, arpeggio, drums, pad, lift
    const Section song[] = {
        {0, -1, true, true, false, true, 0},   // intro: the chords alone
        {0, 0, true, true, true, false, 0},    // the theme
        {1, 11, true, true, true, false, 0},   // a verse
        {1, 12, true, false, true, true, 0},   // its answer, softer
        {0, 0, true, true, true, false, 12},   // the theme, an octave up
        {2, 13, true, true, false, true, 0},   // breakdown: no drums
        {2, 14, true, true, true, false, 0},   // and back in
        {3, 15, false, true, false, true, 0},  // bridge: arpeggio and pad
        {3, 16, true, true, true, false, 0},
        {1, 11, true, true, true, false, 12},  // the verse again, brighter
        {2, 17, true, true, true, true, 0},
        {0, 0, true, true, true, true, 0},     // the theme to close, then round to the intro
    };
    const double sectionSeconds = SectionBars * 4 * Beat;
    const double length = sectionSeconds * static_cast<double>(std::size(song));
    Signal s = Silence(length + 3.0);
    for (size_t i = 0; i < std::size(song); ++i) PlaySection(s, song[i], static_cast<double>(i) * sectionSeconds, static_cast<int>(i));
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

// The celebration of a finished level, for those who play with the music off too: a bright
// rising run, a held major chord with a shimmer, and a last bell.
Signal Celebration() {
    Signal s = Silence(1.8);
    const int run[] = {-9, -5, -2, 3, 7, 10, 15};
    for (int i = 0; i < 7; ++i) Mix(s, Envelope(Tone(0.2, Note(run[i]), {0.4, 0.15}), 0.003, 3.5), i * 0.06, 0.6);
    for (int tone : {3, 7, 10, 15}) {
        Signal held = Tone(1.1, Note(tone), {0.35, 0.1});
        for (size_t i = 0; i < held.size(); ++i) held[i] *= 1.0 + 0.06 * std::sin(2 * Pi * 5.5 * static_cast<double>(i) / Rate);
        Mix(s, Envelope(held, 0.02, 3.0), 0.45, 0.3);
    }
    Mix(s, Envelope(Glide(0.5, 2200, 5200), 0.02, 5.0), 0.45, 0.08);
    Mix(s, Bell(1.0, Note(27)), 0.9, 0.35);
    return Finish(s, 0.75);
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

// Ogg Vorbis for the long music: a tenth of the size of its WAV. The stream's serial number is
// fixed, so the same samples give the same bytes on every run.
bool WriteOgg(const std::filesystem::path& path, const Signal& s) {
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 1, Rate, 0.4f) != 0) {
        vorbis_info_clear(&info);
        std::fprintf(stderr, "soundgen: the Vorbis encoder refused its settings\n");
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "ENCODER", "slurp soundgen");
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 0x534C5550);
    std::vector<unsigned char> bytes;
    auto flush = [&](bool all) {
        ogg_page page;
        while (all ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
            bytes.insert(bytes.end(), page.header, page.header + page.header_len);
            bytes.insert(bytes.end(), page.body, page.body + page.body_len);
        }
    };
    ogg_packet header, commentPacket, codebooks;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentPacket, &codebooks);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentPacket);
    ogg_stream_packetin(&stream, &codebooks);
    flush(true);
    auto drain = [&] {
        ogg_packet packet;
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                flush(false);
            }
        }
    };
    constexpr size_t Chunk = 4096;
    for (size_t at = 0; at < s.size(); at += Chunk) {
        const size_t n = std::min(Chunk, s.size() - at);
        float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
        for (size_t i = 0; i < n; ++i) buffer[0][i] = static_cast<float>(std::clamp(s[at + i], -1.0, 1.0));
        vorbis_analysis_wrote(&dsp, static_cast<int>(n));
        drain();
    }
    vorbis_analysis_wrote(&dsp, 0);
    drain();
    flush(true);
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "soundgen: cannot write %s\n", path.string().c_str());
        return false;
    }
    std::printf("%-10s %5.2f s %7zu bytes (ogg)\n", path.stem().string().c_str(), static_cast<double>(s.size()) / Rate, bytes.size());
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
        {"Celebration", Celebration},
    };
    bool ok = true;
    for (const auto& [name, make] : sounds) ok = Write(folder, name, make()) && ok;
    ok = WriteOgg(folder / "Music.ogg", Music()) && ok;
    return ok ? 0 : 1;
}
