// The recording backend and the process-wide audio backend pointer.
#include "engine/audio.h"

namespace eng {

void RecordingAudio::playMusic(std::string_view file, bool loop) {
    music_ = std::string(file);
    paused_ = false;
    record({AudioEvent::Kind::MusicPlay, std::string(file), loop, 0});
}

void RecordingAudio::setMusicVolume(float volume) {
    volume_ = volume;
    record({AudioEvent::Kind::MusicVolume, {}, false, volume});
}

void RecordingAudio::pauseMusic() {
    paused_ = true;
    record({AudioEvent::Kind::MusicPause, {}, false, 0});
}

void RecordingAudio::resumeMusic() {
    paused_ = false;
    record({AudioEvent::Kind::MusicResume, {}, false, 0});
}

void RecordingAudio::stopMusic() {
    music_.clear();
    paused_ = false;
    record({AudioEvent::Kind::MusicStop, {}, false, 0});
}

void RecordingAudio::playEffect(std::string_view file) {
    record({AudioEvent::Kind::Effect, std::string(file), false, 0});
}

void RecordingAudio::stopAllEffects() { record({AudioEvent::Kind::StopAllEffects, {}, false, 0}); }

std::vector<std::string> RecordingAudio::effects() const {
    std::vector<std::string> names;
    for (const AudioEvent& e : events_)
        if (e.kind == AudioEvent::Kind::Effect) names.push_back(e.file);
    return names;
}

void RecordingAudio::record(AudioEvent e) {
    events_.push_back(std::move(e));
    if (observer_) observer_(events_.back());
}

namespace {

RecordingAudio& builtInAudio() {
    static RecordingAudio backend;
    return backend;
}

Audio* installed = nullptr;

}  // namespace

Audio& audio() { return installed ? *installed : builtInAudio(); }

void setAudio(Audio* backend) { installed = backend; }

}  // namespace eng
