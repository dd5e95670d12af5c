/*
 * Turns the engine's audio calls into SDL_mixer calls, which are skipped until open() has
 * succeeded. One tune is held at a time and replaced by the next, while decoded effects stay in
 * memory until the destructor. Music and effects share the set of names that failed to load, so a
 * failed name is not tried again.
 */
#include "platform/desktop/mixer_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/files.h"
#include "engine/log.h"

namespace vn::desktop {
namespace {

// Effects that can sound at once; a seventeenth finds no free channel.
constexpr int kEffectChannels = 16;

// The full path of an asset, or nothing (logged once) when it is not in the asset folders.
std::optional<std::string> soundPath(std::string_view file) {
    auto path = eng::files::fullPath(file);
    if (!path) {
        eng::logOnce("audio", file,
                     "cannot find the sound " + std::string(file) + "; it is skipped");
        return std::nullopt;
    }
    return path->string();
}

}  // namespace

MixerAudio::~MixerAudio() {
    if (!open_) return;
    // Playback stops before the chunks are freed, and they are freed before the device closes,
    // because the mixer may still be reading them.
    Mix_HaltChannel(-1);
    freeMusic();
    for (auto& [name, chunk] : effects_) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool MixerAudio::open() {
    if (open_) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        eng::logLine("audio", std::string("no sound device (") + SDL_GetError() +
                                  "); the game plays silently");
        return false;
    }
    Mix_Init(MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        eng::logLine("audio", std::string("no sound device (") + Mix_GetError() +
                                  "); the game plays silently");
        // Undoes the steps above, since the destructor does nothing while open_ is false; open()
        // can then be tried again.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(kEffectChannels);
    open_ = true;
    return true;
}

void MixerAudio::freeMusic() {
    if (!music_) return;
    Mix_HaltMusic();
    Mix_FreeMusic(music_);
    // Cleared so that a later call does not free the same tune twice.
    music_ = nullptr;
}

void MixerAudio::playMusic(std::string_view file, bool loop) {
    if (!open_) return;
    // The old tune ends first, so an unplayable file leaves silence, not the previous music.
    freeMusic();
    if (unplayable_.count(file)) return;
    auto path = soundPath(file);
    if (path) music_ = Mix_LoadMUS(path->c_str());
    if (!music_) {
        // soundPath has already logged a missing file; only a decoding failure is logged here.
        if (path)
            eng::logOnce("audio", file,
                         "cannot decode the music " + std::string(file) + " (" + Mix_GetError() +
                             "); it is skipped");
        unplayable_.emplace(file);
        return;
    }
    Mix_PlayMusic(music_, loop ? -1 : 1);
}

void MixerAudio::setMusicVolume(float volume) {
    if (!open_) return;
    Mix_VolumeMusic(int(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

void MixerAudio::pauseMusic() {
    if (open_) Mix_PauseMusic();
}

void MixerAudio::resumeMusic() {
    if (open_) Mix_ResumeMusic();
}

void MixerAudio::stopMusic() {
    if (open_) freeMusic();
}

void MixerAudio::playEffect(std::string_view file) {
    if (!open_) return;
    // From here on the chosen variant is the key, so one bad variant does not silence the others.
    const std::string& variant = variants_.next(file);
    if (unplayable_.count(variant)) return;
    auto known = effects_.find(variant);
    Mix_Chunk* chunk = known != effects_.end() ? known->second : nullptr;
    if (!chunk) {
        auto path = soundPath(variant);
        if (path) chunk = Mix_LoadWAV(path->c_str());
        if (!chunk) {
            if (path)
                eng::logOnce("audio", variant,
                             "cannot decode the sound " + variant + " (" + Mix_GetError() +
                                 "); it is skipped");
            unplayable_.emplace(variant);
            return;
        }
        effects_.emplace(variant, chunk);
    }
    // All channels busy: the effect is dropped, as a short tap sound would be stale by the time one
    // frees.
    Mix_PlayChannel(-1, chunk, 0);
}

void MixerAudio::stopAllEffects() {
    if (open_) Mix_HaltChannel(-1);
}

// SDL_mixer still counts a paused tune as playing, hence the second test.
bool MixerAudio::musicPlaying() const { return open_ && Mix_PlayingMusic() && !Mix_PausedMusic(); }

}  // namespace vn::desktop
