// The audio interface the game plays through: one looping background tune and one-shot effects.
// The desktop runner installs an SDL2_mixer backend; tests and headless runs a RecordingAudio.
// Files are asset names ("tapbutton.mp3"); a backend that cannot play one logs it once and goes on.
#pragma once

#include <functional>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Audio {
  public:
    virtual ~Audio() = default;
    virtual void playMusic(std::string_view file, bool loop) = 0;
    virtual void setMusicVolume(float volume) = 0;  // 0..1
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void stopMusic() = 0;
    // Once, at pitch 1, pan 0, gain 1.
    virtual void playEffect(std::string_view file) = 0;
    virtual void stopAllEffects() = 0;
};

struct AudioEvent {
    enum class Kind {
        MusicPlay,
        MusicVolume,
        MusicPause,
        MusicResume,
        MusicStop,
        Effect,
        StopAllEffects
    };
    Kind kind;
    std::string file;   // MusicPlay, Effect
    bool loop = false;  // MusicPlay
    float value = 0;    // MusicVolume
};

// Remembers every call in order; an optional observer sees each as it happens (the trace).
class RecordingAudio : public Audio {
  public:
    void playMusic(std::string_view file, bool loop) override;
    void setMusicVolume(float volume) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void stopMusic() override;
    void playEffect(std::string_view file) override;
    void stopAllEffects() override;

    [[nodiscard]] const std::vector<AudioEvent>& events() const { return events_; }
    // Just the effect file names, in the order played.
    [[nodiscard]] std::vector<std::string> effects() const;
    [[nodiscard]] float musicVolume() const { return volume_; }
    [[nodiscard]] bool musicPaused() const { return paused_; }
    [[nodiscard]] const std::string& music() const { return music_; }
    void clear() { events_.clear(); }
    void setObserver(std::function<void(const AudioEvent&)> observer) {
        observer_ = std::move(observer);
    }

  private:
    void record(AudioEvent e);
    std::vector<AudioEvent> events_;
    std::function<void(const AudioEvent&)> observer_;
    std::string music_;
    float volume_ = 1;
    bool paused_ = false;
};

// The numbered variants of an effect in the asset folders: beside "Steaching.mp3" the pack may
// hold "Steaching_2.mp3", "Steaching_3.mp3" and so on, and a backend that plays next(file) each
// time makes a sound the game repeats many times in a row less mechanical. Each round plays every
// variant once in a shuffled order, never the same one twice in a row. The generator is its own,
// so the game's seeded random numbers stay as they were.
class EffectVariants {
  public:
    // The asset name to play this time for `file` (the file itself when it has no variants).
    const std::string& next(std::string_view file);

  private:
    struct Round {
        std::vector<std::string> names;
        std::size_t at = 0;
    };
    void shuffle(std::vector<std::string>& names);

    std::map<std::string, Round, std::less<>> rounds_;
    std::minstd_rand shuffle_{20261223u};
};

// The backend the game plays through; never null (a RecordingAudio until one is installed).
[[nodiscard]] Audio& audio();
// The caller keeps ownership; pass nullptr to return to the built-in recording backend.
void setAudio(Audio* backend);

}  // namespace eng
