// Sound making: a tiny synthesiser (tones, noise, envelopes), the espeak-ng voice run as a
// child process into a WAV file, and MP3 encoding with LAME (with its info frame, so players
// skip the encoder's padding and a looping tune stays seamless).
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

// Speaks the text with espeak-ng (-w into a temporary file in tempDir); nothing on failure.
std::optional<Pcm> speak(const std::string& text, const std::string& voice, int pitch, int speed,
                         const std::filesystem::path& tempDir);

// Encodes mono samples as a constant-bit-rate MP3 with a leading info frame.
std::vector<std::uint8_t> encodeMp3(const Pcm& pcm, int kbps);

}  // namespace artgen
