/*
 * Plays the game's sound by calling a Java object through JNI. setPlayer() looks up the method ids
 * and stores the player last, so a set player_ means that methods_ can be used. Each sound call
 * first asks for the environment and does nothing without one, then calls the player and clears
 * what it threw, because most JNI functions must not be called while an exception is pending.
 */
#include "platform/jvm/java_audio.h"

#include <string>

#include "app/host/jni_host.h"
#include "engine/files.h"
#include "engine/log.h"

namespace vn::jvm {

JavaAudio::~JavaAudio() {
    if (JNIEnv* env = playerEnvironment()) env->DeleteGlobalRef(player_);
}

void JavaAudio::setPlayer(JNIEnv* env, jobject player) {
    // The earlier player goes first, so each early return below leaves the game silent and not
    // playing through the old object.
    if (player_) env->DeleteGlobalRef(player_);
    player_ = nullptr;
    if (!player) return;
    // The methods are the interface's: they reach any class that implements it.
    jclass type = env->FindClass("org/velvetnotebook/engine/AudioPlayer");
    if (!type) {
        env->ExceptionClear();
        eng::logLine("audio", "the host has no org.velvetnotebook.engine.AudioPlayer; no sound");
        return;
    }
    // The descriptors must match the Java interface exactly: (Ljava/lang/String;Z)V takes a String
    // and a boolean and returns nothing.
    methods_ = {
        .playMusic = env->GetMethodID(type, "playMusic", "(Ljava/lang/String;Z)V"),
        .setMusicVolume = env->GetMethodID(type, "setMusicVolume", "(F)V"),
        .pauseMusic = env->GetMethodID(type, "pauseMusic", "()V"),
        .resumeMusic = env->GetMethodID(type, "resumeMusic", "()V"),
        .stopMusic = env->GetMethodID(type, "stopMusic", "()V"),
        .playEffect = env->GetMethodID(type, "playEffect", "(Ljava/lang/String;)V"),
        .stopAllEffects = env->GetMethodID(type, "stopAllEffects", "()V"),
    };
    env->DeleteLocalRef(type);
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        eng::logLine("audio", "the host's AudioPlayer lacks a method; no sound");
        return;
    }
    // The reference passed in may be a local one, which ends with the native call; a global one
    // lasts until it is deleted.
    player_ = env->NewGlobalRef(player);
}

JNIEnv* JavaAudio::playerEnvironment() const { return player_ ? javaEnvironment(vm_) : nullptr; }

void JavaAudio::checkThrown(JNIEnv* env, std::string_view method) const {
    if (!env->ExceptionCheck()) return;
    env->ExceptionClear();
    // The method name is the key for logging once, so a failing playMusic does not hide a failing
    // playEffect.
    eng::logOnce("audio", method, "the host's AudioPlayer." + std::string(method) + " threw");
}

// The caller must delete the returned local reference. On null no exception is left pending, so
// the caller can just skip the sound.
jstring JavaAudio::soundPath(JNIEnv* env, std::string_view file) const {
    const auto path = eng::files::fullPath(file);
    if (!path) {
        eng::logOnce("audio", file, "cannot find the sound " + std::string(file));
        return nullptr;
    }
    jstring text = newJavaString(env, path->string());
    if (!text) env->ExceptionClear();
    return text;
}

// Fits only methods with the descriptor ()V, since no arguments are passed on.
void JavaAudio::call(jmethodID method, std::string_view name) {
    if (JNIEnv* env = playerEnvironment()) {
        env->CallVoidMethod(player_, method);
        checkThrown(env, name);
    }
}

void JavaAudio::playMusic(std::string_view file, bool loop) {
    JNIEnv* env = playerEnvironment();
    if (!env) return;
    if (jstring path = soundPath(env, file)) {
        env->CallVoidMethod(player_, methods_.playMusic, path, jboolean(loop));
        checkThrown(env, "playMusic");
        // Local references are otherwise freed only on return to Java, so they would pile up over
        // many sounds in one native call.
        env->DeleteLocalRef(path);
    }
}

void JavaAudio::playEffect(std::string_view file) {
    JNIEnv* env = playerEnvironment();
    if (!env) return;
    // The variant is picked before the path is looked up, so a missing file is logged under the
    // picked name. Without a player this is not reached and variants_ does not advance.
    if (jstring path = soundPath(env, variants_.next(file))) {
        env->CallVoidMethod(player_, methods_.playEffect, path);
        checkThrown(env, "playEffect");
        env->DeleteLocalRef(path);
    }
}

void JavaAudio::setMusicVolume(float volume) {
    if (JNIEnv* env = playerEnvironment()) {
        env->CallVoidMethod(player_, methods_.setMusicVolume, jfloat(volume));
        checkThrown(env, "setMusicVolume");
    }
}

// Before a player is set these ids are null, which does no harm because call() checks for the
// player before using them.
void JavaAudio::pauseMusic() { call(methods_.pauseMusic, "pauseMusic"); }
void JavaAudio::resumeMusic() { call(methods_.resumeMusic, "resumeMusic"); }
void JavaAudio::stopMusic() { call(methods_.stopMusic, "stopMusic"); }
void JavaAudio::stopAllEffects() { call(methods_.stopAllEffects, "stopAllEffects"); }

}  // namespace vn::jvm
