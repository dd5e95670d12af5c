/*
 * Wraps an audio and a host backend so that each call is first written to the trace and then
 * passed on with the same arguments. Because the line is written and flushed before the backend
 * runs, the trace shows what the game asked for, in order, whatever the backend then does.
 */
#include "platform/common/tracing.h"

#include <string>

namespace vn::platform {

namespace {

using Kind = eng::AudioEvent::Kind;

// The defaults fill the fields a kind has no use for; Trace::audio writes only those that belong
// to the kind, so they do not show up in the trace.
eng::AudioEvent event(Kind kind, std::string_view file = {}, bool loop = false, float value = 0) {
    return {kind, std::string(file), loop, value};
}

}  // namespace

void TracingAudio::playMusic(std::string_view file, bool loop) {
    trace_.audio(event(Kind::MusicPlay, file, loop));
    backend_.playMusic(file, loop);
}

void TracingAudio::setMusicVolume(float volume) {
    trace_.audio(event(Kind::MusicVolume, {}, false, volume));
    backend_.setMusicVolume(volume);
}

void TracingAudio::pauseMusic() {
    trace_.audio(event(Kind::MusicPause));
    backend_.pauseMusic();
}

void TracingAudio::resumeMusic() {
    trace_.audio(event(Kind::MusicResume));
    backend_.resumeMusic();
}

void TracingAudio::stopMusic() {
    trace_.audio(event(Kind::MusicStop));
    backend_.stopMusic();
}

void TracingAudio::playEffect(std::string_view file) {
    trace_.audio(event(Kind::Effect, file));
    backend_.playEffect(file);
}

void TracingAudio::stopAllEffects() {
    trace_.audio(event(Kind::StopAllEffects));
    backend_.stopAllEffects();
}

// The host is traced before the call, so that leaving the app (which may end the program) is the
// trace's last line rather than a lost one.
void TracingHost::exitByBackKey() {
    trace_.host("exitByBackKey", {});
    backend_.exitByBackKey();
}

void TracingHost::share(std::string_view title, std::string_view link, std::string_view text1,
                        std::string_view text2, std::string_view path) {
    // The call is traced as "Share", with a capital, so whatever matches on "call" needs that
    // spelling. An empty text still takes its place in the list, which keeps the path fifth.
    trace_.host("Share", {std::string(title), std::string(link), std::string(text1),
                          std::string(text2), std::string(path)});
    backend_.share(title, link, text1, text2, path);
}

void TracingHost::openURL(std::string_view text) {
    trace_.host("openURL", {std::string(text)});
    backend_.openURL(text);
}

}  // namespace vn::platform
