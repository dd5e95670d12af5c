// The recording backend, the effect variants and the process-wide audio backend pointer.
#include "engine/audio.h"

#include <algorithm>

#include "engine/files.h"

namespace eng {

// Keeps a record of audio calls in place of sound, picks varied effect files, and holds the
// backend the process uses. Each playback call updates the music state it affects, then goes
// through record(), so an observer runs after both state and list are current. EffectVariants
// deals a file's variants in shuffled rounds. audio() falls back to a built-in recorder while no
// backend is installed.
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

// Names repeat as often as they were played, in play order; stopAllEffects does not remove earlier
// ones.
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

// The file and its variants: its name with _2, _3, ... before the extension, up to the first
// number missing.
std::vector<std::string> variantsOf(std::string_view file) {
    // The requested name goes in unchecked, so the list is never empty even if the file is
    // missing.
    std::vector<std::string> names{std::string(file)};
    const std::size_t dot = file.rfind('.');
    // Without a dot, rfind gives npos and the stem is the whole name. "tap.wav" leads to
    // "tap_2.wav", "tap" to "tap_2".
    const std::string_view stem = file.substr(0, dot);
    const std::string_view extension = dot == std::string_view::npos ? "" : file.substr(dot);
    for (int n = 2;; ++n) {
        std::string name = std::string(stem) + "_" + std::to_string(n) + std::string(extension);
        if (!files::fullPath(name)) break;
        names.push_back(std::move(name));
    }
    return names;
}

}  // namespace

// Fisher-Yates over the generator's own numbers, each reduced to its range by rejection: the
// standard libraries' std::shuffle and distributions differ, and the order must not.
void EffectVariants::shuffle(std::vector<std::string>& names) {
    // Widened before adding one, so a full 32-bit range gives 2^32 instead of wrapping to 0.
    const auto span = std::uint64_t(decltype(shuffle_)::max() - decltype(shuffle_)::min()) + 1;
    for (std::size_t i = names.size() - 1; i > 0; --i) {
        const std::uint64_t choices = i + 1;
        // The largest multiple of choices within span. With a span of 16 and 3 choices it is 15: a
        // draw of 15 is repeated, leaving five draws for each choice.
        const std::uint64_t limit = span - span % choices;
        std::uint64_t draw = 0;
        do {
            draw = std::uint64_t(shuffle_() - decltype(shuffle_)::min());
        } while (draw >= limit);
        std::swap(names[i], names[std::size_t(draw % choices)]);
    }
}

// Variants are looked up only on a file's first request. The returned reference points into the
// round, so a later reshuffle can change the text behind it.
const std::string& EffectVariants::next(std::string_view file) {
    auto known = rounds_.find(file);
    if (known == rounds_.end()) {
        std::vector<std::string> names = variantsOf(file);
        const std::size_t count = names.size();
        // Starting at count marks the round as used up, so the first call shuffles before dealing.
        known = rounds_.emplace(std::string(file), Round{std::move(names), count}).first;
    }
    Round& round = known->second;
    if (round.names.size() == 1) return round.names.front();
    if (round.at == round.names.size()) {
        // Copied because the shuffle moves the strings.
        const std::string last = round.names.back();
        shuffle(round.names);
        // Stops a name from playing twice in a row across rounds; the names are distinct and at
        // least two, so the swap brings a different one forward.
        if (round.names.front() == last) std::swap(round.names.front(), round.names.back());
        round.at = 0;
    }
    return round.names[round.at++];
}

namespace {

RecordingAudio& builtInAudio() {
    static RecordingAudio backend;
    return backend;
}

Audio* installed = nullptr;

}  // namespace

Audio& audio() { return installed ? *installed : builtInAudio(); }

// The pointer is not owned: the backend must outlive its use here, and null restores the built-in
// recorder.
void setAudio(Audio* backend) { installed = backend; }

}  // namespace eng
