/*
 * Turns each of the game's audio calls into a named command for the page script, all through one
 * helper; the only state on this side is the picker of effect variants.
 */
#include "platform/web/web_audio.h"

#include <emscripten.h>

#include <algorithm>
#include <string>

// clang-format off
EM_JS(void, vn_js_audio, (const char* op, const char* file, int loop, double value), {
    vnPage.audio.call(UTF8ToString(op), UTF8ToString(file), loop !== 0, value);
});
// clang-format on

namespace vn::web {
namespace {

// A string_view need not end in a zero byte, which UTF8ToString relies on, so the name is copied
// first.
void send(const char* op, std::string_view file = {}, bool loop = false, double value = 0) {
    const std::string name(file);
    vn_js_audio(op, name.c_str(), loop ? 1 : 0, value);
}

}  // namespace

void WebAudio::playMusic(std::string_view file, bool loop) { send("playMusic", file, loop); }

void WebAudio::setMusicVolume(float volume) {
    // The page gets a volume from 0 to 1: 1.5 is sent as 1.
    send("musicVolume", {}, false, std::clamp(volume, 0.0f, 1.0f));
}

void WebAudio::pauseMusic() { send("pauseMusic"); }

void WebAudio::resumeMusic() { send("resumeMusic"); }

void WebAudio::stopMusic() { send("stopMusic"); }

void WebAudio::playEffect(std::string_view file) { send("playEffect", variants_.next(file)); }

void WebAudio::stopAllEffects() { send("stopAllEffects"); }

}  // namespace vn::web
