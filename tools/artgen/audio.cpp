/*
 * Makes mono sound as float samples and turns it into MP3 bytes. Sound starts either as tones and
 * noise summed by synth or as words spoken by the flite program, whose WAV file is read back. It
 * can then be resampled, brought to a target loudness with its peaks held under a ceiling, and
 * encoded with LAME. The stages hand on a Pcm, which carries its own sample rate, and keep no
 * state between calls.
 */
#include "tools/artgen/audio.h"

#include <lame/lame.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>

#include "tools/audio_measure/audio_measure.h"

extern char** environ;

namespace artgen {

namespace {

// Rises in a straight line from 0 to 1 over the attack, then falls along a power curve to 0 at
// `length`. With length 1 and attack 0.2, t = 0.6 is halfway down the fall and gives 0.5^2.2,
// about 0.22.
double envelope(double t, double length, double attack) {
    if (t < 0 || t > length) return 0;
    // The strict comparison means an attack of 0 never reaches this division.
    if (t < attack) return t / attack;
    double rest = (t - attack) / std::max(1e-6, length - attack);
    return std::pow(1.0 - rest, 2.2);
}

int16_t readLe16(const std::vector<char>& b, std::size_t at) {
    // Each byte passes through uint8_t first; a signed char of 0x80 or more would otherwise extend
    // its sign over the other byte. Bytes 00 80 give -32768.
    return static_cast<int16_t>(static_cast<uint8_t>(b[at]) |
                                (static_cast<uint8_t>(b[at + 1]) << 8));
}
uint32_t readLe32(const std::vector<char>& b, std::size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(b[at + i]);
    return v;
}

// Accepts 16-bit samples and keeps just the first channel. Returns nothing for another sample
// size, a file that is not RIFF/WAVE, or one without a data chunk.
std::optional<Pcm> readWav(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that cannot be opened reads as empty and is turned away here as well.
    if (b.size() < 44 || std::memcmp(b.data(), "RIFF", 4) != 0 ||
        std::memcmp(b.data() + 8, "WAVE", 4) != 0)
        return std::nullopt;
    Pcm pcm;
    int channels = 1, bits = 16;
    // Chunks start after the 12-byte RIFF header, each with a 4-byte name and a 4-byte size before
    // its body.
    for (std::size_t at = 12; at + 8 <= b.size();) {
        uint32_t size = readLe32(b, at + 4);
        std::size_t body = at + 8;
        if (std::memcmp(b.data() + at, "fmt ", 4) == 0 && body + 16 <= b.size()) {
            channels = readLe16(b, body + 2);
            pcm.rate = static_cast<int>(readLe32(b, body + 4));
            bits = readLe16(b, body + 14);
        } else if (std::memcmp(b.data() + at, "data", 4) == 0) {
            if (bits != 16 || channels < 1) return std::nullopt;
            // A voice that streams to a file may leave the size field unset.
            std::size_t end =
                (size == 0 || size == 0xffffffffu) ? b.size() : std::min(b.size(), body + size);
            // Steps over one sample of every channel at a time, 4 bytes for stereo, and drops an
            // incomplete group at the end.
            for (std::size_t s = body; s + 2 * channels <= end; s += 2 * channels)
                pcm.samples.push_back(readLe16(b, s) / 32768.0f);
            return pcm;
        }
        // RIFF pads chunks to an even length, so a body of 5 bytes takes up 6.
        at = body + size + (size & 1);
    }
    return std::nullopt;
}

// Turned down just around the samples above `peakCeiling` dBFS. The work grows with the samples
// over the ceiling, not with the length: a long tune under it passes through untouched.
Pcm limited(Pcm pcm, double peakCeiling) {
    const auto ceiling = static_cast<float>(audiomeasure::amplitudeOf(peakCeiling));
    const std::size_t n = pcm.samples.size();
    // Two milliseconds on each side, which is 88 samples at 44100 Hz.
    const auto reach = static_cast<std::size_t>(0.002 * pcm.rate);
    auto window = [&](std::size_t i) {
        return std::pair{i > reach ? i - reach : 0, std::min(n, i + reach + 1)};
    };
    // The least gain any sample within reach needs, so the gain is already down when a peak comes.
    std::vector<float> least(n, 1.0f);
    bool over = false;
    for (std::size_t j = 0; j < n; ++j) {
        const float level = std::fabs(pcm.samples[j]);
        if (level <= ceiling) continue;
        over = true;
        const auto [from, to] = window(j);
        // With a ceiling of 0.5, a sample at 1.0 asks for a gain of 0.5 across its whole window.
        // Where windows overlap, the lowest request wins.
        for (std::size_t i = from; i < to; ++i) least[i] = std::min(least[i], ceiling / level);
    }
    if (!over) return pcm;
    // Its average over the same reach, which never rises above what any sample in it needs.
    std::vector<double> runningSum(n + 1, 0.0);
    // With running sums each window's average costs one subtraction, whatever the reach. Averaging
    // also turns the sudden steps in `least` into ramps, which avoids clicks.
    for (std::size_t i = 0; i < n; ++i) runningSum[i + 1] = runningSum[i] + least[i];
    for (std::size_t i = 0; i < n; ++i) {
        const auto [from, to] = window(i);
        pcm.samples[i] *=
            static_cast<float>((runningSum[to] - runningSum[from]) / double(to - from));
    }
    return pcm;
}

}  // namespace

Pcm synth(const std::vector<Tone>& tones, const std::vector<Noise>& noises, double seconds,
          int rate) {
    Pcm pcm;
    pcm.rate = rate;
    pcm.samples.assign(static_cast<std::size_t>(seconds * rate), 0.0f);
    for (const Tone& t : tones) {
        double phase = 0;
        // A tone with a negative start begins at sample 0 but partway through its envelope, since
        // `local` still counts from t.start.
        auto first = static_cast<std::size_t>(std::max(0.0, t.start * rate));
        auto last =
            std::min(pcm.samples.size(), static_cast<std::size_t>((t.start + t.length) * rate));
        for (std::size_t i = first; i < last; ++i) {
            double local = i / double(rate) - t.start;
            // The glide moves by equal ratios, not equal steps: from 200 to 800 Hz it passes 400
            // at the halfway point. A freqEnd of 0 or less holds the pitch.
            double f =
                t.freqEnd > 0 ? t.freq * std::pow(t.freqEnd / t.freq, local / t.length) : t.freq;
            if (t.vibrato > 0) f *= 1.0 + 0.006 * std::sin(2 * M_PI * t.vibrato * local);
            // Phase is accumulated step by step so that the wave stays continuous while the glide
            // and vibrato change the frequency.
            phase += 2 * M_PI * f / rate;
            double v = std::sin(phase) +
                       t.harmonics * (0.5 * std::sin(2 * phase) + 0.25 * std::sin(3 * phase));
            // The divisor is the most the harmonics can add up to: at harmonics = 1, v stays
            // within 1 + 0.5 + 0.25 = 1.75, so the gain alone sets the peak.
            pcm.samples[i] += static_cast<float>(t.gain * envelope(local, t.length, t.attack) * v /
                                                 (1 + 0.75 * t.harmonics));
        }
    }
    // The fixed seed makes the noise repeatable. All noises draw from this one generator in turn,
    // so adding or lengthening one changes the samples of those after it.
    std::mt19937 noiseGen(7);
    std::uniform_real_distribution<float> uni(-1.0f, 1.0f);
    for (const Noise& n : noises) {
        auto first = static_cast<std::size_t>(std::max(0.0, n.start * rate));
        auto last =
            std::min(pcm.samples.size(), static_cast<std::size_t>((n.start + n.length) * rate));
        double low = 0;
        // Sets how fast the low-pass filter follows the random input: brightness 0 gives 0.02, a
        // dull rumble, and 1 gives 0.92, close to white noise.
        double k = 0.02 + 0.9 * n.brightness;
        for (std::size_t i = first; i < last; ++i) {
            double local = i / double(rate) - n.start;
            low += k * (uni(noiseGen) - low);
            pcm.samples[i] +=
                static_cast<float>(n.gain * envelope(local, n.length, n.attack) * low);
        }
    }
    // Overlapping sounds are simply summed, so peaks beyond the limit are cut flat here and the
    // rest of the mix keeps its level.
    for (float& s : pcm.samples) s = std::clamp(s, -0.98f, 0.98f);
    return pcm;
}

std::optional<Pcm> speak(const std::string& text, const std::filesystem::path& tempDir) {
    // The process id keeps runs of several processes apart when they share a temporary folder.
    const std::filesystem::path base = tempDir / ("voice-" + std::to_string(::getpid()) + "-" +
                                                  std::to_string(std::hash<std::string>{}(text)));
    std::filesystem::path words = base, wav = base;
    words += ".txt";
    wav += ".wav";
    std::optional<Pcm> pcm;
    // The temporary stream is destroyed as soon as the condition is evaluated, so the text is
    // flushed and closed before flite opens it.
    if (std::ofstream(words) << text << "\n") {
        // Spawned rather than forked: other threads are drawing with Cairo, and a forked child of
        // a threaded process may only call async-signal-safe functions before it execs.
        std::vector<std::string> command = {
            "flite", "-voice",       "slt", "--setf",    "int_f0_target_mean=200",
            "-f",    words.string(), "-o",  wav.string()};
        std::vector<char*> args;
        // The pointers lead into the strings of `command`, which must stay unchanged until the
        // spawn; the null below ends the list.
        for (std::string& w : command) args.push_back(w.data());
        args.push_back(nullptr);
        pid_t child = 0;
        if (posix_spawnp(&child, args[0], nullptr, nullptr, args.data(), environ) == 0) {
            int status = 0;
            // A signal may interrupt the wait. Giving up then would leave status at 0, which reads
            // as a successful exit, while flite is still writing.
            while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
            }
            if (WIFEXITED(status) && WEXITSTATUS(status) == 0) pcm = readWav(wav);
        }
    }
    std::error_code ignored;
    std::filesystem::remove(words, ignored);
    std::filesystem::remove(wav, ignored);
    if (pcm && pcm->samples.empty()) pcm.reset();
    // Played at 0.85 of the voice's own rate: slower and a little lower, each word is heard as
    // itself (at its own pace "wow" sounds like "well").
    if (pcm) pcm->rate = static_cast<int>(std::lround(pcm->rate * 0.85));
    return pcm;
}

Pcm resampled(const Pcm& pcm, int rate) {
    return {rate, audiomeasure::resample(pcm.samples, pcm.rate, rate)};
}

Pcm levelled(Pcm pcm, double loudness, double peakCeiling) {
    // The limiter takes a little loudness away, so the level is set again after it.
    for (int pass = 0; pass < 2; ++pass) {
        const double now = audiomeasure::integratedLoudness(pcm.samples, pcm.rate);
        // Near-silence is returned as it is; at -200, a target of -20 would ask for 180 dB of
        // gain.
        if (now <= -200) return pcm;
        const auto gain = static_cast<float>(audiomeasure::amplitudeOf(loudness - now));
        for (float& s : pcm.samples) s *= gain;
        pcm = limited(std::move(pcm), peakCeiling);
    }
    return pcm;
}

std::vector<std::uint8_t> encodeMp3(const Pcm& pcm, int kbps) {
    lame_t lame = lame_init();
    lame_set_num_channels(lame, 1);
    lame_set_mode(lame, MONO);
    lame_set_in_samplerate(lame, pcm.rate);
    // Input and output rates are equal, so LAME does no resampling of its own.
    lame_set_out_samplerate(lame, pcm.rate);
    lame_set_brate(lame, kbps);
    lame_set_quality(lame, 5);
    lame_set_bWriteVbrTag(lame, 1);
    // Applies the settings above, so it has to follow them and come before any encoding.
    lame_init_params(lame);

    std::vector<short> samples(pcm.samples.size());
    std::transform(pcm.samples.begin(), pcm.samples.end(), samples.begin(),
                   [](float s) { return static_cast<short>(std::lround(s * 32767.0f)); });
    // LAME's worst case for one call is 1.25 bytes a sample plus 7200; the rest leaves room for
    // the flush. 1000 samples get 24834 bytes.
    std::vector<std::uint8_t> mp3(samples.size() * 5 / 4 + 7200 + 16384);
    int used =
        lame_encode_buffer(lame, samples.data(), samples.data(), static_cast<int>(samples.size()),
                           mp3.data(), static_cast<int>(mp3.size()));
    // LAME reports errors as negative numbers; as 0 the value is still a valid offset for the
    // flush.
    used = std::max(used, 0);
    int tail = lame_encode_flush(lame, mp3.data() + used, static_cast<int>(mp3.size()) - used);
    mp3.resize(used + std::max(tail, 0));
    // The info frame stands in for the first (empty) frame LAME reserved for it.
    std::vector<std::uint8_t> tag(4096);
    // Asked for after the flush, when the totals are final, and before lame_close frees the
    // encoder.
    std::size_t tagSize = lame_get_lametag_frame(lame, tag.data(), tag.size());
    if (tagSize > 0 && tagSize <= mp3.size())
        std::copy(tag.begin(), tag.begin() + tagSize, mp3.begin());
    lame_close(lame);
    return mp3;
}

}  // namespace artgen
