// The game's sound on a Java host: each call goes to the host's org.velvetnotebook.engine.
// AudioPlayer, with sound files as full paths found through the asset search path. Without a
// player the game is silent. An effect with numbered variants among the assets plays one of them
// each time. A file that is not among the assets, or a player that throws, is
// logged once and skipped. The library owns the object; main thread only.
#pragma once

#include <jni.h>

#include <string_view>

#include "engine/audio.h"

namespace vn::jvm {

class JavaAudio : public eng::Audio {
  public:
    explicit JavaAudio(JavaVM* vm) : vm_(vm) {}
    ~JavaAudio() override;
    JavaAudio(const JavaAudio&) = delete;
    JavaAudio& operator=(const JavaAudio&) = delete;

    // Keeps a global reference to `player` (null: silent) and drops the earlier one.
    void setPlayer(JNIEnv* env, jobject player);

    void playMusic(std::string_view file, bool loop) override;
    void setMusicVolume(float volume) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void stopMusic() override;
    void playEffect(std::string_view file) override;
    void stopAllEffects() override;

  private:
    struct Methods {
        jmethodID playMusic, setMusicVolume, pauseMusic, resumeMusic, stopMusic, playEffect,
            stopAllEffects;
    };
    // The environment when a player is set, else null.
    JNIEnv* playerEnvironment() const;
    // Clears and logs an exception the player threw in `method`.
    void checkThrown(JNIEnv* env, std::string_view method) const;
    // The sound's full path as a Java string; null (logged once) when it is not among the assets.
    jstring soundPath(JNIEnv* env, std::string_view file) const;
    // A method without arguments.
    void call(jmethodID method, std::string_view name);

    JavaVM* vm_;
    jobject player_ = nullptr;
    Methods methods_{};
    eng::EffectVariants variants_;
};

}  // namespace vn::jvm
