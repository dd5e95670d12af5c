// Sound making: a tiny synthesiser (tones, noise, envelopes), Flite's US "slt" voice run as a
// child process into a WAV file, resampling, levelling by loudness, and MP3 encoding with LAME
// (with its info frame, so players skip the encoder's padding and a looping tune stays seamless).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tools/artgen/registry.h"

namespace artgen {

struct Tone {
    double start = 0;     // seconds
    double length = 0.1;  // seconds
    double freq = 440;    // Hz at the start
    double freqEnd = 0;   // Hz at the end (0: constant)
    double gain = 0.5;
    double attack = 0.005;  // seconds
    double harmonics = 0;   // 0 pure sine .. 1 bright
    double vibrato = 0;     // Hz of a gentle pitch wobble
};

struct Noise {
    double start = 0, length = 0.1, gain = 0.3;
    double attack = 0.002;
    double brightness = 0.5;  // 0 dark rumble .. 1 hiss
};

// Renders the tones and noises, each with an attack and an exponential-ish release to silence.
Pcm synth(const std::vector<Tone>& tones, const std::vector<Noise>& noises, double seconds,
          int rate = 44100);

// Speaks the text with Flite's US "slt" voice, pitched brightly and played slower and lower
// (through temporary files in tempDir); nothing on failure.
std::optional<Pcm> speak(const std::string& text, const std::filesystem::path& tempDir);

// The same sound at another sample rate.
Pcm resampled(const Pcm& pcm, int rate);

// Scaled to `loudness` LKFS, and turned down just around the few peaks that then go above
// `peakCeiling` dBFS (a look-ahead limiter, its gain smooth over 2 ms each side), so a click or a
// voice keeps its loudness without its brief peaks.
Pcm levelled(Pcm pcm, double loudness, double peakCeiling);

// Encodes mono samples as a constant-bit-rate MP3 with a leading info frame.
std::vector<std::uint8_t> encodeMp3(const Pcm& pcm, int kbps);

}  // namespace artgen
