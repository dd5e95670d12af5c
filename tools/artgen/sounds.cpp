// Every sound of the game: short effects synthesised from tone and noise recipes, the cheers
// spoken by espeak-ng in a bright voice (a chime stands in when the voice cannot be run), and
// the looping background tune.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "tools/artgen/audio.h"
#include "tools/artgen/registry.h"

namespace artgen {

namespace {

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
        // A sparkle: a fast rising arpeggio over a shimmer.
        {"UseDress.mp3",
         0.8,
         {{0, 0.3, 1318.5, 0, 0.28, 0.002, 0.3},
          {0.07, 0.3, 1568, 0, 0.28, 0.002, 0.3},
          {0.14, 0.35, 2093, 0, 0.26, 0.002, 0.3},
          {0.21, 0.5, 2637, 0, 0.24, 0.002, 0.3},
          {0.28, 0.5, 3136, 0, 0.16, 0.002, 0.2}},
         {{0.0, 0.7, 0.06, 0.05, 1.0}}},
        // Two ticks of a turning dial.
        {"settingclick.mp3",
         0.2,
         {{0, 0.03, 2400, 0, 0.4, 0.001}, {0.09, 0.03, 1900, 0, 0.4, 0.001}},
         {{0, 0.015, 0.2, 0.0005, 0.9}, {0.09, 0.015, 0.2, 0.0005, 0.9}}},
        // A camera shutter: a sharp click, the curtain, a second click.
        {"camera_sound.mp3",
         0.3,
         {{0, 0.02, 3000, 0, 0.3, 0.0005}, {0.12, 0.025, 2500, 0, 0.3, 0.0005}},
         {{0, 0.05, 0.5, 0.0005, 0.9},
          {0.04, 0.08, 0.25, 0.005, 0.6},
          {0.12, 0.06, 0.45, 0.0005, 0.85}}},
        // A whoosh for closing the preview.
        {"closecamera.mp3",
         0.45,
         {{0.02, 0.3, 700, 250, 0.18, 0.05}},
         {{0, 0.4, 0.45, 0.15, 0.35}}},
        // A round "boop" for sharing.
        {"Bottoms.mp3", 0.25, {{0, 0.2, 523.25, 784, 0.45, 0.004, 0.5}}, {}},
        // The tick of a knitting stitch.
        {"Steaching.mp3",
         0.1,
         {{0, 0.035, 1800, 1500, 0.35, 0.0008, 0.6}},
         {{0, 0.03, 0.3, 0.0005, 0.7}}},
    };
    return table;
}

struct Cheer {
    const char* name;
    const char* text;
    std::vector<int> chimeNotes;  // the stand-in when espeak-ng cannot be run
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

Pcm normalise(Pcm pcm, float peak) {
    float top = 0;
    for (float s : pcm.samples) top = std::max(top, std::fabs(s));
    if (top > 0)
        for (float& s : pcm.samples) s *= peak / top;
    return pcm;
}

Pcm cheer(const Cheer& c) {
    std::filesystem::path temp = std::filesystem::temp_directory_path();
    if (auto voice = speak(c.text, "en-us+f4", 82, 165, temp)) {
        // Trim the voice's leading silence so it answers the tap at once.
        auto& s = voice->samples;
        auto first = std::find_if(s.begin(), s.end(), [](float v) { return std::fabs(v) > 0.02f; });
        s.erase(s.begin(), first);
        return normalise(*voice, 0.9f);
    }
    std::fprintf(stderr, "artgen: espeak-ng could not speak \"%s\"; using a chime instead\n",
                 c.text);
    std::vector<Tone> tones;
    for (std::size_t i = 0; i < c.chimeNotes.size(); ++i)
        tones.push_back({0.09 * i, 0.4, midiHz(c.chimeNotes[i]), 0, 0.3, 0.003, 0.5});
    return synth(tones, {}, 0.1 * c.chimeNotes.size() + 0.45);
}

// The background tune: 12 bars of 4/4 at 120 beats a minute (24 s) over C, G, Am, F. Every note
// fades to silence before the end, so the loop point falls in silence and never clicks.
Pcm backgroundTune() {
    constexpr double beat = 0.5;
    constexpr int bars = 12;
    constexpr double total = bars * 4 * beat;
    struct Note {
        double beatAt, beats;
        int midi;
    };
    // Melody of four-bar phrases: A, B, A with a closing bar.
    const std::vector<std::vector<Note>> phrase = {
        {{0, .5, 76}, {.5, .5, 79}, {1, 1, 84}, {2, .5, 79}, {2.5, .5, 76}, {3, 1, 79}},
        {{0, .5, 74}, {.5, .5, 79}, {1, 1, 83}, {2, .5, 79}, {2.5, .5, 74}, {3, 1, 71}},
        {{0, .5, 72}, {.5, .5, 76}, {1, 1, 81}, {2, .5, 76}, {2.5, .5, 84}, {3, 1, 81}},
        {{0, .5, 81}, {.5, .5, 79}, {1, .5, 77}, {1.5, .5, 76}, {2, 2, 74}},
        {{0, .5, 79}, {.5, .5, 81}, {1, .5, 79}, {1.5, .5, 76}, {2, 1, 72}, {3, 1, 76}},
        {{0, .5, 74}, {.5, .5, 76}, {1, .5, 74}, {1.5, .5, 71}, {2, 2, 67}},
        {{0, .5, 69}, {.5, .5, 72}, {1, .5, 76}, {1.5, .5, 81}, {2, 1, 79}, {3, 1, 76}},
        {{0, .5, 77}, {.5, .5, 76}, {1, .5, 74}, {1.5, .5, 72}, {2, 2, 74}},
        {{0, .5, 76}, {.5, .5, 79}, {1, 1, 84}, {2, .5, 79}, {2.5, .5, 76}, {3, 1, 79}},
        {{0, .5, 74}, {.5, .5, 79}, {1, 1, 83}, {2, .5, 79}, {2.5, .5, 74}, {3, 1, 71}},
        {{0, .5, 72}, {.5, .5, 76}, {1, 1, 81}, {2, .5, 76}, {2.5, .5, 84}, {3, 1, 81}},
        {{0, .5, 77}, {.5, .5, 76}, {1, .5, 74}, {1.5, .5, 71}, {2, 1.5, 72}},
    };
    const int chordRoots[4] = {48, 43, 45, 41};  // C, G, A, F
    const int chordThirds[4] = {4, 4, 3, 4};
    std::vector<Tone> tones;
    std::vector<Noise> noises;
    auto clampLength = [&](double start, double length) {
        return std::min(length, total - 0.02 - start);
    };
    for (int bar = 0; bar < bars; ++bar) {
        double barStart = bar * 4 * beat;
        for (const Note& n : phrase[bar]) {
            double start = barStart + n.beatAt * beat;
            double len = clampLength(start, n.beats * beat * 1.6);
            tones.push_back({start, len, midiHz(n.midi), 0, 0.32, 0.006, 0.45, 5});
            tones.push_back(
                {start, clampLength(start, 0.35), midiHz(n.midi + 12), 0, 0.06, 0.002, 0.1});
        }
        int chord = bar % 4, root = chordRoots[chord];
        for (int b = 0; b < 4; ++b) {
            double start = barStart + b * beat;
            // Bass on every beat, a soft arpeggio on the off-beats, a shaker and a light kick.
            tones.push_back({start, clampLength(start, beat * 0.9), midiHz(root + (b == 2 ? 7 : 0)),
                             0, 0.26, 0.01, 0.3});
            int arp[3] = {root + 12, root + 12 + chordThirds[chord], root + 19};
            tones.push_back({start + beat / 2, clampLength(start + beat / 2, beat * 0.8),
                             midiHz(arp[b % 3]), 0, 0.1, 0.01, 0.2});
            noises.push_back(
                {start + beat / 2, clampLength(start + beat / 2, 0.06), 0.05, 0.004, 0.95});
            if (b % 2 == 0)
                tones.push_back({start, clampLength(start, 0.14), 110, 45, 0.35, 0.006});
        }
    }
    return normalise(synth(tones, noises, total), 0.8f);
}

}  // namespace

void addSounds(Registry& r) {
    for (const Effect& e : effects())
        r.sound(e.name, [&e](const Index&) {
            return normalise(synth(e.tones, e.noises, e.seconds), 0.85f);
        });
    for (const Cheer& c : cheers()) r.sound(c.name, [&c](const Index&) { return cheer(c); });
    r.sound("BG_Sound.mp3", [](const Index&) { return backgroundTune(); });
}

}  // namespace artgen
