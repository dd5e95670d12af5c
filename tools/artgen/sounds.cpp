// Every sound of the game: short effects synthesised from tone and noise recipes, the knitting
// stitch in a few variants, the cheers spoken by Flite's US voice (a chime stands in when
// the voice cannot be run), and the looping background tune. Sounds are levelled by loudness, not
// by peak: every effect is equally loud, the cheers a little louder so the voice stands out, the
// stitch softer as it repeats a hundred times in a row; and no effect peaks above -10 dBFS nor
// cheer above -8, so the two or three sounds the game starts at once stay 5 dB under full scale,
// with room left for the tune under them.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>

#include "tools/artgen/audio.h"
#include "tools/artgen/registry.h"
#include "tools/audio_measure/audio_measure.h"

namespace artgen {

namespace {

constexpr int kRate = 44100;
constexpr double kEffectLoudness = -23;  // LKFS
// MP3 encoding adds up to about 1 dB to a noisy sound's peaks: the files are made with that margin.
constexpr double kEffectPeak = -11;  // dBFS
constexpr double kCheerLoudness = kEffectLoudness + 1.5;
constexpr double kCheerPeak = -9;
constexpr double kStitchLoudness = kEffectLoudness - 7;
constexpr double kTuneLoudness = -23;
// The tune plays at 0.3 under every effect: its peaks kept this low (its light kick no longer
// stands above the rest, so little is limited away) leave the loudest effects and a cheer starting
// together on its highest peak under full scale.
constexpr double kTunePeak = -11;

double midiHz(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

struct Effect {
    const char* name;
    double seconds;
    std::vector<Tone> tones;
    std::vector<Noise> noises;
};

const std::vector<Effect>& effects() {
    static const std::vector<Effect> table = {
        // A soft pop for buttons.
        {"tapbutton.mp3",
         0.14,
         {{0, 0.10, 900, 620, 0.55, 0.003, 0.3}},
         {{0, 0.012, 0.25, 0.001, 0.8}}},
        // A woody click for menu items.
        {"menuitemclick.mp3",
         0.12,
         {{0, 0.05, 1500, 1300, 0.45, 0.001, 0.6}, {0.02, 0.06, 2200, 0, 0.25, 0.001}},
         {{0, 0.01, 0.3, 0.0005, 0.9}}},
        // A two-note bloop for dress-up tools.
        {"dressupclick.mp3",
         0.22,
         {{0, 0.09, 660, 700, 0.45, 0.003, 0.4}, {0.08, 0.12, 990, 1050, 0.45, 0.003, 0.4}},
         {}},
        // A bubble pop.
        {"button_tap.mp3", 0.12, {{0, 0.09, 420, 1100, 0.55, 0.002, 0.2}}, {}},
        // A little chime for choosing an item.
        {"panelitemselect.mp3",
         0.45,
         {{0, 0.35, 1046.5, 0, 0.35, 0.002, 0.5}, {0.06, 0.38, 1318.5, 0, 0.3, 0.002, 0.5}},
         {}},
        // A sparkle: a fast rising arpeggio of soft bells over a faint shimmer. It follows most
        // taps of the dress-up and makeup levels, so it stays mellow: little above 3 kHz.
        {"UseDress.mp3",
         0.8,
         {{0, 0.3, 659.25, 0, 0.28, 0.004, 0.1},
          {0.07, 0.3, 784, 0, 0.28, 0.004, 0.1},
          {0.14, 0.35, 1046.5, 0, 0.26, 0.004, 0.1},
          {0.21, 0.5, 1318.5, 0, 0.24, 0.004, 0.08},
          {0.28, 0.5, 1568, 0, 0.16, 0.004, 0.05}},
         {{0.0, 0.7, 0.03, 0.05, 0.3}}},
        // Two ticks of a turning dial, each with a little body so it is not only a spike.
        {"settingclick.mp3",
         0.2,
         {{0, 0.045, 2400, 2200, 0.4, 0.001, 0.3}, {0.09, 0.045, 1900, 1750, 0.4, 0.001, 0.3}},
         {{0, 0.02, 0.15, 0.0005, 0.7}, {0.09, 0.02, 0.15, 0.0005, 0.7}}},
        // A camera shutter, soft as a toy's: a click, the curtain running, a second click, all
        // of them dark rather than hissing.
        {"camera_sound.mp3",
         0.3,
         {{0, 0.05, 1500, 1300, 0.16, 0.002, 0.05}, {0.12, 0.055, 1250, 1100, 0.16, 0.002, 0.05}},
         {{0, 0.04, 0.06, 0.004, 0.12},
          {0.02, 0.13, 0.28, 0.01, 0.1},
          {0.12, 0.06, 0.06, 0.004, 0.12}}},
        // A whoosh for closing the preview.
        {"closecamera.mp3",
         0.45,
         {{0.02, 0.3, 700, 250, 0.18, 0.05}},
         {{0, 0.4, 0.45, 0.15, 0.35}}},
        // A round "boop" for sharing.
        {"Bottoms.mp3", 0.25, {{0, 0.2, 523.25, 784, 0.45, 0.004, 0.5}}, {}},
    };
    return table;
}

// The knitting stitch: a soft, dark wooden tick of the needles. It sounds at every step of the
// gauge, up to a hundred times in a row, so it is quiet, has nothing bright (no hiss), and comes
// in variants of a little different pitch and length for the player's audio to alternate.
Pcm stitch(int variant) {
    constexpr double kPitch[] = {1.0, 0.9, 1.1, 0.82};
    constexpr double kLength[] = {0.05, 0.056, 0.046, 0.06};
    const int v = std::clamp(variant, 1, 4) - 1;
    const double f = 560 * kPitch[v], length = kLength[v];
    Pcm pcm = synth({{0, length, f, f * 0.8, 0.45, 0.002, 0.15}, {0, length * 0.7, f / 2, 0, 0.3}},
                    {{0, length * 0.5, 0.25, 0.001, 0.06}}, 0.1, kRate);
    return levelled(pcm, kStitchLoudness, kEffectPeak);
}

struct Cheer {
    const char* name;
    const char* text;
    std::vector<int> chimeNotes;  // the stand-in when the voice cannot be run
};

const std::vector<Cheer>& cheers() {
    static const std::vector<Cheer> table = {
        {"awesome_01.mp3", "Awesome!", {72, 76, 79, 84}},
        {"good.mp3", "Good!", {76, 79}},
        {"great.mp3", "Great!", {74, 79, 83}},
        {"wow.mp3", "Wow!", {79, 84}},
        {"well_done.mp3", "Well done!", {72, 76, 79, 84, 88}},
    };
    return table;
}

// The voice without the silence around it, so it answers the tap at once and its end is not heard
// as a pause: from 5 ms before it first reaches 3% of its peak (a fade in over those 5 ms) to 10 ms
// after it last reaches 1% (a fade out over those 10 ms).
Pcm trimmed(Pcm pcm) {
    auto& s = pcm.samples;
    const auto top = static_cast<float>(audiomeasure::peak(s));
    auto above = [](float level) { return [level](float v) { return std::fabs(v) > level; }; };
    const auto first = std::find_if(s.begin(), s.end(), above(0.03f * top));
    if (first == s.end()) return pcm;
    const auto last = std::find_if(s.rbegin(), s.rend(), above(0.01f * top)).base();
    const auto fadeIn = static_cast<std::ptrdiff_t>(0.005 * pcm.rate);
    const auto fadeOut = static_cast<std::ptrdiff_t>(0.010 * pcm.rate);
    const auto begin = std::max(s.begin(), first - fadeIn);
    const auto end = last + std::min(fadeOut, s.end() - last);
    std::vector<float> kept(begin, end);
    const std::ptrdiff_t in = first - begin, out = end - last;
    for (std::ptrdiff_t i = 0; i < in; ++i) kept[std::size_t(i)] *= float(i) / float(in);
    for (std::ptrdiff_t i = 0; i < out; ++i)
        kept[kept.size() - 1 - std::size_t(i)] *= float(i) / float(out);
    s = std::move(kept);
    return pcm;
}

Pcm cheer(const Cheer& c) {
    if (auto voice = speak(c.text, std::filesystem::temp_directory_path()))
        return levelled(trimmed(resampled(*voice, kRate)), kCheerLoudness, kCheerPeak);
    std::fprintf(stderr, "artgen: the voice could not speak \"%s\"; using a chime instead\n",
                 c.text);
    std::vector<Tone> tones;
    for (std::size_t i = 0; i < c.chimeNotes.size(); ++i)
        tones.push_back({0.09 * i, 0.4, midiHz(c.chimeNotes[i]), 0, 0.3, 0.003, 0.5});
    return levelled(synth(tones, {}, 0.1 * c.chimeNotes.size() + 0.45, kRate), kCheerLoudness,
                    kCheerPeak);
}

struct Note {
    double beatAt, beats;
    int midi;
};
using Bar = std::vector<Note>;

// A section of the tune: its bars of melody, the chord of each bar (root, and 3 or 4 semitones to
// the third) and how it is dressed.
struct Section {
    std::vector<Bar> melody;
    std::vector<std::pair<int, int>> chords;
    int melodyShift = 0;     // semitones
    bool bells = false;      // the melody rings longer on a brighter bell
    bool pad = false;        // sustained chord tones under everything
    bool arpUpDown = false;  // the off-beat arpeggio climbs and falls instead of climbing
};

std::vector<Section> tuneSections() {
    const std::vector<Bar> a = {
        {{0, .5, 76}, {.5, .5, 79}, {1, 1, 84}, {2, .5, 79}, {2.5, .5, 76}, {3, 1, 79}},
        {{0, .5, 74}, {.5, .5, 79}, {1, 1, 83}, {2, .5, 79}, {2.5, .5, 74}, {3, 1, 71}},
        {{0, .5, 72}, {.5, .5, 76}, {1, 1, 81}, {2, .5, 76}, {2.5, .5, 84}, {3, 1, 81}},
        {{0, .5, 81}, {.5, .5, 79}, {1, .5, 77}, {1.5, .5, 76}, {2, 2, 74}},
        {{0, .5, 79}, {.5, .5, 81}, {1, .5, 79}, {1.5, .5, 76}, {2, 1, 72}, {3, 1, 76}},
        {{0, .5, 74}, {.5, .5, 76}, {1, .5, 74}, {1.5, .5, 71}, {2, 2, 67}},
        {{0, .5, 69}, {.5, .5, 72}, {1, .5, 76}, {1.5, .5, 81}, {2, 1, 79}, {3, 1, 76}},
        {{0, .5, 77}, {.5, .5, 76}, {1, .5, 74}, {1.5, .5, 72}, {2, 2, 74}},
    };
    const std::vector<std::pair<int, int>> aChords = {{48, 4}, {43, 4}, {45, 3}, {41, 4},
                                                      {48, 4}, {43, 4}, {45, 3}, {41, 4}};
    // The second section: a new tune over F, G, Em, Am, Dm, G, C, G.
    const std::vector<Bar> b = {
        {{0, 1, 77}, {1, .5, 76}, {1.5, .5, 74}, {2, 2, 72}},
        {{0, .5, 71}, {.5, .5, 72}, {1, 1, 74}, {2, 2, 79}},
        {{0, 1, 76}, {1, .5, 74}, {1.5, .5, 72}, {2, 2, 71}},
        {{0, .5, 69}, {.5, .5, 71}, {1, .5, 72}, {1.5, .5, 76}, {2, 2, 81}},
        {{0, 1, 77}, {1, 1, 81}, {2, .5, 79}, {2.5, .5, 77}, {3, 1, 74}},
        {{0, 1, 79}, {1, .5, 77}, {1.5, .5, 76}, {2, 2, 74}},
        {{0, .5, 72}, {.5, .5, 76}, {1, .5, 79}, {1.5, .5, 84}, {2, 1, 79}, {3, 1, 76}},
        {{0, 1, 74}, {1, 1, 79}, {2, 2, 71}},
    };
    const std::vector<std::pair<int, int>> bChords = {{41, 4}, {43, 4}, {40, 3}, {45, 3},
                                                      {38, 3}, {43, 4}, {48, 4}, {43, 4}};
    // The turn back: a climb over F and G that leads into the first bar again.
    const std::vector<Bar> turn = {
        {{0, 2, 72}, {2, 2, 74}},
        {{0, 2, 76}, {2, 2, 77}},
        {{0, 1, 81}, {1, 1, 79}, {2, 2, 77}},
        {{0, .5, 74}, {.5, .5, 76}, {1, .5, 77}, {1.5, .5, 79}, {2, 2, 83}},
    };
    const std::vector<std::pair<int, int>> turnChords = {{41, 4}, {43, 4}, {41, 4}, {43, 4}};
    return {
        {a, aChords},
        {a, aChords, 12, true, false, true},
        {b, bChords, 0, false, true, false},
        {a, aChords, 0, false, true, true},
        {b, bChords, 0, true, false, true},
        {turn, turnChords, 0, true, true, false},
    };
}

// The background tune: 44 bars of 4/4 at 120 beats a minute (88 s), a first section in three
// dressings, a second section twice and a turn back. Notes ring on past the loop point, and what
// rings past it is laid over the tune's start, so the loop has no hole and no click; small
// deterministic wobbles of timing and touch keep any two bars from being the same sound.
Pcm backgroundTune() {
    constexpr double beat = 0.5;
    constexpr double barSeconds = 4 * beat;
    constexpr double ringOn = 4;  // seconds rendered past the end, then folded onto the start
    std::mt19937 touch(11);
    std::uniform_real_distribution<double> wobble(-1, 1);
    auto human = [&](double start, double gain) {
        return std::pair{std::max(0.0, start + 0.006 * wobble(touch)),
                         gain * (1 + 0.1 * wobble(touch))};
    };
    std::vector<Tone> tones;
    std::vector<Noise> noises;
    double barStart = 0;
    for (const Section& section : tuneSections()) {
        for (std::size_t bar = 0; bar < section.melody.size(); ++bar, barStart += barSeconds) {
            for (const Note& n : section.melody[bar]) {
                const int note = n.midi + section.melodyShift;
                auto [start, gain] = human(barStart + n.beatAt * beat, section.bells ? 0.24 : 0.32);
                const double ring = n.beats * beat * (section.bells ? 2.6 : 1.6);
                tones.push_back({start, ring, midiHz(note), 0, gain, 0.006,
                                 section.bells ? 0.25 : 0.45, section.bells ? 0 : 5.0});
                tones.push_back({start, 0.35, midiHz(note + 12), 0, gain * 0.19, 0.002, 0.1});
            }
            const auto [root, third] = section.chords[bar];
            if (section.pad)
                for (int interval : {12, 12 + third, 19})
                    tones.push_back({barStart, barSeconds * 1.3, midiHz(root + interval), 0, 0.045,
                                     0.4, 0.1, 4});
            const int arp[4] = {root + 12, root + 12 + third, root + 19, root + 12 + third};
            for (int b = 0; b < 4; ++b) {
                const double at = barStart + b * beat;
                // Bass on every beat, a soft arpeggio on the off-beats, a shaker and a light kick.
                auto [bassAt, bassGain] = human(at, 0.26);
                tones.push_back(
                    {bassAt, beat * 0.9, midiHz(root + (b == 2 ? 7 : 0)), 0, bassGain, 0.01, 0.3});
                auto [arpAt, arpGain] = human(at + beat / 2, 0.1);
                tones.push_back({arpAt, beat * 0.8, midiHz(section.arpUpDown ? arp[b] : arp[b % 3]),
                                 0, arpGain, 0.01, 0.2});
                auto [shakeAt, shakeGain] = human(at + beat / 2, 0.05);
                noises.push_back({shakeAt, 0.06, shakeGain, 0.004, 0.95});
                if (b % 2 == 0) tones.push_back({at, 0.14, 110, 45, 0.2, 0.006});
            }
        }
    }
    const double total = barStart;
    Pcm pcm = synth(tones, noises, total + ringOn, kRate);
    const auto loopLength = static_cast<std::size_t>(total * kRate);
    for (std::size_t i = loopLength; i < pcm.samples.size(); ++i)
        pcm.samples[i - loopLength] += pcm.samples[i];
    pcm.samples.resize(loopLength);
    return levelled(pcm, kTuneLoudness, kTunePeak);
}

}  // namespace

void addSounds(Registry& r) {
    for (const Effect& e : effects())
        r.sound(e.name, [&e](const Index&) {
            return levelled(synth(e.tones, e.noises, e.seconds, kRate), kEffectLoudness,
                            kEffectPeak);
        });
    r.sound("Steaching.mp3", [](const Index&) { return stitch(1); });
    r.sound("Steaching_%d.mp3", [](const Index& i) { return stitch(i[0]); });
    for (const Cheer& c : cheers()) r.sound(c.name, [&c](const Index&) { return cheer(c); });
    r.sound("BG_Sound.mp3", [](const Index&) { return backgroundTune(); });
}

}  // namespace artgen
