// Listens to the generated sounds by numbers: every MP3 of the pack decoded as a player decodes
// it, then its peak and loudness, the sums of the sounds the game starts at one instant and the
// tune under them, the knitting stitch's variants and brightness, the tune's loop, and the cheers
// heard by a speech recogniser choosing from a short word list. The figures are printed for people
// to read.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <mpg123.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/routing.h"
#include "tools/audio_measure/audio_measure.h"

extern char** environ;

namespace fs = std::filesystem;
namespace am = audiomeasure;

namespace {

constexpr int kRate = 44100;

struct Sound {
    int rate = 0;
    std::vector<float> samples;
    [[nodiscard]] double seconds() const { return double(samples.size()) / rate; }
    [[nodiscard]] double peakDb() const { return am::decibels(am::peak(samples)); }
    [[nodiscard]] double loudness() const { return am::integratedLoudness(samples, rate); }
};

// Decoded to mono floats with the encoder's delay and padding removed, as a gapless player does.
Sound decode(const std::string& name) {
    Sound sound;
    mpg123_handle* handle = mpg123_new(nullptr, nullptr);
    if (!handle) return sound;
    mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_FORCE_MONO | MPG123_FORCE_FLOAT | MPG123_GAPLESS,
                 0);
    const fs::path file = fs::path(VN_ASSET_PACK) / name;
    if (mpg123_open(handle, file.c_str()) == MPG123_OK) {
        long rate = 0;
        int channels = 0, encoding = 0;
        mpg123_getformat(handle, &rate, &channels, &encoding);
        sound.rate = int(rate);
        std::vector<float> buffer(4096);
        for (;;) {
            std::size_t bytes = 0;
            const int status =
                mpg123_read(handle, buffer.data(), buffer.size() * sizeof(float), &bytes);
            sound.samples.insert(sound.samples.end(), buffer.begin(),
                                 buffer.begin() + std::ptrdiff_t(bytes / sizeof(float)));
            if (status != MPG123_OK) break;
        }
        mpg123_close(handle);
    }
    mpg123_delete(handle);
    return sound;
}

// Each file decoded once for the whole suite.
const Sound& sound(const std::string& name) {
    static std::map<std::string, Sound> decoded;
    auto known = decoded.find(name);
    if (known == decoded.end()) known = decoded.emplace(name, decode(name)).first;
    return known->second;
}

const std::vector<std::string> kEffects = {
    "tapbutton.mp3",       "menuitemclick.mp3", "dressupclick.mp3", "button_tap.mp3",
    "panelitemselect.mp3", "UseDress.mp3",      "settingclick.mp3", "camera_sound.mp3",
    "closecamera.mp3",     "Bottoms.mp3"};
const std::vector<std::string> kStitches = {"Steaching.mp3", "Steaching_2.mp3", "Steaching_3.mp3",
                                            "Steaching_4.mp3"};
const std::vector<std::string> kCheers = {"awesome_01.mp3", "good.mp3", "great.mp3", "wow.mp3",
                                          "well_done.mp3"};
const std::vector<std::string> kLevelCheers = {"awesome_01.mp3", "good.mp3", "great.mp3",
                                               "wow.mp3"};

double mean(const std::vector<double>& values) {
    double sum = 0;
    for (double v : values) sum += v;
    return values.empty() ? 0 : sum / double(values.size());
}

TEST(SoundPack, EveryFileDecodesAtTheMixersRate) {
    std::vector<std::string> all = kEffects;
    for (const auto* names : {&kStitches, &kCheers})
        all.insert(all.end(), names->begin(), names->end());
    all.emplace_back("BG_Sound.mp3");
    for (const std::string& name : all) {
        EXPECT_EQ(sound(name).rate, kRate) << name;
        EXPECT_GT(sound(name).seconds(), 0.04) << name;
    }
}

// Effects equally loud with headroom to spare; the cheers a little louder, so the voice stands out
// of the sparkle it comes with; the stitch, heard up to a hundred times in a row, well under both.
TEST(SoundPack, EffectsAreEquallyLoudWithHeadroomAndTheCheersStandOut) {
    struct Level {
        const std::vector<std::string>* names;
        double loudness, tolerance, peakCeiling;
    };
    const Level levels[] = {
        {&kEffects, -23, 1.0, -8.5}, {&kCheers, -21.5, 0.75, -6.5}, {&kStitches, -30, 1.0, -8.5}};
    std::printf("%-22s %9s %10s\n", "sound", "peak dBFS", "loudness");
    for (const Level& level : levels)
        for (const std::string& name : *level.names) {
            const Sound& s = sound(name);
            std::printf("%-22s %9.2f %10.2f\n", name.c_str(), s.peakDb(), s.loudness());
            EXPECT_LE(s.peakDb(), level.peakCeiling) << name;
            EXPECT_NEAR(s.loudness(), level.loudness, level.tolerance) << name;
        }
    std::vector<double> effects, cheers;
    for (const std::string& name : kEffects) effects.push_back(sound(name).loudness());
    for (const std::string& name : kCheers) cheers.push_back(sound(name).loudness());
    const auto [quietest, loudest] = std::minmax_element(effects.begin(), effects.end());
    std::printf("effects' spread %.2f dB; cheers over effects %.2f dB\n", *loudest - *quietest,
                mean(cheers) - mean(effects));
    EXPECT_LE(*loudest - *quietest, 2.0);
    EXPECT_GE(mean(cheers) - mean(effects), 1.0);
    EXPECT_LE(mean(cheers) - mean(effects), 2.0);
    EXPECT_LE(mean(effects) - sound("Steaching.mp3").loudness(), 9.0);
}

// A group of sounds the level scenes start in one handler, so at the same instant, summed.
struct GroupSum {
    std::string when, names;
    double peak = 0;  // of the sum, as an amplitude
};

// Every group, once with each of the levels' four cheers where it has a cheer.
const std::vector<GroupSum>& groupSums() {
    struct Group {
        const char* when;
        std::vector<std::string> sounds;  // "cheer": each of the levels' four cheers in turn
    };
    static const Group groups[] = {
        {"the first knitted thing: its tap and the sparkle twice",
         {"tapbutton.mp3", "UseDress.mp3", "UseDress.mp3"}},
        {"a knitting pattern chosen", {"tapbutton.mp3", "UseDress.mp3", "cheer"}},
        {"the knitting finished", {"well_done.mp3", "UseDress.mp3"}},
        {"a card item", {"UseDress.mp3", "cheer", "menuitemclick.mp3"}},
        {"a makeup eye colour or earrings", {"cheer", "UseDress.mp3"}},
        {"a painted makeup item, a dress-up ribbon or earrings", {"cheer", "panelitemselect.mp3"}},
        {"a snapshot shared with the tap first", {"tapbutton.mp3", "Bottoms.mp3"}},
    };
    static const std::vector<GroupSum> sums = [] {
        std::vector<GroupSum> all;
        for (const Group& group : groups) {
            const bool withCheer =
                std::find(group.sounds.begin(), group.sounds.end(), "cheer") != group.sounds.end();
            for (const std::string& cheer :
                 withCheer ? kLevelCheers : std::vector<std::string>{""}) {
                std::vector<float> sum;
                GroupSum result{group.when, "", 0};
                for (const std::string& part : group.sounds) {
                    const std::string& name = part == "cheer" ? cheer : part;
                    const Sound& s = sound(name);
                    sum.resize(std::max(sum.size(), s.samples.size()));
                    for (std::size_t i = 0; i < s.samples.size(); ++i) sum[i] += s.samples[i];
                    result.names += (result.names.empty() ? "" : " + ") + name;
                }
                result.peak = am::peak(sum);
                all.push_back(result);
            }
        }
        return all;
    }();
    return sums;
}

const GroupSum& loudestGroup() {
    const std::vector<GroupSum>& sums = groupSums();
    return *std::max_element(sums.begin(), sums.end(),
                             [](const GroupSum& a, const GroupSum& b) { return a.peak < b.peak; });
}

// With 4.5 dB to spare, so that the sums stay clear of full scale on every device's mixer.
TEST(SoundPack, NoSoundsTheGamePlaysTogetherGoOverFullScale) {
    for (const GroupSum& group : groupSums())
        EXPECT_LT(am::decibels(group.peak), -4.5) << group.when << ": " << group.names;
    std::printf("loudest sum of sounds played together: %.2f dBFS (%s)\n",
                am::decibels(loudestGroup().peak), loudestGroup().names.c_str());
}

// The tune plays under every effect at the music volume the game sets while the sound is on, and
// the effects may start at any moment of it: even with its highest peak on the loudest group's,
// the mix stays under full scale.
TEST(SoundPack, TheTuneUnderTheLoudestSoundsStaysUnderFullScale) {
    const double tune = vn::kMusicOnVolume * am::peak(sound("BG_Sound.mp3").samples);
    const double worst = loudestGroup().peak + tune;
    std::printf("tune at the music volume peaks at %.2f dBFS; under %s at most %.2f dBFS\n",
                am::decibels(tune), loudestGroup().names.c_str(), am::decibels(worst));
    EXPECT_LT(am::decibels(worst), -0.5);
}

// The share of a sound's energy above `hz`, through a second-order high pass.
double energyAbove(const Sound& s, double hz) {
    const double w = 2 * M_PI * hz / s.rate, alpha = std::sin(w) / std::sqrt(2.0);
    const double a0 = 1 + alpha;
    am::detail::Biquad pass{(1 + std::cos(w)) / 2 / a0, -(1 + std::cos(w)) / a0,
                            (1 + std::cos(w)) / 2 / a0, -2 * std::cos(w) / a0, (1 - alpha) / a0};
    double high = 0, all = 0;
    for (float v : s.samples) {
        const double h = pass.run(v);
        high += h * h;
        all += double(v) * v;
    }
    return all > 0 ? high / all : 0;
}

// The sparkle that follows most taps of the beauty levels (thirty times in a playthrough) and the
// shutter are mellow: little of their energy lies above 3 kHz.
TEST(SoundPack, TheSparkleAndTheShutterAreMellow) {
    for (const std::string name : {"UseDress.mp3", "camera_sound.mp3"}) {
        const double high = energyAbove(sound(name), 3000);
        std::printf("%-16s energy above 3 kHz: %.2f dB of the whole\n", name.c_str(),
                    10 * std::log10(std::max(high, 1e-12)));
        EXPECT_LT(high, 0.1) << name;
    }
}

// A soft, dark tick in variants that differ, rather than one bright click a hundred times over.
TEST(SoundPack, TheKnittingStitchIsDarkAndComesInVariants) {
    for (const std::string& name : kStitches) {
        const double high = energyAbove(sound(name), 4000);
        std::printf("%-16s energy above 4 kHz: %.2f dB of the whole\n", name.c_str(),
                    10 * std::log10(std::max(high, 1e-12)));
        EXPECT_LT(high, 0.001) << name << " should have no hiss";
    }
    for (std::size_t a = 0; a < kStitches.size(); ++a)
        for (std::size_t b = a + 1; b < kStitches.size(); ++b)
            EXPECT_NE(sound(kStitches[a]).samples, sound(kStitches[b]).samples)
                << kStitches[a] << " and " << kStitches[b];
}

double rms(const std::vector<float>& s, std::size_t from, std::size_t count) {
    double sum = 0;
    for (std::size_t i = from; i < from + count; ++i) sum += double(s[i]) * s[i];
    return std::sqrt(sum / double(count));
}

// A minute or more, no bar sounding like another, and sound on both sides of the loop point.
TEST(SoundPack, TheTuneLoopsWithoutAHoleAndNeverRepeatsABarExactly) {
    const Sound& tune = sound("BG_Sound.mp3");
    ASSERT_EQ(tune.rate, kRate);
    std::printf("tune: %.2f s, peak %.2f dBFS, loudness %.2f LKFS\n", tune.seconds(), tune.peakDb(),
                tune.loudness());
    EXPECT_GE(tune.seconds(), 60);
    EXPECT_LE(tune.seconds(), 90);
    EXPECT_LE(tune.peakDb(), -0.5);

    const auto window = std::size_t(0.1 * kRate);
    const double whole = rms(tune.samples, 0, tune.samples.size());
    const double before = rms(tune.samples, tune.samples.size() - window, window);
    const double after = rms(tune.samples, 0, window);
    std::printf("tune loop: last 0.1 s %.1f dB, first 0.1 s %.1f dB against the whole\n",
                am::decibels(before / whole), am::decibels(after / whole));
    EXPECT_GT(before, whole / 4) << "the tune fades out before the loop point";
    EXPECT_GT(after, whole / 4) << "the tune starts from silence at the loop point";

    const auto bar = std::size_t(2.0 * kRate);
    const std::size_t bars = tune.samples.size() / bar;
    double closest = 1e9;
    for (std::size_t a = 0; a < bars; ++a)
        for (std::size_t b = a + 1; b < bars; ++b) {
            double difference = 0, energy = 0;
            for (std::size_t i = 0; i < bar; ++i) {
                const double x = tune.samples[a * bar + i], y = tune.samples[b * bar + i];
                difference += (x - y) * (x - y);
                energy += x * x;
            }
            const double relative = std::sqrt(difference / std::max(energy, 1e-12));
            closest = std::min(closest, relative);
            EXPECT_GT(relative, 0.1) << "bars " << a << " and " << b << " are the same";
        }
    std::printf("tune: the two most alike bars differ by %.2f of a bar's level\n", closest);
}

// The voice answers the tap at once (a 5 ms fade in, then the word) and ends with the word.
TEST(SoundPack, CheersStartAtOnceAndEndWithoutSilence) {
    for (const std::string& name : kCheers) {
        const Sound& s = sound(name);
        const auto top = float(am::peak(s.samples));
        const float quiet = 0.01f * top;
        const auto above = [](float level) {
            return [level](float v) { return std::fabs(v) > level; };
        };
        const auto first = std::find_if(s.samples.begin(), s.samples.end(), above(0.03f * top));
        const auto last = std::find_if(s.samples.rbegin(), s.samples.rend(), above(quiet));
        const double lead = double(first - s.samples.begin()) / s.rate;
        const double tail = double(last - s.samples.rbegin()) / s.rate;
        std::printf("%-16s %.2f s, sound from %.1f ms, silent end %.1f ms\n", name.c_str(),
                    s.seconds(), lead * 1000, tail * 1000);
        EXPECT_LE(lead, 0.01) << name;
        EXPECT_LE(tail, 0.03) << name;
        EXPECT_LT(std::fabs(s.samples.front()), 4 * quiet) << name << " starts with a click";
    }
}

// Runs `command` (no shell) with its standard output into `output`; false when it cannot run.
bool runCapturing(std::vector<std::string> command, const fs::path& output, int& status) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> args;
    for (std::string& word : command) args.push_back(word.data());
    args.push_back(nullptr);
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return false;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return true;
}

void writeWav16(const fs::path& file, const std::vector<float>& samples, int rate) {
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const auto bytes = std::uint32_t(samples.size() * 2);
    out << "RIFF";
    u32(36 + bytes);
    out << "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(std::uint32_t(rate));
    u32(std::uint32_t(rate) * 2);
    u16(2);
    u16(16);
    out << "data";
    u32(bytes);
    for (float v : samples)
        u16(std::uint16_t(std::int16_t(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767))));
}

bool onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');)
        if (!folder.empty() && ::access((fs::path(folder) / program).c_str(), X_OK) == 0)
            return true;
    return false;
}

// Each cheer, at the recogniser's 16 kHz, must be heard as its own words among a few other short
// words a child's game might say, and among all the words it knows.
TEST(SoundPack, TheCheersAreHeardAsTheirWords) {
    if (!onPath("pocketsphinx_continuous"))
        GTEST_SKIP() << "pocketsphinx is not installed (tools/ensure-deps installs it)";
    const fs::path folder = fs::temp_directory_path() / ("vn-cheers-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const fs::path grammar = folder / "words.gram";
    std::ofstream(grammar)
        << "#JSGF V1.0;\ngrammar cheers;\npublic <said> = awesome | good | great "
           "| wow | well done | hello | yes | no | okay | nice | cool | super | "
           "wonderful | thank you | again;\n";
    const std::map<std::string, std::string> expected = {{"awesome_01.mp3", "awesome"},
                                                         {"good.mp3", "good"},
                                                         {"great.mp3", "great"},
                                                         {"wow.mp3", "wow"},
                                                         {"well_done.mp3", "well done"}};
    for (const auto& [name, words] : expected) {
        const Sound& s = sound(name);
        const fs::path wav = folder / (name + ".wav"), heard = folder / (name + ".txt");
        writeWav16(wav, am::resample(s.samples, s.rate, 16000), 16000);
        int status = -1;
        ASSERT_TRUE(runCapturing({"pocketsphinx_continuous", "-infile", wav.string(), "-jsgf",
                                  grammar.string(), "-logfn", "/dev/null"},
                                 heard, status));
        std::ifstream in(heard);
        std::string text, line;
        while (std::getline(in, line)) text += (text.empty() ? "" : " ") + line;
        std::printf("%-16s heard as \"%s\"\n", name.c_str(), text.c_str());
        EXPECT_EQ(status, 0) << name;
        EXPECT_EQ(text, words) << name;
        // And with its whole English vocabulary, the cheer in a third of a second of quiet on
        // each side as it is heard in the game: a word a listener could take for another is
        // taken for it here too.
        std::vector<float> quiet(16000 / 3, 0.0f), padded = quiet;
        const std::vector<float> voice = am::resample(s.samples, s.rate, 16000);
        padded.insert(padded.end(), voice.begin(), voice.end());
        padded.insert(padded.end(), quiet.begin(), quiet.end());
        const fs::path paddedWav = folder / (name + ".padded.wav"),
                       open = folder / (name + ".open.txt");
        writeWav16(paddedWav, padded, 16000);
        ASSERT_TRUE(runCapturing(
            {"pocketsphinx_continuous", "-infile", paddedWav.string(), "-logfn", "/dev/null"}, open,
            status));
        std::ifstream openIn(open);
        std::string openText;
        while (std::getline(openIn, line)) openText += (openText.empty() ? "" : " ") + line;
        std::printf("%-16s heard without a word list as \"%s\"\n", name.c_str(), openText.c_str());
        EXPECT_EQ(status, 0) << name;
        EXPECT_EQ(openText, words) << name << ", without a word list";
    }
    std::error_code ec;
    fs::remove_all(folder, ec);
}

}  // namespace
