// The SDL_mixer backend on SDL's dummy sound device: real decoding, no speakers needed.
#include "platform/desktop/mixer_audio.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <memory>

#include "engine/files.h"
#include "tests/support/engine_test.h"

namespace vn::desktop {
namespace {

// A short mono 16-bit WAV of silence, which SDL_mixer decodes both as music and as an effect.
void writeWav(const std::filesystem::path& path, int samples) {
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    // Each sample is one 16-bit value, hence two bytes.
    const std::uint32_t bytes = std::uint32_t(samples) * 2;
    out << "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 36 bytes of remaining header plus the
    // samples. For 2205 samples that is 36 + 4410 = 4446.
    u32(36 + bytes);
    out << "WAVEfmt ";
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(22050);
    // Bytes a second: 22050 samples of 2 bytes. The next two fields are the bytes in one sample
    // frame and the bits in one sample.
    u32(22050 * 2);
    u16(2);
    u16(16);
    out << "data";
    u32(bytes);
    for (int i = 0; i < samples; ++i) u16(0);
}

class Mixer : public vn::test::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Set before open(), because SDL picks its audio driver when audio is initialised. The
        // last argument overwrites a value already in the environment.
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        // Five seconds of music, against a tenth of a second for the effect, so that the tune does
        // not run out while a test looks at it.
        writeWav(writable / "tune.wav", 22050 * 5);
        writeWav(writable / "tap.wav", 2205);
        // This file exists but cannot be decoded, which is a different failure from a name that is
        // not found.
        std::ofstream(writable / "broken.mp3") << "this is not a sound";
        eng::files::setSearchPaths({writable});
        mixer = std::make_unique<MixerAudio>();
        ASSERT_TRUE(mixer->open());
    }
    void TearDown() override {
        mixer.reset();
        EngineTest::TearDown();
    }
    std::size_t logsMentioning(std::string_view name) const {
        return std::size_t(std::count_if(logs().begin(), logs().end(), [&](const std::string& l) {
            return l.find(name) != std::string::npos;
        }));
    }
    std::unique_ptr<MixerAudio> mixer;
};

TEST_F(Mixer, MusicPlaysPausesAndResumes) {
    mixer->playMusic("tune.wav", true);
    mixer->setMusicVolume(0.3f);
    EXPECT_TRUE(mixer->musicPlaying());
    mixer->pauseMusic();
    EXPECT_FALSE(mixer->musicPlaying());
    mixer->resumeMusic();
    EXPECT_TRUE(mixer->musicPlaying());
    mixer->stopMusic();
    EXPECT_FALSE(mixer->musicPlaying());
}

TEST_F(Mixer, TheGamesMp3SoundsPlay) {
    // Replaces the folder set in SetUp, so the sounds come from the real pack.
    eng::files::setSearchPaths({vn::test::assetFolder()});
    mixer->playMusic("BG_Sound.mp3", true);
    EXPECT_TRUE(mixer->musicPlaying());
    mixer->playEffect("tapbutton.mp3");
    EXPECT_EQ(mixer->effectsLoaded(), 1u);
    // The message is evaluated only when the check fails, and then there is a first log to index.
    EXPECT_TRUE(logs().empty()) << logs()[0];
}

TEST_F(Mixer, TheKnittingStitchTakesTurnsWithItsVariants) {
    eng::files::setSearchPaths({vn::test::assetFolder()});
    // Eight plays are two full rounds of the four files, so the count also shows that the second
    // round loads nothing new.
    for (int i = 0; i < 8; ++i) mixer->playEffect("Steaching.mp3");
    EXPECT_EQ(mixer->effectsLoaded(), 4u) << "the stitch and its three variants";
    EXPECT_TRUE(logs().empty()) << logs()[0];
}

TEST_F(Mixer, EffectsAreDecodedOnceAndPlayedEachTime) {
    mixer->playEffect("tap.wav");
    mixer->playEffect("tap.wav");
    EXPECT_EQ(mixer->effectsLoaded(), 1u);
    mixer->stopAllEffects();
}

TEST_F(Mixer, AMissingOrBrokenFileIsLoggedOnceAndSkipped) {
    // Three rounds tell a line logged once for a file from a line logged on each call.
    for (int i = 0; i < 3; ++i) {
        mixer->playMusic("missing.mp3", true);
        mixer->playEffect("broken.mp3");
        mixer->playEffect("absent.mp3");
    }
    EXPECT_FALSE(mixer->musicPlaying());
    EXPECT_EQ(mixer->effectsLoaded(), 0u);
    EXPECT_EQ(logsMentioning("missing.mp3"), 1u);
    EXPECT_EQ(logsMentioning("broken.mp3"), 1u);
    EXPECT_EQ(logsMentioning("absent.mp3"), 1u);
    // The game goes on: a good file still plays afterwards.
    mixer->playMusic("tune.wav", true);
    EXPECT_TRUE(mixer->musicPlaying());
}

class NoSoundDevice : public vn::test::EngineTest {};

TEST_F(NoSoundDevice, TheGamePlaysSilentlyAfterOneLogLine) {
    SDL_setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    MixerAudio mixer;
    EXPECT_FALSE(mixer.open());
    // The environment outlives this test, so the driver is put back. The failed open() has already
    // happened, and the calls below run on a mixer without a device.
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    mixer.playMusic("BG_Sound.mp3", true);
    mixer.setMusicVolume(0.3f);
    mixer.playEffect("tapbutton.mp3");
    EXPECT_FALSE(mixer.musicPlaying());
    // One line covers the failed open and all the calls after it. It is an ASSERT because the next
    // check indexes the log.
    ASSERT_EQ(logs().size(), 1u);
    EXPECT_NE(logs()[0].find("no sound device"), std::string::npos) << logs()[0];
}

}  // namespace
}  // namespace vn::desktop
