// The window runner's sound: SDL2_mixer plays the background tune (looping, with volume, pause and
// resume) and the effects (once each, on any free channel; an effect with numbered variants in the
// pack plays one of them each time). Files are found through the engine's
// asset search path; a file that cannot be opened or decoded is logged once and then skipped.
// Silent until open() succeeds; the object closes the device when it goes. Main thread only.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>

#include "engine/audio.h"

struct _Mix_Music;  // NOLINT(bugprone-reserved-identifier): SDL_mixer's name behind Mix_Music
struct Mix_Chunk;

namespace vn::desktop {

class MixerAudio : public eng::Audio {
  public:
    MixerAudio() = default;
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    // Starts SDL's audio and opens the sound device; false (with a log line) when there is none.
    [[nodiscard]] bool open();

    void playMusic(std::string_view file, bool loop) override;
    void setMusicVolume(float volume) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void stopMusic() override;
    void playEffect(std::string_view file) override;
    void stopAllEffects() override;

    // For tests: whether the tune is playing now, and the effects decoded so far.
    [[nodiscard]] bool musicPlaying() const;
    [[nodiscard]] std::size_t effectsLoaded() const { return effects_.size(); }

  private:
    void freeMusic();
    bool open_ = false;
    _Mix_Music* music_ = nullptr;
    std::map<std::string, Mix_Chunk*, std::less<>> effects_;
    std::set<std::string, std::less<>> unplayable_;
    eng::EffectVariants variants_;
};

}  // namespace vn::desktop
